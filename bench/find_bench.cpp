// SPDX-License-Identifier: GPL-3.0-or-later
// What finding costs: a phrase in a 10 MB note (the first hit, and every hit counted), alone and
// as the find bar does it while the user types; and a search across 10,000 notes of 10 KB on
// disk, alone and through the bar, with the longest the window's event loop had to wait while it
// ran. Runs headless on the offscreen platform; the files are in the page cache after the first
// round.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "dock/dock.h"
#include "notes/model/notesmodel.h"
#include "notes/store/notesearch.h"
#include "notes/store/notetextformat.h"
#include "notes/store/textfind.h"
#include "notes/view/findbar.h"
#include "notes/view/notefinder.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"
#include "offscreenbench.h"
#include "platform/testing/testplatform.h"
#include "ui/mainwindow.h"

namespace {

using namespace memlet;

// About 10 MB of short lines; "needle" only in the very last one, "words" in every one.
std::string bigNote() {
    std::string text;
    for (int i = 0; text.size() < 10'000'000; ++i)
        text += "line " + std::to_string(i) + " of a big note, with some words to wrap\r\n";
    return text + "the needle at the end";
}

// 10 KB of text; every tenth note holds "Marker" once, near its end.
std::string smallNote(int i) {
    std::string text;
    while (text.size() < 10'000)
        text += "an ordinary line of a note, number " + std::to_string(i) + "\r\n";
    if (i % 10 == 0) text += "the Marker line\r\n";
    return text;
}

const QString& bigText() {
    static const QString text = parseNoteText(bigNote()).text;
    return text;
}

void BM_FirstHitIn10MB(benchmark::State& state) {
    const QString phrase = state.range(0) ? QStringLiteral("NEEDLE") : QStringLiteral("Words");
    for (auto _ : state) benchmark::DoNotOptimize(findFirst(bigText(), phrase));
    state.SetLabel(state.range(0) ? "in the last line" : "in the first line");
}
BENCHMARK(BM_FirstHitIn10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CountAllIn10MB(benchmark::State& state) {
    const QString phrase = state.range(0) ? QStringLiteral("NEEDLE") : QStringLiteral("Words");
    qsizetype hits = 0;
    for (auto _ : state) hits = findAll(bigText(), phrase).size();
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_CountAllIn10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The longest wait of the event loop while `busy` holds: a zero timer measures the gaps.
class LoopWatch {
  public:
    LoopWatch() {
        tick_.setInterval(0);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    template <class Done>
    double runUntil(Done done) {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        tick_.start();
        // Ten seconds at most: a search that never reports shows as one long wait.
        while (!done() && clock_.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        tick_.stop();
        return static_cast<double>(longest_) / 1e6;
    }

  private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

class TenThousandNotes {
  public:
    TenThousandNotes() {
        for (int i = 0; i < 10'000; ++i) {
            const QString name = QStringLiteral("note %1").arg(i, 5, 10, QLatin1Char('0'));
            writeBenchFile(data() + "/" + name + ".note", smallNote(i));
            notes.append({name, data() + "/" + name + ".note"});
        }
    }
    QString root() const { return dir_.path(); }
    QString data() const { return dir_.filePath("Data"); }
    QList<NoteSource> notes;

  private:
    QTemporaryDir dir_;
};

TenThousandNotes& tenThousand() {
    static TenThousandNotes notes;
    return notes;
}

void BM_SearchAcross10kNotesOnThisThread(benchmark::State& state) {
    TenThousandNotes& set = tenThousand();
    qsizetype hits = 0;
    for (auto _ : state) hits = searchNotes(set.data(), set.notes, "marker").hits.size();
    state.counters["notes_with_hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SearchAcross10kNotesOnThisThread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchAcross10kNotesOnThePool(benchmark::State& state) {
    TenThousandNotes& set = tenThousand();
    NotesSearch search;
    LoopWatch watch;
    qsizetype hits = 0;
    double longest = 0;
    for (auto _ : state) {
        bool done = false;
        const auto c =
            QObject::connect(&search, &NotesSearch::finished, [&](const NotesSearchResult& r) {
                hits = r.hits.size();
                done = true;
            });
        search.start(set.data(), set.notes, QStringLiteral("marker"));
        longest = std::max(longest, watch.runUntil([&] { return done; }));
        QObject::disconnect(c);
    }
    state.counters["notes_with_hits"] = static_cast<double>(hits);
    state.counters["longest_loop_wait_ms"] = longest;
}
BENCHMARK(BM_SearchAcross10kNotesOnThePool)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// The whole window over a data folder, as the user has it.
class Program {
  public:
    explicit Program(const QString& folder) : doubles_(testing::makeTestPlatform(folder)) {
        form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
        form_->start();
        while (!form_->started()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Dock& dock = form_->dock();
        dock.TogglePanel(dock.PanelShown);
        QCoreApplication::processEvents();
    }
    ~Program() {
        form_->FormDestroy();
        form_.reset();
        testing::MemoryInstanceLock::releaseAll();
        QCoreApplication::processEvents();
    }
    MainWindow& form() { return *form_; }
    NotesPage& page() { return form_->notesPage(); }
    NoteFinder& finder() { return page().finder(); }
    QLineEdit* field() { return form_->findChild<QLineEdit*>(QStringLiteral("FindField")); }
    QString status() { return form_->findChild<QLabel*>(QStringLiteral("FindStatus"))->text(); }

  private:
    testing::TestPlatform doubles_;
    std::unique_ptr<MainWindow> form_;
};

// Typing the phrase's last letter until the hit is selected, the hits are marked and the bar
// says "1 из N"; with the editor's text taken again (after an edit) or kept.
void BM_FindAsYouTypeIn10MBNote(benchmark::State& state) {
    QTemporaryDir dir;
    writeBenchFile(dir.filePath("Data/noteslist"), "Big\r\n");
    writeBenchFile(dir.filePath("Data/Big.note"), bigNote());
    writeBenchFile(dir.filePath("memlet.ini"), "[Options]\r\nCurrentNoteName=Big\r\n");
    Program program(dir.path());
    QPlainTextEdit* editor = program.form().findChild<QPlainTextEdit*>(QStringLiteral("Note"));
    program.finder().open();
    const bool edited = state.range(1);
    const QString phrase = state.range(0) ? QStringLiteral("needle") : QStringLiteral("words");
    for (auto _ : state) {
        state.PauseTiming();
        program.field()->setText(phrase.left(phrase.size() - 1));
        editor->moveCursor(QTextCursor::Start);
        // An edit makes the text be taken again; undone, it leaves the note as it was.
        if (edited) {
            editor->textCursor().insertText(QStringLiteral("x"));
            editor->undo();
        }
        state.ResumeTiming();
        program.field()->setText(phrase);
        editor->viewport()->repaint();
    }
    state.SetLabel(program.status().toStdString() + (edited ? ", after an edit" : ", text kept"));
    program.page().finder().close();
}
BENCHMARK(BM_FindAsYouTypeIn10MBNote)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// From the last letter typed to the list of the notes with hits under the field: a thousand
// notes with hits, or all ten thousand.
QAbstractItemView* hitsList() {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("FindHitsList"))
            return qobject_cast<QAbstractItemView*>(w);
    return nullptr;
}
bool hitsListShown() { return hitsList() && hitsList()->isVisible(); }
// The list shows a thousand rows, or every hit when there are fewer.
bool firstThousandListed(const NoteFinder& finder, const QString& phrase) {
    QAbstractItemView* list = hitsList();
    if (!list || !list->isVisible() || !list->model()) return false;
    return list->model()->rowCount() >= 1000 || finder.notesResult().phrase == phrase;
}

void BM_FindAcross10kNotesInTheBar(benchmark::State& state) {
    TenThousandNotes& set = tenThousand();
    std::string list;
    for (const NoteSource& note : set.notes) list += note.name.toStdString() + "\r\n";
    writeBenchFile(set.root() + "/Data/noteslist", list);
    writeBenchFile(set.root() + "/memlet.ini", "[Options]\r\nCurrentNoteName=note 00001\r\n");
    Program program(set.root());
    NoteFinder& finder = program.finder();
    finder.open();
    program.form().findChild<QCheckBox*>(QStringLiteral("FindAllNotes"))->setChecked(true);
    const QString phrase = state.range(0) ? QStringLiteral("ordinary") : QStringLiteral("marker");
    const QString before = phrase.left(phrase.size() - 1);
    LoopWatch watch;
    double longest = 0, first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.field()->setText(before);
        watch.runUntil([&] { return finder.notesResult().phrase == before; });
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        double thousand = -1;
        program.field()->setText(phrase);
        longest = std::max(longest, watch.runUntil([&] {
            if (thousand < 0 && firstThousandListed(finder, phrase))
                thousand = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            return finder.notesResult().phrase == phrase && hitsListShown();
        }));
        first = std::max(first, thousand);
    }
    state.counters["notes_listed"] = static_cast<double>(finder.notesResult().hits.size());
    state.counters["longest_loop_wait_ms"] = longest;
    state.counters["first_1000_listed_ms_most"] = first;
    state.SetLabel(program.status().toStdString());
    finder.close();
}
BENCHMARK(BM_FindAcross10kNotesInTheBar)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
