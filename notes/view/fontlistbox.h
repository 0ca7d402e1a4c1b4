// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QStringList>

namespace memlet {

class FontListDelegate;

// The font list. Unlike a plain list view it does not make its first row current when it gets
// the focus with no current row: that would preview a face the user never chose.
class FontListBox final : public QListWidget {
    Q_OBJECT
  public:
    explicit FontListBox(QWidget* parent);

    FontListDelegate* delegate() const { return delegate_; }

    // The installed families as the font database lists them, each once, sorted by name.
    static QStringList installedFaces();

    // Replaces the rows with `faces`; afterwards no row is current or selected. No signal of
    // the list is raised.
    void fill(const QStringList& faces);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    FontListDelegate* delegate_;
};

}  // namespace memlet
