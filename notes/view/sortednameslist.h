// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QStringList>

namespace memlet {

class SortedNames;

// The pick-only list of note names: a view of the sorted names (the notes model's, or a list of
// its own). Only the user's changes of the selection raise `userSelected`; every change the
// program makes, here or in the names, raises nothing. An insertion keeps the selection on the
// entry it was on, nothing selected included.
class SortedNamesList final : public QComboBox {
    Q_OBJECT
  public:
    explicit SortedNamesList(QWidget* parent, SortedNames* names = nullptr);

    // Replaces all entries: sorted once and handed to the model at once, so a list of 100,000
    // names loads in a blink. Nothing is selected afterwards.
    void setNames(QStringList names);
    void clearNames();
    QStringList names() const;

    // Inserts at the sorted place found by binary search and returns the new entry's index. The
    // selection stays on the entry it was on.
    int insertName(const QString& name);
    // Puts `name` in place of the entry at `index`; the entry keeps its position.
    void replaceName(int index, const QString& name);
    void removeNameAt(int index);

    // The first entry equal to `name`, letter case included; -1 when there is none.
    int indexOfExact(const QString& name) const;
    // A selection set by the program: raises no `userSelected`.
    void selectIndex(int index);
    // The text the closed box shows for the selected entry: elided where it is longer than the
    // box.
    QString displayedText() const;
    // The entry selected before the latest change of the selection.
    int previousIndex() const { return before_; }

  signals:
    void userSelected();
    // The list's context menu is wanted at this screen point: the cursor for a right-click, the
    // list's top-left corner for the keyboard's context-menu key.
    void contextMenuWanted(QPoint globalPos);

  public:
    // The dropped-down list is as wide as its longest entry, within the window.
    void showPopup() override;
    // The index of the widest entry in the list's font, measured once per change of the list.
    int widestIndex() const;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onCurrentIndexChanged(int index);
    void onActivated(int index);
    // After a change made by the program: it counts as no user change.
    void settle();

    SortedNames* model_;
    bool unselectedBeforeInsert_ = false;
    mutable int widest_ = -1;
    int last_ = -1;
    int before_ = -1;
    bool changed_ = false;
};

}  // namespace memlet
