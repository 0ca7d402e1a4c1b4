// SPDX-License-Identifier: GPL-3.0-or-later
// What the notes cost: a list file of 100,000 names loaded into the sorted list (alone and as
// part of a whole start that shows the window), one name added to it, and a 10 MB note opened
// into the editor, saved, and typed in. Runs headless on the offscreen platform.
#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "dock/dock.h"
#include "notes/model/notesmodel.h"
#include "notes/store/namesorder.h"
#include "notes/store/notefiles.h"
#include "notes/store/noteslistformat.h"
#include "notes/store/notetextformat.h"
#include "notes/view/noteloader.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"
#include "offscreenbench.h"
#include "platform/testing/testplatform.h"
#include "ui/mainwindow.h"

namespace {

using namespace memlet;

// Names of mixed case and length, some Cyrillic, in no order.
std::string listFileOf(int count) {
    QRandomGenerator random(42);
    const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZабвгдеёжзий");
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name;
        const int length = 4 + static_cast<int>(random.bounded(20));
        for (int j = 0; j < length; ++j) name += letters.at(random.bounded(letters.size()));
        names << name + QString::number(i);
    }
    return formatNotesList(names, TextEncoding::Utf8);
}

// About 10 MB of short lines.
std::string bigNote() {
    std::string text;
    for (int i = 0; text.size() < 10'000'000; ++i)
        text += "line " + std::to_string(i) + " of a big note, with some words to wrap\r\n";
    return text;
}

void BM_LoadNamesIntoTheList(benchmark::State& state) {
    QLocale::setDefault(QLocale(state.range(1) ? QStringLiteral("ru_RU") : QStringLiteral("C")));
    const std::string file = listFileOf(static_cast<int>(state.range(0)));
    SortedNamesList list(nullptr);
    for (auto _ : state) {
        NotesListContent content = parseNotesList(file);
        list.setNames(std::move(content.names));
        benchmark::DoNotOptimize(list.count());
    }
    state.SetLabel(state.range(1) ? "ru_RU collation" : "C locale");
    QLocale::setDefault(QLocale::c());
}
BENCHMARK(BM_LoadNamesIntoTheList)
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond);

