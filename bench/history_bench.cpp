// SPDX-License-Identifier: GPL-3.0-or-later
// What a note's history costs: the save of a 10 KB and a 10 MB note with and without a version
// kept, a simulated year of typing into one note (how many versions, how many bytes), and the
// history panel of a note with 200 versions opened until its first list is drawn.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "notes/model/notesmodel.h"
#include "notes/store/historythinning.h"
#include "notes/store/notefiles.h"
#include "notes/store/notehistory.h"
#include "notes/store/notetextformat.h"
#include "notes/view/historypanel.h"
#include "notes/view/notespage.h"
#include "offscreenbench.h"
#include "platform/testing/testplatform.h"
#include "ui/mainwindow.h"

namespace {

using namespace memlet;

std::string noteOf(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "line " + std::to_string(i) + " of a note, with some words to wrap\r\n";
    text.resize(size);
    return text;
}

// A notes model on a data folder of its own, the editor a string.
struct ModelOnly {
    explicit ModelOnly(std::size_t size) {
        model.setDataPath(dir.path(), QStringLiteral("Data"));
        model.setTextSource([this] { return editor; });
        writeBenchFile(dir.filePath(QStringLiteral("Data/a.note")), noteOf(size));
        model.makeCurrent(QStringLiteral("a"));
        model.readNote();
        editor = model.noteFile.text;
    }
    QTemporaryDir dir;
    NotesModel model;
    QString editor;
};

// Each save types a character more and keeps the text it replaces. Timed: the window's thread;
// the keeper's writing is waited for, and the disk synced, outside the timing, as saves come a
// second apart at the least. (This disk writes an unchanged file many times faster: every
// figure here changes the text.)
void saveKeepingAVersion(benchmark::State& state, std::size_t size) {
    ModelOnly m(size);
    for (auto _ : state) {
        m.editor += QLatin1Char('x');
        m.model.saveNow();
        state.PauseTiming();
        m.model.history().waitForDone();
        ::sync();
        state.ResumeTiming();
    }
}

// What keeping a version adds to that save on the window's thread: the replaced bytes copied
// and handed to the keeper.
void keepingAVersion(benchmark::State& state, std::size_t size) {
    ModelOnly m(size);
    const std::string bytes = noteOf(size);
    const QString folder = m.model.historyFolderFor(QStringLiteral("a"));
    for (auto _ : state) {
        m.model.history().keep(folder, bytes);
        state.PauseTiming();
        m.model.history().waitForDone();
        ::sync();
        state.ResumeTiming();
    }
}

void BM_Save10KBNote(benchmark::State& state) { saveKeepingAVersion(state, 10'000); }
BENCHMARK(BM_Save10KBNote)->Unit(benchmark::kMicrosecond)->Iterations(300);
void BM_KeepVersionOf10KBNote(benchmark::State& state) { keepingAVersion(state, 10'000); }
BENCHMARK(BM_KeepVersionOf10KBNote)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_Save10MBNote(benchmark::State& state) { saveKeepingAVersion(state, 10'000'000); }
BENCHMARK(BM_Save10MBNote)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_KeepVersionOf10MBNote(benchmark::State& state) { keepingAVersion(state, 10'000'000); }
BENCHMARK(BM_KeepVersionOf10MBNote)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole of a save with its version, the keeper's writing and thinning included.
void BM_Save10KBNoteAndItsVersionWritten(benchmark::State& state) {
    ModelOnly m(10'000);
    for (auto _ : state) {
        m.editor += QLatin1Char('x');
        m.model.saveNow();
        m.model.history().waitForDone();
    }
}
BENCHMARK(BM_Save10KBNoteAndItsVersionWritten)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A year of a save a minute for 4 hours a day into a 10 KB note, each save keeping the text it
// replaces and thinning the history as the keeper does. Counters: the most versions and bytes
// the note's history ever held.
void BM_AYearOfTyping(benchmark::State& state) {
    for (auto _ : state) {
        // The counts are what is measured, not the disk: in memory where there is room.
        QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/history-XXXXXX")
                                                    : QDir::tempPath() + "/history-XXXXXX");
        const QString folder = historyFolder(dir.path(), QStringLiteral("a"));
        std::string text = noteOf(10'000);
        std::int64_t mostVersions = 0, mostBytes = 0;
        const std::int64_t start = 20'000 * kDayMs;
        for (int day = 0; day < 365; ++day) {
            for (int minute = 0; minute < 240; ++minute) {
                const std::int64_t now = start + day * kDayMs + 9 * kHourMs + minute * kMinuteMs;
                text[static_cast<std::size_t>(minute * 41 % 9'000)] =
                    static_cast<char>('a' + day % 26);
                keepVersion(folder, text, now);
                pruneVersions(folder, now);
            }
            std::int64_t bytes = 0;
            const std::vector<NoteVersion> versions = listVersions(folder);
            for (const NoteVersion& v : versions) bytes += v.size;
            mostVersions = std::max<std::int64_t>(mostVersions, versions.size());
            mostBytes = std::max(mostBytes, bytes);
        }
        state.counters["versions"] = static_cast<double>(mostVersions);
        state.counters["MB"] = static_cast<double>(mostBytes) / 1e6;
    }
}
BENCHMARK(BM_AYearOfTyping)->Unit(benchmark::kSecond)->Iterations(1);

// The window with the note "a" and its 200 versions of 10 KB: "История…" until the list of the
// versions is drawn.
void BM_OpenHistoryOf200Versions(benchmark::State& state) {
    QTemporaryDir dir;
    testing::TestPlatform doubles = testing::makeTestPlatform(dir.path());
    writeBenchFile(dir.filePath(QStringLiteral("memlet.ini")),
                   "[Options]\r\nCurrentNoteName=a\r\n");
    writeBenchFile(dir.filePath(QStringLiteral("Data/noteslist")), "a\r\n");
    writeBenchFile(dir.filePath(QStringLiteral("Data/a.note")), noteOf(10'000));
    const QString folder = historyFolder(dir.filePath(QStringLiteral("Data")), QStringLiteral("a"));
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 200; ++i)
        writeBenchFile(folder + QLatin1Char('/') + versionFileName(now - i * kMinuteMs / 10),
                       noteOf(10'000 + i));
    auto form = std::make_unique<MainWindow>(doubles.platform, QStringList{});
    form->start();
    while (!form->started()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form->show();
    QCoreApplication::processEvents();
    HistoryPanel& panel = form->notesPage().historyPanel();
    QAction* item = form->findChild<QAction*>(QStringLiteral("NMenu_History"));
    auto* list = form->findChild<QListWidget*>(QStringLiteral("HistoryList"));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QSignalSpy listed(&panel, &HistoryPanel::listed);
        item->trigger();
        while (listed.isEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        list->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (list->count() != 200) state.SkipWithError("not every version listed");
        panel.close();
        QCoreApplication::processEvents();
    }
    form->FormDestroy();
    form.reset();
    testing::MemoryInstanceLock::releaseAll();
}
BENCHMARK(BM_OpenHistoryOf200Versions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
