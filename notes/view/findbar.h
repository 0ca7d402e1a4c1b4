// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace memlet {

// The one-line find bar below the editor: the phrase, what was found, the toggle that searches
// every note, and the close button. It only reports the keys and clicks; NoteFinder acts.
class FindBar final : public QWidget {
    Q_OBJECT
  public:
    explicit FindBar(QWidget* parent);

    static constexpr int kHeight = 23;

    QLineEdit* FindField = nullptr;
    QLabel* FindStatus = nullptr;
    QCheckBox* FindAllNotes = nullptr;
    QToolButton* FindClose = nullptr;

    QString phrase() const;
    void setStatus(const QString& text);

  signals:
    void phraseChanged();
    // Enter goes on, Shift+Enter back; Escape closes; the down arrow opens the list of notes.
    void nextWanted();
    void previousWanted();
    void closeWanted();
    void listWanted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace memlet
