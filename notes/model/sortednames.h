// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QStringList>
#include <QStringListModel>

namespace memlet {

// The note names in the order the list shows them: ascending in the user's locale with letter
// case ignored, equal names in the order they came. The list view shows this model as it is.
class SortedNames final : public QStringListModel {
    Q_OBJECT
  public:
    explicit SortedNames(QObject* parent = nullptr);

    // Replaces all names: sorted once and handed over at once, so that 100,000 names load in a
    // blink.
    void setNames(QStringList names);
    void clearNames() { setStringList({}); }
    QStringList names() const { return stringList(); }
    int count() const { return rowCount(); }
    QString nameAt(int index) const;

    // Inserts after every name that sorts before it or equal to it, found by binary search, and
    // returns the new name's index.
    int insertName(const QString& name);
    // Puts `name` in place of the name at `index`; it keeps its position.
    void replaceName(int index, const QString& name);
    void removeNameAt(int index);
    // The first name equal to `name`, letter case included; -1 when there is none.
    int indexOfExact(const QString& name) const;

  private:
    QCollator collator_;
};

}  // namespace memlet
