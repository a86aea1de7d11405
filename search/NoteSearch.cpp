#include "search/NoteSearch.hpp"

#include <sys/stat.h>
#include <time.h>
#include <QDate>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <utility>

#include "core/date.hpp"
#include "search/TextFolding.hpp"
#include "store/FileSystem.hpp"

namespace dodurada::search {

namespace {

// What tells a file changed: its size, its change times and its inode.
struct Stamp {
  qint64 size = -1;
  qint64 modified = 0;  // ns
  qint64 changed = 0;   // ns
  quint64 inode = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

Stamp stampOf(const QString& path) {
  struct stat info {};
  if (::stat(fs::native(path).constData(), &info) != 0) return {};
  return {static_cast<qint64>(info.st_size),
          static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
          static_cast<qint64>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec,
          static_cast<quint64>(info.st_ino)};
}

// The coarsest time a file system keeps (FAT: 2 s). A file changed within it
// of its read could change again with the same size and times, so what was
// read of it is not trusted until it has been still that long.
constexpr qint64 kCoarsestTime = 2'000'000'000;  // ns

qint64 nowNanoseconds() {
  timespec time{};
  ::clock_gettime(CLOCK_REALTIME, &time);
  return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

DaySerial firstDayOf(int month, int year) {
  return encodeDate(static_cast<unsigned>(year), static_cast<unsigned>(month), 1U);
}

// The days of `notes` whose folded text holds every word.
std::vector<std::size_t> daysHoldingAll(const MonthNotes& notes,
                                        const std::vector<std::string>& words) {
  std::vector<std::size_t> found;
  if (notes.days.empty()) return found;
  std::vector<std::size_t> count(notes.days.size(), 0);
  const std::string_view text = notes.folded;
  for (std::size_t w = 0; w < words.size(); ++w) {
    const std::string& word = words[w];
    std::size_t at = text.find(word);
    while (at != std::string_view::npos) {
      const std::size_t day = notes.dayAt(at);
      if (count[day] == w) count[day] = w + 1;
      // The rest of this day cannot count it again.
      at = text.find(word, std::max<std::size_t>(notes.days[day].foldedEnd, at + 1));
    }
  }
  for (std::size_t day = 0; day < count.size(); ++day) {
    if (count[day] == words.size()) found.push_back(day);
  }
  return found;
}

NoteHit hitOf(const MonthNotes& notes, std::size_t index, const std::vector<std::string>& words,
              int month, int year, const QString& path) {
  const MonthNotes::Day& day = notes.days[index];
  // Where the match is in the note as written.
  std::string folded;
  std::vector<std::uint32_t> sources;
  const std::string_view text = notes.textOf(day);
  appendFolded(text, folded, sources);
  const std::size_t at = firstMatch(folded, words);
  const std::size_t inText = at < sources.size() ? sources[at] : 0;
  const QString when = day.day == kSheetTop
                           ? monthInFull(month, year)
                           : dayInFull(firstDayOf(month, year) + std::chrono::days(day.day));
  return {month, year, day.day, path, when + QStringLiteral(" — ") + excerptAround(text, inText)};
}

// A hit on a sheet's last lines that run into the next month is that
// month's: it opens there. True when it moved.
bool intoItsMonth(NoteHit& hit) {
  const QDate first(hit.year, hit.month, 1);
  if (hit.day < first.daysInMonth()) return false;
  const QDate next = first.addMonths(1);
  hit.day -= first.daysInMonth();
  hit.month = next.month();
  hit.year = next.year();
  return true;
}

int dayKey(const NoteHit& hit) { return (hit.year * 12 + hit.month) * 32 + hit.day; }

}  // namespace

std::vector<std::string> searchWords(const QString& text) {
  std::vector<std::string> words;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    std::string one = folded(word.toUtf8().toStdString());
    // Folding may make spaces (a no-break space): each part is a word.
    std::size_t start = 0;
    while (start < one.size()) {
      const std::size_t end = std::min(one.find_first_of(" \t\n", start), one.size());
      if (end > start) words.push_back(one.substr(start, end - start));
      start = end + 1;
    }
  }
  return words;
}

std::size_t firstMatch(std::string_view folded, const std::vector<std::string>& words) {
  std::size_t first = std::string_view::npos;
  for (const std::string& word : words) first = std::min(first, folded.find(word));
  return first;
}

// A month file as read. Its notes are placed by day only once a search's
// words are all somewhere in its text: finding the day lines is most of the
// work of reading a file, and most files hold none of a search's words.
// The whole text, day lines included, holds at least what the notes hold,
// so a file it rules out has no hit.
struct NoteIndex::Kept {
  Stamp stamp;
  SheetForm form;
  bool settled = false;  // unchanged for longer than the coarsest time when read
  std::optional<QString> refused;
  DaySerial firstDay{};
  rtf::ParagraphTexts paragraphs;  // until placed
  std::string foldedWhole;         // until placed
  std::optional<MonthNotes> notes;

