// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
#include <type_traits>

#include "settings/programsettings.h"
#include "settings/trackbarrange.h"

namespace memlet {

// The window's designed size: its size without a stored one, and the smallest the size sliders
// give.
inline constexpr int DesignedWidth = 621;
inline constexpr int DesignedHeight = 441;

// A setting's range; for the sizes the maximum is the monitor's, known only at run time.
struct OptionRange {
    static constexpr int UpToScreen = -1;
    int minimum = 0;
    int maximum = 0;
};

// One row of the table: the key in the section "Options", the value read when the key is
// missing or does not parse, and who writes it when. T is int, bool or QString.
template <class T>
struct Option {
    using Fallback = std::conditional_t<std::is_same_v<T, QString>, const char*, T>;
    const char* key;
    Fallback fallback;
    const char* written;
    OptionRange range = {};
};

// The program's settings, one row each. Every key is read once by the start-up sequence; a
// setting is written by itself, when its control changes, by the room named in its row.
namespace option {
// clang-format off
inline constexpr Option<int> Placement{"Placement", 0,
    "the dock, on a choice in the edge list: first, before the window moves", {0, 3}};
inline constexpr Option<int> Opacity{"Opacity", 220,
    "the options page, on the release of a mouse button on its slider", {25, 255}};
inline constexpr Option<QString> DataDir{"DataDir", "Data",
    "the notes page, by the folder's Apply button: first"};
inline constexpr Option<int> Width{"Width", DesignedWidth,
    "the dock, on the release of a mouse button on its slider, after the window was resized",
    {DesignedWidth, OptionRange::UpToScreen}};
inline constexpr Option<int> Height{"Height", DesignedHeight,
    "the dock, on the release of a mouse button on its slider, after the window was resized",
    {DesignedHeight, OptionRange::UpToScreen}};
inline constexpr Option<int> DelayShow{"DelayShow", 10,
    "the options page, on the release of a mouse button on its slider", {1, 50}};
inline constexpr Option<int> DelayHide{"DelayHide", 10,
    "the options page, on the release of a mouse button on its slider", {1, 50}};
inline constexpr Option<bool> AnimatedShow{"isAnimatedShow", true,
    "the options page, on a change of its box: last, after its slider was enabled or disabled"};
inline constexpr Option<bool> AnimatedHide{"isAnimatedHide", true,
    "the options page, on a change of its box: last, after its slider was enabled or disabled"};
inline constexpr Option<bool> TrayIcon{"TrayIcon", true,
    "the triggers, on a change of its box: last, the icon's state after switching it"};
inline constexpr Option<QString> CurrentNoteName{"CurrentNoteName", "",
    "the dock as it hides the window, and Exit: the selected note's name, when one is selected"};
inline constexpr Option<bool> DoubleClick{"DoubleClick", false,
    "the triggers, on a change of its box"};
inline constexpr Option<bool> EnableHotkey{"EnableHotkey", false,
    "the triggers, on a change of its box: first, before the hot key is taken or given back"};
inline constexpr Option<bool> FocusOnHotkey{"FocusOnCallByHotkey", false,
    "the options page, on a change of its box"};
inline constexpr Option<bool> FocusOnTrayClick{"FocusOnTrayClick", true,
    "the options page, on a change of its box"};
inline constexpr Option<bool> FocusNoteOnSelect{"FocusNoteOnSelect", true,
    "the options page, on a change of its box"};
inline constexpr Option<int> ViewType{"ViewType", 0,
    "the options page, on a choice in the tab style list: last, after the style was applied",
    {0, 2}};
inline constexpr Option<QString> Screen{"Screen", "",
    "the dock, on a choice in the monitor list: first; empty for the primary monitor"};
// clang-format on
}  // namespace option

// Reads one setting from the file: its fallback when the key is missing or does not parse.
int readOption(const ProgramSettings& file, const Option<int>& option);
bool readOption(const ProgramSettings& file, const Option<bool>& option);
QString readOption(const ProgramSettings& file, const Option<QString>& option);

// The settings as the rooms share them. A setting's value is its control's state (the box
// ticked, the slider's position), which every room reads here and never from another room's
// control; what is stored in the file differs from it only after a refused write. Reads and
// writes go straight to the file, as ProgramSettings does: nothing is kept to be saved later.
//
// A control set by the program behaves like a user's change, so a room that acts on a
// setting follows `changed` (a box's click, a slider's change); one that acts on the user's
// choice or release follows `committed` (a list's choice, a slider's release).
class Options final : public QObject {
    Q_OBJECT
  public:
    // The file opened by the start-up sequence; none before it and after the end: reads then
    // give the fallbacks and writes store nothing.
    void setFile(ProgramSettings* file) { file_ = file; }

