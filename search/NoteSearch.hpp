#pragma once
// The search of every month's notes: the month files a load would read in
// both month folders, the sheet on screen in place of its own file, each
// file's notes read once and kept while its size and times stay, and the
// days whose notes hold every word asked for. A search runs on a thread of
// its own; a new one cancels the one before.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/day_lines.hpp"
#include "rtf/TextOnlyReader.hpp"
#include "search/MonthNotes.hpp"
#include "store/MonthFolders.hpp"

namespace dodurada::search {

// One day whose notes hold every word.
struct NoteHit {
  int month = 0;  // of the sheet: its first day is the 1st of that month
  int year = 0;
  int day = kSheetTop;  // kSheetTop, or 0 … 30 from the sheet's first day
  QString path;         // the month file; empty for the sheet on screen
  // "vendredi 14 mars 2025 — Dentiste dix heures".
  QString line;
};

struct SearchResults {
  std::vector<NoteHit> hits;  // newest month first, then by day
  QStringList refused;        // "Impossible de lire le fichier … : …", one a file
  int months = 0;             // months with a hit
};

// The sheet on screen, taken on the window's thread.
struct SheetOnScreen {
  int month = 0;
  int year = 0;
  rtf::ParagraphTexts paragraphs;
};

struct SearchQuery {
  QString text;  // as typed: words separated by spaces
  MonthFolders folders;
  SheetForm form;  // how the user's sheets write day lines
  // The years the program shows; files of other years are not read.
  int firstYear = 2008;
  int lastYear = 2058;
  std::optional<SheetOnScreen> sheet;
};

// The words of a query, folded as the notes are.
std::vector<std::string> searchWords(const QString& text);

// Where the match is in folded text: the first place any of the words
// starts; npos when none is there.
std::size_t firstMatch(std::string_view folded, const std::vector<std::string>& words);

// What was read of each month file. One search at a time uses it.
class NoteIndex {
 public:
  // Nothing when `cancel` was set meanwhile.
  std::optional<SearchResults> search(const SearchQuery& query, const std::atomic<bool>& cancel);

  // Files read (not taken from what was kept) by the searches so far.
  int filesRead() const { return filesRead_; }

 private:
  struct Kept;
  Kept& readOf(const QString& path, const SearchQuery& query, int month, int year);

  QHash<QString, std::shared_ptr<Kept>> kept_;
  QByteArray buffer_;
  int filesRead_ = 0;
};

// Runs searches on a thread of its own, one at a time, and hands the last
// one's results back on the thread that made it.
class NoteSearch : public QObject {
  Q_OBJECT

 public:
  explicit NoteSearch(QObject* parent = nullptr);
  ~NoteSearch() override;

  // Cancels the search running, if any, and starts this one.
  void start(SearchQuery query);
  void cancel();
  bool running() const { return running_; }

 signals:
  void finished(const dodurada::search::SearchResults& results);

 private:
  std::shared_ptr<NoteIndex> index_ = std::make_shared<NoteIndex>();
  std::shared_ptr<std::atomic<bool>> cancel_;
  QThreadPool pool_;
  bool running_ = false;
};

}  // namespace dodurada::search
