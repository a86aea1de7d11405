/*
 * Takes a month file to notes sorted by day, and makes the French wording a search shows for them.
 * readMonthParagraphs turns the bytes into paragraphs; notesOfSheet then packs the notes of all
 * days into one text and one folded text, with an ordered list of ranges into both. A match in the
 * folded text leads back to its day through dayAt, and excerptAround, dayInFull and monthInFull
 * word the result. Nothing is kept here between calls: the caller owns the read buffer and the
 * paragraphs.
 */
#include "search/MonthNotes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/french_names.hpp"
#include "search/TextFolding.hpp"
#include "store/FileSystem.hpp"
#include "store/MonthFileLimits.hpp"
#include "store/PlainText.hpp"

namespace dodurada::search {

// Relies on `days` being in ascending foldedStart order and not empty: with no day the subtraction
// would wrap. The search finds the first day starting after the offset, and the one before it
// holds the offset. With starts 0, 12 and 30, offset 12 gives index 2, less one: day 1. The
// newline after a day's folded notes counts as that day's.
std::size_t MonthNotes::dayAt(std::size_t foldedOffset) const {
  const auto after =
      std::upper_bound(days.begin(), days.end(), foldedOffset,
                       [](std::size_t offset, const Day& day) { return offset < day.foldedStart; });
  return static_cast<std::size_t>(after - days.begin()) - 1;
}

MonthNotes notesOfSheet(const rtf::ParagraphTexts& paragraphs, DaySerial firstDay,
                        const SheetForm& form) {
  const std::size_t count = paragraphs.paragraphs.size();
  std::vector<std::string_view> texts(count);
  // A plain bool array, because std::vector<bool> packs its bits and cannot be seen through a span
  // of bool. Paragraphs in a table are marked as not being day lines.
  const auto mayBeDayLine = std::make_unique<bool[]>(count);
  for (std::size_t i = 0; i < count; ++i) {
    texts[i] = paragraphs.paragraph(i);
    mayBeDayLine[i] = !paragraphs.paragraphs[i].inTable;
  }
  const std::vector<ParagraphPlace> places =
      placeParagraphs(texts, firstDay, form, std::span<const bool>(mayBeDayLine.get(), count));

  MonthNotes notes;
  notes.text.reserve(paragraphs.text.size() / 2);
  // Ends the day last opened, if there is one. It has to run before another day is pushed, and
  // once more after the loop, or the last day would have no end and no folded text. The newline it
  // adds lies outside the day's folded range and keeps a word from matching across two days.
  const auto closeDay = [&notes] {
    if (notes.days.empty()) return;
    MonthNotes::Day& day = notes.days.back();
    // textEnd comes first: textOf below cuts the note by it.
    day.textEnd = static_cast<std::uint32_t>(notes.text.size());
    day.foldedStart = static_cast<std::uint32_t>(notes.folded.size());
    appendFolded(notes.textOf(day), notes.folded);
    day.foldedEnd = static_cast<std::uint32_t>(notes.folded.size());
    notes.folded.push_back('\n');
  };
  for (std::size_t i = 0; i < count; ++i) {
    const ParagraphPlace& place = places[i];
    if (place.kind == ParagraphPlace::Kind::Heading) continue;
    std::string_view note = texts[i];
    if (place.kind == ParagraphPlace::Kind::DayLine) note.remove_prefix(place.noteStart);
    // Tested after the day line's own text is cut off, so a day with nothing typed gets no entry
    // in `days`.
    if (!holdsText(note)) continue;
    // Paragraphs of the same day that follow each other share one entry: "a" then "b" give "a\nb".
    // A change of day closes the entry before any text of the new one is added.
    if (notes.days.empty() || notes.days.back().day != place.day) {
      closeDay();
      notes.days.push_back({place.day, static_cast<std::uint32_t>(notes.text.size())});
    } else {
      notes.text.push_back('\n');
    }
    notes.text.append(note);
  }
  closeDay();
  return notes;
}

namespace {

QString tooLong() {
  return QStringLiteral("il dépasse %1 caractères").arg(frenchNumber(kMaxMonthFileCharacters));
}

// The reason a load gives, or nothing when the data was read.
std::optional<QString> readFile(const QString& path, QByteArray& buffer) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, which the
  // type test below then refuses. Size and type are asked of the open descriptor, so they belong
  // to the very file that is read.
  const fs::Descriptor file(
      ::open(fs::native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return fs::reason(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return fs::reason(errno);
  if (S_ISDIR(info.st_mode)) return QStringLiteral("c'est un dossier");
  if (!S_ISREG(info.st_mode)) return QStringLiteral("ce n'est pas un fichier ordinaire");
  const QString tooBig = QStringLiteral("il dépasse %1 Mo").arg(kMaxMonthFileBytes / (1024 * 1024));
  if (info.st_size > kMaxMonthFileBytes) return tooBig;
  // Never more than the limit, whatever the file became since it was measured.
  buffer.resize(static_cast<qsizetype>(info.st_size) + 1);
  qsizetype filled = 0;
  // The buffer starts one byte longer than the measured size, so an unchanged file reaches its end
  // without growing it.
  while (filled < buffer.size()) {
    const ssize_t count = ::read(file.get(), buffer.data() + filled,
                                 static_cast<std::size_t>(buffer.size() - filled));
    // A signal interrupted the read before any byte came: try again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return fs::reason(errno);
    if (count == 0) break;
    filled += count;
    // A full buffer means the file grew since it was measured. Its size doubles, 11 bytes to 22
    // for instance, but stops at one byte over the limit: filling that last byte is what proves
    // the file too big.
    if (filled == buffer.size() && filled <= kMaxMonthFileBytes) {
      buffer.resize(std::min<qsizetype>(buffer.size() * 2, kMaxMonthFileBytes + 1));
    }
  }
  // Cuts off the unused tail, which also covers a file that shrank meanwhile.
  buffer.resize(filled);
  if (filled > kMaxMonthFileBytes) return tooBig;
  return std::nullopt;
}

}  // namespace

// RTF is tried first, and plain text only when the reader says the data is not RTF. Whichever step
// fails leaves a short reason, which the end wraps in one sentence with the path.
std::optional<QString> readMonthParagraphs(const QString& path, QByteArray& buffer,
                                           rtf::ParagraphTexts& out) {
  std::optional<QString> reason = readFile(path, buffer);
  if (!reason) {
    switch (rtf::readParagraphTexts(buffer, out, kMaxMonthFileCharacters)) {
      case rtf::ReadResult::Read:
        break;
      case rtf::ReadResult::TooLong:
        reason = tooLong();
        break;
      case rtf::ReadResult::NotRtf: {
        if (buffer.contains('\0')) {
          reason = QStringLiteral("il contient un octet nul : ce n'est ni du RTF ni du texte");
          break;
        }
        const QString text = rtf::decodePlainText(buffer);
        // This size is in UTF-16 units, not in bytes of the file.
        if (text.size() > kMaxMonthFileCharacters) {
          reason = tooLong();
          break;
        }
        // The RTF reader was handed `out` too, so whatever it left goes before the lines are
        // added.
        out.clear();
        for (const QStringView line : QStringView(text).split(u'\n')) {
          // Starts and lengths are in UTF-8 bytes, and the newline itself is not stored: "é\nab"
          // gives the ranges (0, 2) and (2, 2).
          const std::size_t start = out.text.size();
          out.text += line.toUtf8().toStdString();
          out.paragraphs.push_back({start, out.text.size() - start, false});
        }
        break;
      }
    }
  }
  if (!reason) return std::nullopt;
  return QStringLiteral("Impossible de lire le fichier %1 : %2.")
      .arg(QDir::toNativeSeparators(path), *reason);
}

namespace {

constexpr std::size_t kBefore = 30;  // characters shown before the match, about
constexpr std::size_t kAfter = 70;   // and from it on

// In UTF-8 every byte of a character after its first has the form 10xxxxxx.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `count` characters back from `at`, or the start.
std::size_t charactersBack(std::string_view text, std::size_t at, std::size_t count) {
  // Each turn goes back to a character's first byte, so a cut never splits one: from the end of
  // "aé", offset 3, one character back is offset 1.
  while (at > 0 && count > 0) {
    --at;
    while (at > 0 && isContinuation(text[at])) --at;
    --count;
  }
  return at;
}

std::size_t charactersOn(std::string_view text, std::size_t at, std::size_t count) {
  while (at < text.size() && count > 0) {
    ++at;
    while (at < text.size() && isContinuation(text[at])) ++at;
    --count;
  }
  return at;
}

bool isSpace(char c) { return c == ' ' || c == '\n'; }

}  // namespace

QString excerptAround(std::string_view dayText, std::size_t at) {
  // Keeps the scans and substr calls below within the text; an offset past the end reads as the
  // end.
  at = std::min(at, dayText.size());
  std::size_t start = charactersBack(dayText, at, kBefore);
  std::size_t end = charactersOn(dayText, at, kAfter);
  // Whole words: a cut moves to the space nearest inside.
  if (start > 0) {
    // Looks only before `at`, so the match itself is never cut. With start 40 and the first space
    // 3 bytes on, the excerpt starts at 44. Without a space the cut stays inside the word.
    const std::size_t space = dayText.substr(start, at - start).find_first_of(" \n");
    if (space != std::string_view::npos) start += space + 1;
  }
  if (end < dayText.size()) {
    const std::size_t space = dayText.substr(at, end - at).find_last_of(" \n");
    // A space right at `at` does not count, since cutting there would leave nothing from the match
    // on.
    if (space != std::string_view::npos && space > 0) end = at + space;
  }
  while (start < end && isSpace(dayText[start])) ++start;
  while (end > start && isSpace(dayText[end - 1])) --end;
  QString excerpt = QString::fromUtf8(dayText.data() + start, static_cast<qsizetype>(end - start));
  // Paragraphs of one day read as one line.
  excerpt.replace(QLatin1Char('\n'), QLatin1Char(' '));
  excerpt = excerpt.simplified();
  if (start > 0) excerpt.prepend(QStringLiteral("… "));
  if (end < dayText.size()) excerpt.append(QStringLiteral(" …"));
  return excerpt;
}

namespace {

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString dayInFull(DaySerial day) {
  const Date date = decodeDate(day);
  // Trimmed and lowered because the name is the one the sheets use, while here it stands inside a
  // line of text.
  const QString weekday = fromUtf8(sheetWeekdayName(weekdayNumber(day))).trimmed().toLower();
  const QString number = date.day == 1 ? QStringLiteral("1er") : QString::number(date.day);
  return weekday + QLatin1Char(' ') + number + QLatin1Char(' ') +
         monthInFull(date.month, date.year);
}

QString monthInFull(int month, int year) {
  return fromUtf8(frenchMonthName(static_cast<unsigned>(month))).toLower() + QLatin1Char(' ') +
         QString::number(year);
}

}  // namespace dodurada::search