    template <class T>
    T read(const Option<T>& option) const {
        if (!file_) return T(option.fallback);
        return readOption(*file_, option);
    }
    // The stored integer, none when the key is missing or does not parse.
    std::optional<int> readStored(const Option<int>& option) const;

    // Writes the value; throws the write error when the file refuses it.
    void write(const Option<int>& option, int value);
    void write(const Option<bool>& option, bool value);
    void write(const Option<QString>& option, const QString& value);
    // Writes the setting's current value.
    template <class T>
    void store(const Option<T>& option) {
        write(option, value(option));
    }

    // The current value: the control's state; the fallback for a setting no control shows.
    int value(const Option<int>& option) const {
        return ints_.value(QLatin1String(option.key), option.fallback);
    }
    bool value(const Option<bool>& option) const {
        return bools_.value(QLatin1String(option.key), option.fallback);
    }
    QString value(const Option<QString>& option) const {
        return texts_.value(QLatin1String(option.key), QString::fromUtf8(option.fallback));
    }

    // Changes the value, fitted into its control's limits; `changed` follows when it differs.
    void setValue(const Option<int>& option, int value);
    void setValue(const Option<bool>& option, bool value);
    void setValue(const Option<QString>& option, const QString& value);
    // The value a control has before anything sets it: nobody is told.
    void hold(const Option<int>& option, int value) {
        ints_.insert(QLatin1String(option.key), value);
    }
    void hold(const Option<bool>& option, bool value) {
        bools_.insert(QLatin1String(option.key), value);
    }
    void hold(const Option<QString>& option, const QString& value) {
        texts_.insert(QLatin1String(option.key), value);
    }
    // The limits of the control that shows an integer setting, held here so that the setting
    // behaves the same before its control is built, or without it: a value is fitted into them
    // before it is taken.
    // A slider's range, with the track bar's rules; its position is the value.
    void holdRange(const Option<int>& option, TrackBarRange range);
    std::optional<TrackBarRange> range(const Option<int>& option) const;
    // A new bound of the slider, by the track bar's rules: `limitsChanged` follows when it is
    // taken, then `changed` when it moved the position.
    void setMinimum(const Option<int>& option, int value);
    void setMaximum(const Option<int>& option, int value);
    // A list of `count` entries with `index` selected: a value outside them selects none (-1).
    void holdEntries(const Option<int>& option, int count, int index);

    // The user's choice or release: the rooms that act on it follow `committed`.
    template <class T>
    void commit(const Option<T>& option) {
        emit committed(QLatin1String(option.key));
    }
    template <class T, class V>
    void choose(const Option<T>& option, const V& value) {
        setValue(option, value);
        commit(option);
    }

  signals:
    void changed(const QString& key);
    void committed(const QString& key);
    void limitsChanged(const QString& key);

  private:
    void setBound(const Option<int>& option, bool (TrackBarRange::*set)(int), int value);

    ProgramSettings* file_ = nullptr;
    QHash<QString, int> ints_;
    QHash<QString, bool> bools_;
    QHash<QString, QString> texts_;
    QHash<QString, TrackBarRange> ranges_;
    QHash<QString, int> entries_;
};

}  // namespace memlet
