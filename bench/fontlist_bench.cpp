// SPDX-License-Identifier: GPL-3.0-or-later
// What filling the look panel's font list costs. Measuring a face loads it, so the first pass
// over the installed faces (printed before the runs) is the cost of the first opening; the
// runs after it show the reopenings, with the heights kept and with them thrown away.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "notes/view/fontlistbox.h"
#include "notes/view/fontlistdelegate.h"
#include "settings/uiface.h"

namespace {

using memlet::FontListBox;

// Fills the list and lays out every row, as showing it and scrolling to a face does.
void fillAndLayOut(FontListBox& list, const QStringList& faces) {
    list.fill(faces);
    benchmark::DoNotOptimize(list.visualItemRect(list.item(list.count() - 1)));
}

QStringList repeated(const QStringList& faces, int rows) {
    QStringList out;
    while (out.size() < rows) out += faces;
    out.resize(rows);
    return out;
}

void BM_ReopenWithKeptHeights(benchmark::State& state) {
    FontListBox list(nullptr);
    list.resize(185, 193);
    list.show();
    const QStringList faces = FontListBox::installedFaces();
    fillAndLayOut(list, faces);
    for (auto _ : state) fillAndLayOut(list, faces);
    state.counters["faces"] = faces.size();
}
BENCHMARK(BM_ReopenWithKeptHeights)->Unit(benchmark::kMillisecond);

// Every height measured again; the faces themselves stay loaded in Qt's font cache.
void BM_ReopenMeasuringEveryRow(benchmark::State& state) {
    const QStringList faces = FontListBox::installedFaces();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<FontListBox>(nullptr);
        list->resize(185, 193);
        list->show();
        state.ResumeTiming();
        fillAndLayOut(*list, faces);
    }
    state.counters["faces"] = faces.size();
}
BENCHMARK(BM_ReopenMeasuringEveryRow)->Unit(benchmark::kMillisecond);

// The list machinery alone at the size of a system with many fonts (heights kept).
void BM_RowsAtScale(benchmark::State& state) {
    FontListBox list(nullptr);
    list.resize(185, 193);
    list.show();
    const QStringList faces = repeated(FontListBox::installedFaces(), int(state.range(0)));
    fillAndLayOut(list, faces);
    for (auto _ : state) fillAndLayOut(list, faces);
}
BENCHMARK(BM_RowsAtScale)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setFont(QFont(QString::fromLatin1(memlet::UiFaceName), memlet::UiFacePoints));

    {
        // The first opening: every face is loaded for the first time.
        QElapsedTimer timer;
        timer.start();
        const QStringList faces = FontListBox::installedFaces();
        const qint64 listed = timer.nsecsElapsed();
        FontListBox list(nullptr);
        list.resize(185, 193);
        list.show();
        fillAndLayOut(list, faces);
        const qint64 total = timer.nsecsElapsed();
        std::printf(
            "first opening: %lld faces listed in %.2f ms, filled and measured in %.2f ms "
            "(%.3f ms per face)\n",
            static_cast<long long>(faces.size()), listed / 1e6, (total - listed) / 1e6,
            faces.isEmpty() ? 0.0 : (total - listed) / 1e6 / faces.size());
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