// The parts of that load: the list file into names, and the names' order alone, with the order
// as it was first built (QCollator's sort keys of the folded names under a stable sort) beside
// it.
void BM_ParseNotesList100k(benchmark::State& state) {
    const std::string file = listFileOf(100'000);
    for (auto _ : state) benchmark::DoNotOptimize(parseNotesList(file).names.size());
}
BENCHMARK(BM_ParseNotesList100k)->Unit(benchmark::kMillisecond);

void BM_OrderOf100kNames(benchmark::State& state) {
    const QLocale locale(state.range(0) ? QStringLiteral("ru_RU") : QStringLiteral("C"));
    const QStringList names = parseNotesList(listFileOf(100'000)).names;
    for (auto _ : state) {
        if (state.range(1)) {
            QCollator collator(locale);
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::vector<QCollatorSortKey> keys;
            keys.reserve(static_cast<std::size_t>(names.size()));
            for (const QString& name : names) keys.push_back(collator.sortKey(name.toCaseFolded()));
            std::vector<qsizetype> order(keys.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                return keys[static_cast<std::size_t>(a)].compare(
                           keys[static_cast<std::size_t>(b)]) < 0;
            });
            benchmark::DoNotOptimize(order.data());
        } else {
            benchmark::DoNotOptimize(namesOrder(names, locale).data());
        }
    }
    state.SetLabel(std::string(state.range(0) ? "ru_RU" : "C locale") +
                   (state.range(1) ? ", QCollatorSortKey + stable_sort" : ", namesOrder"));
}
BENCHMARK(BM_OrderOf100kNames)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The list dropped down with 100,000 names: the popup, as wide as the widest name.
void BM_DropDown100kNames(benchmark::State& state) {
    QWidget window;
    window.resize(621, 441);
    SortedNamesList list(&window);
    list.setGeometry(58, 8, 247, 21);
    window.show();
    const std::string file = listFileOf(100'000);
    for (auto _ : state) {
        state.PauseTiming();
        list.setNames(parseNotesList(file).names);
        state.ResumeTiming();
        list.showPopup();
        QCoreApplication::processEvents();
        state.PauseTiming();
        list.hidePopup();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropDown100kNames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddOneNameTo100k(benchmark::State& state) {
    SortedNamesList list(nullptr);
    list.setNames(parseNotesList(listFileOf(100'000)).names);
    int i = 0;
    for (auto _ : state) {
        list.insertName(QStringLiteral("Middle name %1").arg(i++));
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_AddOneNameTo100k)->Unit(benchmark::kMicrosecond);

// A program folder with its settings and data, and the whole window on it.
class Program {
  public:
    Program() : doubles_(testing::makeTestPlatform(dir_.path())) {}
    ~Program() { stop(); }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    void write(const QString& relative, const std::string& bytes) {
        writeBenchFile(path(relative), bytes);
    }

    MainWindow& start() {
        form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
        form_->start();
        while (!form_->started()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        return *form_;
    }
    void stop() {
        if (!form_) return;
        form_->FormDestroy();
        form_.reset();
        testing::MemoryInstanceLock::releaseAll();
        QCoreApplication::processEvents();
    }
    MainWindow& form() { return *form_; }

  private:
    QTemporaryDir dir_;
    testing::TestPlatform doubles_;
    std::unique_ptr<MainWindow> form_;
};

void BM_StartAndShowWith100kNames(benchmark::State& state) {
    Program program;
    program.write("Data/noteslist", listFileOf(100'000));
    for (auto _ : state) {
        program.start();
        benchmark::DoNotOptimize(
            program.form().findChild<SortedNamesList*>(QStringLiteral("NotesNamesList"))->count());
        state.PauseTiming();
        program.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartAndShowWith100kNames)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window shown with the big note and a small one; the editor laid out and painted.
class BigNoteProgram : public Program {
  public:
    BigNoteProgram() {
        write("Data/noteslist", "Big\r\nSmall\r\n");
        write("Data/Big.note", bigNote());
        write("Data/Small.note", "small");
        write("memlet.ini", "[Options]\r\nCurrentNoteName=Small\r\n");
        start();
        Dock& dock = form().dock();
        dock.TogglePanel(dock.PanelShown);
        QCoreApplication::processEvents();
    }
    NotesPage& page() { return form().notesPage(); }
    void open(int index) {
        form().findChild<SortedNamesList*>(QStringLiteral("NotesNamesList"))->selectIndex(index);
        page().OpenSelectedNote();
        page().noteLoader().finish();
        // Until it is painted the text is not on the screen.
        form().findChild<QPlainTextEdit*>(QStringLiteral("Note"))->repaint();
    }
    // Opens the entry as a pick in the list does and runs the event loop until the whole text is
    // in and painted; returns the longest time the loop was kept from other events, in ms.
    double openLikeTheUser(int index) {
        QElapsedTimer clock;
        clock.start();
        form().findChild<SortedNamesList*>(QStringLiteral("NotesNamesList"))->selectIndex(index);
        page().OpenSelectedNote();
        qint64 longest = clock.nsecsElapsed();
        while (page().noteLoader().active()) {
            clock.restart();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longest = std::max(longest, clock.nsecsElapsed());
        }
        clock.restart();
        form().findChild<QPlainTextEdit*>(QStringLiteral("Note"))->repaint();
        longest = std::max(longest, clock.nsecsElapsed());
        return static_cast<double>(longest) / 1e6;
    }
};

void BM_Open10MBNote(benchmark::State& state) {
    BigNoteProgram program;
    for (auto _ : state) {
        program.open(0);
        state.PauseTiming();
        program.form().notesModel().NoteModified = false;
        program.open(1);
        program.form().notesModel().NoteModified = false;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open10MBNote)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same opening through the event loop: the time to the whole text, and the longest stretch
// the window could not paint or take a key ("longest block").
void BM_Open10MBNoteLongestBlock(benchmark::State& state) {
    BigNoteProgram program;
    double longest = 0;
    for (auto _ : state) {
        longest = std::max(longest, program.openLikeTheUser(0));
        state.PauseTiming();
        program.open(1);
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longest;
}
BENCHMARK(BM_Open10MBNoteLongestBlock)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reading of a 10 MB note without the editor: the file, the decoding and the line breaks.
void BM_Read10MBNote(benchmark::State& state) {
    Program program;
    program.write("Data/Big.note", bigNote());
    const QString path = program.path("Data/Big.note");
    for (auto _ : state) {
        std::optional<std::string> bytes = readFileIfExists(path);
        NoteText text = parseNoteText(*bytes);
        benchmark::DoNotOptimize(text.text.size());
    }
}
BENCHMARK(BM_Read10MBNote)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Save10MBNote(benchmark::State& state) {
    BigNoteProgram program;
    program.open(0);
    for (auto _ : state) program.form().notesModel().saveNow();
}
BENCHMARK(BM_Save10MBNote)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the window's thread spends on a save of a 10 MB note that the writer thread writes: the
// editor's text taken as it is, and the hand-over (the write itself is not timed).
void BM_Snapshot10MBNote(benchmark::State& state) {
    BigNoteProgram program;
    program.open(0);
    NotesModel& model = program.form().notesModel();
    for (auto _ : state) {
        model.NoteModified = true;
        model.saveInBackground(true);
        state.PauseTiming();
        model.finishWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Snapshot10MBNote)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the window's thread spends when such a write has ended: its result taken in.
void BM_TakeWritten10MBNote(benchmark::State& state) {
    BigNoteProgram program;
    program.open(0);
    NotesModel& model = program.form().notesModel();
    for (auto _ : state) {
        state.PauseTiming();
        model.NoteModified = true;
        model.saveInBackground(true);
        while (!model.writes().ended()) QThread::msleep(1);
        state.ResumeTiming();
        model.finishWrites();
    }
}
BENCHMARK(BM_TakeWritten10MBNote)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TypeInto10MBNote(benchmark::State& state) {
    BigNoteProgram program;
    program.open(0);
    QPlainTextEdit* editor = program.form().findChild<QPlainTextEdit*>(QStringLiteral("Note"));
    // The same text put in at once, as a bare editor would hold it.
    if (state.range(0)) editor->setPlainText(editor->toPlainText());
    state.SetLabel(state.range(0) ? "text set at once" : "text opened in pieces");
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (auto _ : state) {
        QTest::keyClick(editor, Qt::Key_A);
        editor->repaint();
    }
}
BENCHMARK(BM_TypeInto10MBNote)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