  // The notes by day when the file may hold every word; null when it cannot.
  const MonthNotes* notesHolding(const std::vector<std::string>& words) {
    if (!notes) {
      for (const std::string& word : words) {
        if (foldedWhole.find(word) == std::string::npos) return nullptr;
      }
      notes = notesOfSheet(paragraphs, firstDay, form);
      paragraphs = {};
      foldedWhole = {};
    }
    return &*notes;
  }
};

NoteIndex::Kept& NoteIndex::readOf(const QString& path, const SearchQuery& query, int month,
                                   int year) {
  const Stamp stamp = stampOf(path);
  std::shared_ptr<Kept>& kept = kept_[path];
  if (kept && kept->settled && kept->stamp == stamp && stamp.size >= 0 &&
      kept->form == query.form) {
    return *kept;
  }
  kept = std::make_shared<Kept>();
  kept->stamp = stamp;
  kept->settled = nowNanoseconds() - stamp.modified > kCoarsestTime;
  kept->form = query.form;
  kept->firstDay = firstDayOf(month, year);
  ++filesRead_;
  kept->refused = readMonthParagraphs(path, buffer_, kept->paragraphs);
  if (kept->refused) {
    kept->paragraphs = {};
  } else {
    appendFolded(kept->paragraphs.text, kept->foldedWhole);
  }
  // A large file's buffer is not kept for the next one.
  if (buffer_.capacity() > 1 << 20) buffer_ = QByteArray();
  return *kept;
}

std::optional<SearchResults> NoteIndex::search(const SearchQuery& query,
                                               const std::atomic<bool>& cancel) {
  SearchResults results;
  const std::vector<std::string> words = searchWords(query.text);
  if (words.empty()) return results;

  struct Month {
    int month, year;
    QString path;  // empty: the sheet on screen
  };
  std::vector<Month> months;
  const QString sheetName =
      query.sheet ? monthFileName(query.sheet->month, query.sheet->year) : QString();
  for (const QString& path : monthFilesToLoad(query.folders)) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const std::optional<MonthOfFile> of = monthOfFileName(name);
    if (!of || of->year < query.firstYear || of->year > query.lastYear) continue;
    if (name == sheetName) continue;  // the sheet on screen counts instead
    months.push_back({of->month, of->year, path});
  }
  if (query.sheet) months.push_back({query.sheet->month, query.sheet->year, QString()});
  std::sort(months.begin(), months.end(), [](const Month& a, const Month& b) {
    return std::pair(a.year, a.month) > std::pair(b.year, b.month);
  });

  QHash<QString, std::shared_ptr<Kept>> seen;
  // Hits on the next month's days of a sheet, and the days found in their own month.
  std::vector<NoteHit> moved;
  QSet<int> ownDays;
  for (const Month& month : months) {
    if (cancel.load(std::memory_order_relaxed)) return std::nullopt;
    MonthNotes sheetNotes;
    const MonthNotes* notes = nullptr;
    if (month.path.isEmpty()) {
      sheetNotes =
          notesOfSheet(query.sheet->paragraphs, firstDayOf(month.month, month.year), query.form);
      notes = &sheetNotes;
    } else {
      Kept& kept = readOf(month.path, query, month.month, month.year);
      seen.insert(month.path, kept_.value(month.path));
      if (kept.refused) {
        results.refused << *kept.refused;
        continue;
      }
      notes = kept.notesHolding(words);
      if (notes == nullptr) continue;
    }
    for (const std::size_t day : daysHoldingAll(*notes, words)) {
      NoteHit hit = hitOf(*notes, day, words, month.month, month.year, month.path);
      if (intoItsMonth(hit)) {
        moved.push_back(std::move(hit));
      } else {
        ownDays.insert(dayKey(hit));
        results.hits.push_back(std::move(hit));
      }
    }
  }
  // A day found in its own month is listed from there: its sheet shows what
  // the month before holds for it too.
  for (NoteHit& hit : moved) {
    if (!ownDays.contains(dayKey(hit))) results.hits.push_back(std::move(hit));
  }
  std::stable_sort(results.hits.begin(), results.hits.end(),
                   [](const NoteHit& a, const NoteHit& b) {
                     if (a.year != b.year || a.month != b.month) {
                       return std::pair(a.year, a.month) > std::pair(b.year, b.month);
                     }
                     return a.day < b.day;
                   });
  QSet<int> monthsFound;
  for (const NoteHit& hit : results.hits) monthsFound.insert(hit.year * 12 + hit.month);
  results.months = static_cast<int>(monthsFound.size());
  // Files gone from the folders are forgotten.
  kept_ = std::move(seen);
  return results;
}

NoteSearch::NoteSearch(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

NoteSearch::~NoteSearch() {
  cancel();
  pool_.waitForDone();
}

void NoteSearch::cancel() {
  if (cancel_) cancel_->store(true);
  running_ = false;
}

void NoteSearch::start(SearchQuery query) {
  cancel();
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  running_ = true;
  pool_.start([this, index = index_, cancel = cancel_, query = std::move(query)] {
    std::optional<SearchResults> results = index->search(query, *cancel);
    if (!results || cancel->load()) return;
    QMetaObject::invokeMethod(
        this,
        [this, cancel, results = std::move(*results)] {
          // A search started since replaces this one's results.
          if (cancel->load()) return;
          running_ = false;
          emit finished(results);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace dodurada::search
