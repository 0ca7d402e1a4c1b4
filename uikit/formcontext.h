// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "settings/programsettings.h"

class QWidget;

namespace memlet {

class ErrorReporter;
class Navigation;
class Options;
struct Platform;

// What the rooms of the main window share: handed to each at construction.
struct FormContext {
    Platform& platform;
    ErrorReporter& errors;
    Navigation& navigation;
    // The settings as every room reads and writes them.
    Options& options;
    QWidget* window = nullptr;

    QString ExeDir;
    QString ProgramBaseName;
    // Created by the start-up sequence; every read and write goes straight to the file.
    std::unique_ptr<ProgramSettings> settings;

    // Filled in by the main window once every room exists.
    std::function<bool()> windowShowing;
    std::function<void()> bringNotesTabToFront;
    // The editor takes the focus when a note is current, the notes list otherwise.
    std::function<void()> FocusAfterShow;
};

}  // namespace memlet
