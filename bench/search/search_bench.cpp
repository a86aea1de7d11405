// The search of every month's notes over a folder of month files.
//   search_bench make FOLDER        writes 612 month files, 2008 to 2058, with
//                                   notes on most days, as the program saves them
//                                   ("Zanzibar" is in the notes of March 2031 only)
//   search_bench search FOLDER WORD searches twice in this fresh process: cold
//                                   (nothing read yet), then warm; prints the times,
//                                   the days found and the peak memory (VmHWM)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
// Without the Valgrind header both marks expand to nothing, so searchTwice compiles unchanged and
// its own timer still measures.
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "core/date.hpp"
#include "core/french_names.hpp"
#include "core/month_sheet.hpp"
#include "core/movable_feasts.hpp"
#include "rtf/RtfWriter.hpp"
#include "search/NoteSearch.hpp"
#include "store/MonthFolders.hpp"
#include "ui/SheetDocument.hpp"

using namespace dodurada;

namespace {

const char* const kNotes[] = {
    "Dentiste à 10 h, penser à la carte vitale",
    "Appeler Sophie pour les courses de la semaine",
    "Réunion de l'association, salle des fêtes à 20 h 30",
    "Anniversaire de Léon : acheter un cadeau (un livre ?)",
    "Kiné 18 h",
    "Payer la facture d'électricité et le loyer",
    "Marché le matin, tarte aux pommes pour dimanche",
    "Rendez-vous à la banque, apporter les relevés",
    "Vétérinaire pour le chat, vaccin annuel",
    "Covoiturage : c'est mon tour de conduire les enfants",
    "Jardin : tailler la haie, planter les tomates",
    "Cours de piano de Chloé, 17 h 15",
};

// Stops with 1 at the first file that cannot be opened or written whole; the files written before
// it stay in the folder.
int make(const QString& folder) {
  QDir().mkpath(folder);
  // The fixed seed gives the same notes on every run, so timings can be compared. Each draw moves
  // the generator on: a draw added or removed below changes all the later choices.
  std::mt19937 random(2024);
  int files = 0;
  qint64 bytes = 0;
  const SheetForm form{"dd/MM/yyyy"};
  for (int year = 2008; year <= 2058; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const std::string name{frenchMonthName(static_cast<unsigned>(month))};
      const std::string headerYear = std::to_string(year);
      const SheetRequest request{
          encodeDate(static_cast<unsigned>(year), static_cast<unsigned>(month), 1U), name,
          headerYear, form};
      QTextDocument document;
      writeSheet(document, composeMonthSheet(request), Qt::black);
      // Notes on most days: after the day's text, and now and then a
      // paragraph of its own below it.
      for (int day = 30; day >= 0; --day) {
        if (random() % 6 == 0) continue;
        // Days are filled from the last to the first because insertBlock shifts the numbers of the
        // blocks below it. Going upwards, the lines still to be visited keep their numbers.
        QTextCursor cursor(document.findBlockByNumber(static_cast<int>(kFirstDayLine) + day));
        cursor.movePosition(QTextCursor::EndOfBlock);
        QString note = QString::fromUtf8(kNotes[random() % std::size(kNotes)]);
        // The day counts from 0, so 13 is the fourteenth day line. The word is added only if the
        // draw above did not skip that day.
        if (year == 2031 && month == 3 && day == 13)
          note += QStringLiteral(", billets pour Zanzibar");
        cursor.insertText(QLatin1Char(' ') + note);
        if (random() % 3 == 0) {
          cursor.insertBlock();
          cursor.insertText(QString::fromUtf8(kNotes[random() % std::size(kNotes)]));
        }
      }
      const QByteArray rtf = rtf::writeRtf(document);
      QFile file(folder + QLatin1Char('/') + monthFileName(month, year));
      if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) return 1;
      ++files;
      bytes += rtf.size();
    }
  }
  std::printf("%d files, %.1f KB each\n", files, static_cast<double>(bytes) / files / 1024);
  return 0;
}

// The kernel keeps this peak for the life of the process, so read at the end it covers start-up
// and both searches. stol skips the blanks after the six characters of "VmHWM:" and stops at the
// unit; -1 means no such line was found.
long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Both passes share one index, so the second can use what the first left in it; an index made
// inside the loop would start each pass afresh.
int searchTwice(const QString& folder, const QString& word) {
  search::SearchQuery query;
  query.form = SheetForm{"dd/MM/yyyy"};
  query.text = word;
  query.folders = {folder + QLatin1Char('/'), QString()};
  search::NoteIndex index;
  const std::atomic<bool> cancel{false};
  // Counted whole, the process's start and end included, without the marks.
  const bool marks = !qEnvironmentVariableIsSet("SEARCH_BENCH_WHOLE");
  for (const char* when : {"cold", "warm"}) {
    QElapsedTimer timer;
    // Zeroing the counters here and dumping them right after the search keeps the set-up and the
    // printing out of each profile.
    if (marks) CALLGRIND_ZERO_STATS;
    timer.start();
    const std::optional<search::SearchResults> results = index.search(query, cancel);
    if (marks) CALLGRIND_DUMP_STATS_AT(when);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // A search that returns no results object prints 0 days, just like one without hits.
    std::printf("%s_ms %.2f days_found %zu files_read %d\n", when, ms,
                results ? results->hits.size() : 0, index.filesRead());
    // The hits are listed once, after the time is taken, so printing them does not count in the
    // cold figure.
    if (results && std::string(when) == "cold") {
      for (const search::NoteHit& hit : results->hits) std::printf("  %s\n", qPrintable(hit.line));
    }
  }
  std::printf("peak_kB %ld\n", peakKilobytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "make") {
    // Must come before the application is built, since Qt picks its platform plugin then;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return make(QString::fromLocal8Bit(argv[2]));
  }
  if (argc >= 4 && std::string(argv[1]) == "search") {
    // The search runs without the GUI application that make uses, which keeps the cost of a
    // platform plugin out of the peak memory.
    QCoreApplication application(argc, argv);
    return searchTwice(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  std::fprintf(stderr, "usage: search_bench make FOLDER | search FOLDER WORD\n");
  return 2;
}
