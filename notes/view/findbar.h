// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QCompleter;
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

    QString phrase() const;
    // Puts `text` into the field as the phrase without a phraseChanged.
    void setPhraseQuietly(const QString& text);
    void setStatus(const QString& text);
    // Whether the toggle searches every note.
    bool acrossNotes() const;

    // The field takes the focus, with the phrase selected when asked.
    enum class Selection { Keep, SelectAll };
    void focusField(Qt::FocusReason reason, Selection selection = Selection::Keep);
    bool fieldHasFocus() const;
    // The field's own: the shortcut that opens the bar works there too, the list of the notes
    // with hits completes it, Tab comes to it from `before` and goes on to the toggle.
    void addFieldAction(QAction* action);
    void attachCompleter(QCompleter* completer);
    void followInTabOrder(QWidget* before);
    // Where the list of the notes with hits opens: as wide as the bar, in the field's
    // coordinates.
    QRect listPlace() const;

  signals:
    void phraseChanged();
    // Enter goes on, Shift+Enter back; Escape closes; the down arrow opens the list of notes.
    void nextWanted();
    void previousWanted();
    void closeWanted();
    void listWanted();
    // The toggle changed.
    void scopeToggled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Controls; each has its designed name as its objectName.
    QLineEdit* field_ = nullptr;           // FindField
    QLabel* status_ = nullptr;             // FindStatus
    QCheckBox* acrossNotesBox_ = nullptr;  // FindAllNotes
    QToolButton* closeButton_ = nullptr;   // FindClose
};

}  // namespace memlet
