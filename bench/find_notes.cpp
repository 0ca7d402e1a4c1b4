// SPDX-License-Identifier: GPL-3.0-or-later
// One search across the notes of a data folder, as the find bar starts it: every ".note" file
// in the folder, in name order, searched on the search's own threads. Prints the milliseconds
// from the start to the first 1,000 notes with hits reported, to the end, and the count.
//   bench_find_notes DATA_FOLDER PHRASE
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

#include "notes/store/notesearch.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_find_notes DATA_FOLDER PHRASE\n");
        return 2;
    }
    using namespace memlet;
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QString phrase = QString::fromLocal8Bit(argv[2]);
    QList<NoteSource> notes;
    const QStringList files =
        QDir(data).entryList({QStringLiteral("*.note")}, QDir::Files, QDir::Name);
    for (const QString& file : files) notes.append({file.chopped(5), data + u'/' + file});

    NotesSearch search;
    QElapsedTimer clock;
    double first = -1, total = -1;
    qsizetype hits = 0;
    QObject::connect(&search, &NotesSearch::hitsFound, [&](const QList<NoteMatch>& found) {
        hits += found.size();
        if (first < 0 && hits >= 1000) first = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    QObject::connect(&search, &NotesSearch::finished, [&](const NotesSearchResult& r) {
        total = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (first < 0) first = total;
        hits = r.hits.size();
        QCoreApplication::quit();
    });
    clock.start();
    search.start(data, notes, phrase);
    QCoreApplication::exec();
    std::printf("%.1f %.1f %lld %d\n", first, total, static_cast<long long>(hits),
                QThread::idealThreadCount());
    return 0;
}
