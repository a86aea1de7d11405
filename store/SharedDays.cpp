#include "store/SharedDays.hpp"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/day_lines.hpp"
#include "rtf/PictureResources.hpp"
#include "rtf/TextOnlyReader.hpp"
#include "store/DocumentBlocks.hpp"
#include "store/MonthFileLimits.hpp"
#include "store/MonthFileLock.hpp"
#include "store/MonthFolders.hpp"
#include "store/SheetJoin.hpp"
#include "store/SheetNotes.hpp"
#include "store/ThreeWayMerge.hpp"

namespace dodurada {

namespace {

DaySerial serialOf(QDate date) {
  return encodeDate(static_cast<unsigned>(date.year()), static_cast<unsigned>(date.month()),
                    static_cast<unsigned>(date.day()));
}

// Copies [start, end) of `from` at the cursor, its pictures with it.
void copyRange(const QTextDocument& from, int start, int end, QTextCursor& cursor) {
  if (start >= end) return;
  QTextCursor selection(from.begin());
  selection.setPosition(start);
  selection.setPosition(end, QTextCursor::KeepAnchor);
  const int at = cursor.position();
  cursor.insertFragment(selection.selection());
  rtf::adoptPictures(from, *cursor.document(), at, cursor.position());
}

// One day's notes are handled as a document of their own: its first
// paragraph is the text typed on the day's line, then come the paragraphs
// and tables below that line.
bool dayNotesOf(const QTextDocument& sheet, const SheetNotes& notes, int day, QTextDocument& out) {
  QTextCursor cursor(&out);
  bool found = false;
  for (const NotePiece& piece : notes.pieces) {
    if (piece.day != day) continue;
    // A doubled day line: what follows the second one comes as paragraphs.
    if (found) cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
    found = true;
    copyRange(sheet, piece.start, piece.end, cursor);
  }
  return found;
}

// One note of a day's document: the text on the day's line, a paragraph or
// a table.
struct Note {
  int start = 0;
  int end = 0;
  bool onLine = false;
  bool frame = false;
  // Its text and formatting; empty when it holds nothing but white space.
  QByteArray key;
};

// Where a paragraph note starts with the break before it, so that its own
// paragraph and list formats come with it: not after a table, whose end
// would come too.
int withBreakBefore(const QTextDocument& day, const Note& note) {
  if (note.onLine || note.frame) return note.start;
  const QTextBlock before = day.findBlock(note.start).previous();
  return topFrameOf(day, before) == nullptr ? note.start - 1 : note.start;
}

std::vector<Note> notesOf(const QTextDocument& day) {
  std::vector<Note> notes;
  QTextBlock block = day.begin();
  notes.push_back({block.position(), blockEnd(block), true, false, {}});
  block = block.next();
  while (block.isValid()) {
    if (const QTextFrame* frame = topFrameOf(day, block)) {
      notes.push_back({frame->firstPosition() - 1, frame->lastPosition() + 1, false, true, {}});
      block = day.findBlock(frame->lastPosition() + 1);
      if (block.isValid() && block.position() <= frame->lastPosition()) block = block.next();
      continue;
    }
    notes.push_back({block.position(), blockEnd(block), false, false, {}});
    block = block.next();
  }
  for (Note& note : notes) note.key = noteIdentity(day, note.start, note.end, note.onLine);
  return notes;
}

QByteArrayList keysOf(const QTextDocument& day) {
  QByteArrayList keys;
  for (const Note& note : notesOf(day)) {
    if (!note.key.isEmpty()) keys << note.key;
  }
  return keys;
}

// Appends one note of `from` to the day's document `out`.
void appendNote(QTextDocument& out, const QTextDocument& from, const Note& note) {
  QTextCursor cursor(&out);
  cursor.movePosition(QTextCursor::End);
  const bool empty = out.characterCount() <= 1;
  if (note.onLine) {
    // On the day's line when that is free, else a paragraph of its own.
    if (!empty) cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
    copyRange(from, note.start, note.end, cursor);
  } else {
    const int start = withBreakBefore(from, note);
    if (start == note.start) cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
    copyRange(from, start, note.end, cursor);
  }
}

// Into the empty `out`: one day's notes `kept` and `other` (days' documents)
// joined by what each changed since the day held the notes `base` (their
// keys; none known: what both hold is kept once), as every join joins a
// day: a note deleted on one side stays deleted, a note held several times
// is kept as many times as the changes say, `kept`'s order first.
void joinDay(QTextDocument& out, const QByteArrayList* base, const QTextDocument& kept,
             const QTextDocument& other) {
  const auto notable = [](const QTextDocument& day, std::vector<std::string>& keys) {
    std::vector<Note> notes;
    for (Note& note : notesOf(day)) {
      if (note.key.isEmpty()) continue;
      keys.push_back(note.key.toStdString());
      notes.push_back(std::move(note));
    }
    return notes;
  };
  std::vector<std::string> keptKeys;
  std::vector<std::string> otherKeys;
  const std::vector<Note> keptNotes = notable(kept, keptKeys);
  const std::vector<Note> otherNotes = notable(other, otherKeys);
  std::vector<std::string> baseKeys;
  if (base != nullptr) {
    for (const QByteArray& key : *base) baseKeys.push_back(key.toStdString());
  } else {
    // No base: a note both hold is no change of either.
    std::map<std::string, int> inOther;
    for (const std::string& key : otherKeys) ++inOther[key];
    for (const std::string& key : keptKeys) {
      if (inOther[key]-- > 0) baseKeys.push_back(key);
    }
  }
  const auto any = [](const std::string&) { return true; };
  for (const MergedElement& element : joinSequences(baseKeys, keptKeys, otherKeys, any)) {
    if (element.fromOurs) {
      appendNote(out, kept, keptNotes[element.index]);
    } else {
      appendNote(out, other, otherNotes[element.index]);
    }
  }
}

// Replaces the notes of `day` in the sheet by the day's document `notes`:
// false when the sheet has no line for that day.
bool replaceDay(QTextDocument& sheet, QDate firstDay, const SheetForm& form, int day,
                const QTextDocument& notes) {
  const SheetNotes read = readSheetNotes(sheet, firstDay, form);
  std::vector<NotePiece> pieces;
  for (const NotePiece& piece : read.pieces) {
    if (piece.day == day) pieces.push_back(piece);
  }
  if (pieces.empty()) return false;
  QTextCursor edit(&sheet);
  edit.beginEditBlock();
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    QTextCursor remove(&sheet);
    remove.setPosition(piece->start);
    remove.setPosition(piece->end, QTextCursor::KeepAnchor);
    remove.removeSelectedText();
  }
  QTextCursor at(&sheet);
  at.setPosition(pieces.front().start);
  copyRange(notes, 0, notes.characterCount() - 1, at);
  edit.endEditBlock();
  return true;
}

// Whether the month file at `path`, read as the sheet starting on `firstDay`,
// may hold notes on its days [from, from + count): its text alone is read,
// a tenth of the cost of a load, so that a month drawn pays a neighbour's
// load only when the days it shares hold notes. True when the text alone
// cannot tell (pictures, a file that is not RTF, one a load would refuse).
bool mayHoldNotesOn(const QString& path, QDate firstDay, const SheetForm& form, int from,
                    int count) {
  QFile file(path);
  if (!QFileInfo(path).isFile()) return QFileInfo::exists(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMonthFileBytes) return true;
  const QByteArray data = file.readAll();
  if (data.contains("\\pict")) return true;
  rtf::ParagraphTexts paragraphs;
  if (rtf::readParagraphTexts(data, paragraphs, kMaxMonthFileCharacters) != rtf::ReadResult::Read) {
    return true;
  }
  const std::size_t size = paragraphs.paragraphs.size();
  std::vector<std::string_view> texts(size);
  const auto mayBeDayLine = std::make_unique<bool[]>(size);
  for (std::size_t i = 0; i < size; ++i) {
    texts[i] = paragraphs.paragraph(i);
    mayBeDayLine[i] = !paragraphs.paragraphs[i].inTable;
  }
  const std::vector<ParagraphPlace> places = placeParagraphs(
      texts, serialOf(firstDay), form, std::span<const bool>(mayBeDayLine.get(), size));
  for (std::size_t i = 0; i < size; ++i) {
    const ParagraphPlace& place = places[i];
    if (place.day < from || place.day >= from + count) continue;
    if (place.kind == ParagraphPlace::Kind::Heading) continue;
    const std::string_view note =
        place.kind == ParagraphPlace::Kind::DayLine ? texts[i].substr(place.noteStart) : texts[i];
    if (paragraphs.paragraphs[i].inTable || holdsText(note)) return true;
  }
  return false;
}

// A neighbour's month file: where a load reads it and where a save writes it.
struct Neighbour {
  QDate firstDay;
  QString name;
  QString read;  // the file a load takes
  QString home;  // the folder a save writes to, ends in "/"

  Neighbour(const MonthFolders& folders, QDate first)
      : firstDay(first),
        name(monthFileName(first.month(), first.year())),
        read(monthFileToLoad(folders, name)),
        home(monthFileHome(folders, name)) {}
  QString path() const { return monthFileIdentity(home + name); }
};

// Reads a neighbour's file into `file`; throws the load's reason when refused.
MonthFileLoad readNeighbour(const Neighbour& neighbour, QTextDocument& file) {
  const MonthFileLoad load = loadMonthFile(neighbour.read, file);
  if (load.outcome == MonthFileLoad::Outcome::Refused) {
    throw std::runtime_error(load.message.toStdString());
  }
  return load;
}

// Writes a neighbour's file read under the lock, as every save does.
MonthFileSave writeNeighbour(const QTextDocument& file, const Neighbour& neighbour,
                             const MonthFileLoad& load) {
  MonthFileSave save = saveMonthFile(file, neighbour.path(), load.origin, SaveGuard::OriginOnly);
  if (save.outcome == MonthFileSave::Outcome::NotShown) {
    throw std::runtime_error(
        QStringLiteral("Impossible d'enregistrer le fichier %1 : il a été modifié pendant "
                       "l'enregistrement.")
            .arg(neighbour.name)
            .toStdString());
  }
  return save;
}

// The sheet's undo history ends, and its modified state stays, while the
// neighbours' notes are put on it: they are what the disk holds.
class QuietEdit {
 public:
  explicit QuietEdit(QTextDocument& sheet)
      : sheet_(sheet), undo_(sheet.isUndoRedoEnabled()), modified_(sheet.isModified()) {
    sheet_.setUndoRedoEnabled(false);
  }
  ~QuietEdit() {
    sheet_.setUndoRedoEnabled(undo_);
    sheet_.setModified(modified_);
  }
  QuietEdit(const QuietEdit&) = delete;
  QuietEdit& operator=(const QuietEdit&) = delete;

 private:
  QTextDocument& sheet_;
  bool undo_;
  bool modified_;
};

// Into the empty `out`: a copy of the sheet `from` of the month starting on
// `firstDay`, each of its first days that `days` gives (0: the 1st) holding
// those notes instead of its own; a day `days` leaves out, none (a null or
// missing entry) keeps its own.
void copyWithDays(QTextDocument& out, const QTextDocument& from, QDate firstDay,
                  const SheetForm& form, const std::vector<std::unique_ptr<QTextDocument>>& days) {
  rtf::copyPictures(from, out);
  QTextCursor(&out).insertFragment(QTextDocumentFragment(&from));
  for (std::size_t day = 0; day < days.size(); ++day) {
    if (days[day]) replaceDay(out, firstDay, form, static_cast<int>(day), *days[day]);
  }
}

}  // namespace

int daysOfNextMonth(QDate firstDay) {
  return kSheetDays - QDate(firstDay.year(), firstDay.month(), 1).daysInMonth();
}

SharedDays showSharedDays(QTextDocument& sheet, QDate firstDay, const MonthFolders& folders,
                          const SheetForm& form, const SharedDays* stillShown) {
  SharedDays shared;
  std::unique_ptr<QuietEdit> quiet;
  // Puts `notes` on the sheet's day unless it shows them already.
  const auto show = [&](int day, const QTextDocument& notes, const QTextDocument& before) {
    if (keysOf(notes) == keysOf(before)) return;
    if (!quiet) quiet = std::make_unique<QuietEdit>(sheet);
    replaceDay(sheet, firstDay, form, day, notes);
  };

  const int next = daysOfNextMonth(firstDay);
  shared.nextNotes.resize(static_cast<std::size_t>(next));
  // Notes the sheet still shows from the file are looked at even when it
  // holds none now: deleted there, they go here too.
  const bool showsNotes =
      stillShown != nullptr &&
      std::ranges::any_of(stillShown->nextNotes,
                          [](const QByteArrayList& keys) { return !keys.isEmpty(); });
  if (next > 0 && !showsNotes) {
    const Neighbour neighbour(folders, firstDay.addMonths(1));
    if (!mayHoldNotesOn(neighbour.read, neighbour.firstDay, form, 0, next)) {
      // No notes there: the file as it is is the base, nothing to show.
      const MonthFileOrigin now = monthFileAsItIs(neighbour.read);
      if (!now.fingerprint.isEmpty()) shared.next = now;
    }
  }
  if (next > 0 && !shared.next.isSet()) {
    const Neighbour neighbour(folders, firstDay.addMonths(1));
    QTextDocument file;
    shapeScratch(sheet, file);
    const MonthFileLoad load = loadMonthFile(neighbour.read, file);
    if (load) {
      shared.next = load.origin;
      // The base of each day: what the sheet took from that file, when it
      // shows it still.
      const bool sameFile = stillShown != nullptr && stillShown->next.path == load.origin.path &&
                            stillShown->nextNotes.size() == static_cast<std::size_t>(next);
      const SheetNotes fileNotes = readSheetNotes(file, neighbour.firstDay, form);
      for (int day = 0; day < next; ++day) {
        QTextDocument theirs;
        if (!dayNotesOf(file, fileNotes, day, theirs)) continue;
        shared.nextNotes[static_cast<std::size_t>(day)] = keysOf(theirs);
        const int onSheet = firstDay.daysInMonth() + day;
        QTextDocument ours;
        if (!dayNotesOf(sheet, readSheetNotes(sheet, firstDay, form), onSheet, ours)) continue;
        // The day's own month first, then what an older file kept here.
        QTextDocument joined;
        joinDay(joined, sameFile ? &stillShown->nextNotes[static_cast<std::size_t>(day)] : nullptr,
                theirs, ours);
        show(onSheet, joined, ours);
      }
    }
  }

  const QDate previousFirst = firstDay.addMonths(-1);
  const int previous = daysOfNextMonth(previousFirst);
  shared.previousNotes.resize(static_cast<std::size_t>(previous));
  if (previous > 0 && mayHoldNotesOn(Neighbour(folders, previousFirst).read, previousFirst, form,
                                     previousFirst.daysInMonth(), previous)) {
    const Neighbour neighbour(folders, previousFirst);
    QTextDocument file;
    shapeScratch(sheet, file);
    const MonthFileLoad load = loadMonthFile(neighbour.read, file);
    if (load) {
      shared.previous = load.origin;
      const SheetNotes fileNotes = readSheetNotes(file, previousFirst, form);
      for (int day = 0; day < previous; ++day) {
        QTextDocument theirs;
        if (!dayNotesOf(file, fileNotes, previousFirst.daysInMonth() + day, theirs)) continue;
        const QByteArrayList keys = keysOf(theirs);
        if (keys.isEmpty()) continue;
        QTextDocument ours;
        if (!dayNotesOf(sheet, readSheetNotes(sheet, firstDay, form), day, ours)) continue;
        shared.previousNotes[static_cast<std::size_t>(day)] = keys;
        QTextDocument joined;
        joinDay(joined, nullptr, ours, theirs);
        show(day, joined, ours);
      }
    }
  }
  return shared;
}

NextMonthSave saveNextMonthDays(const QTextDocument& sheet, QDate firstDay,
                                const MonthFolders& folders, const SheetForm& form,
                                SharedDays& shared, const FreshSheet& fresh) {
  const int count = daysOfNextMonth(firstDay);
  NextMonthSave result;
  result.placed.assign(static_cast<std::size_t>(count), false);
  if (count == 0) return result;
  const int ownDays = firstDay.daysInMonth();

  // The sheet's notes of each shared day; a day whose line it lacks is not
  // its to write.
  const SheetNotes sheetNotes = readSheetNotes(sheet, firstDay, form);
  std::vector<std::unique_ptr<QTextDocument>> shown(static_cast<std::size_t>(count));
  bool anyNotes = false;
  for (int day = 0; day < count; ++day) {
    auto notes = std::make_unique<QTextDocument>();
    notes->setUndoRedoEnabled(false);
    if (!dayNotesOf(sheet, sheetNotes, ownDays + day, *notes)) continue;
    anyNotes = anyNotes || !keysOf(*notes).isEmpty();
    shown[static_cast<std::size_t>(day)] = std::move(notes);
  }

  const Neighbour neighbour(folders, firstDay.addMonths(1));
  const QFileInfo onDisk(neighbour.read);
  if (!anyNotes && !onDisk.exists() && !onDisk.isSymLink()) return result;
  if (neighbour.home == folders.data) QDir().mkpath(neighbour.home);
  // From the read to the write, no other copy saves in that folder.
  const MonthFileLock lock(QFileInfo(neighbour.path()).absolutePath(), neighbour.name);
  QTextDocument file;
  shapeScratch(sheet, file);
  const MonthFileLoad load = readNeighbour(neighbour, file);
  if (!load) {
    // No file to keep them: one is made only for notes.
    if (!anyNotes) return result;
    fresh(file, neighbour.firstDay);
  }
  const bool unchanged = load ? load.origin == shared.next : !shared.next.isSet();
  if (shared.nextNotes.size() != static_cast<std::size_t>(count)) {
    shared.nextNotes.resize(static_cast<std::size_t>(count));
  }

  bool edited = false;
  if (!unchanged) {
    // Changed elsewhere since the sheet read it: joined by what each side
    // changed since then, as every join; a file the sheet never read held
    // no notes on those days for it.
    QTextDocument fromSheet;
    copyWithDays(fromSheet, file, neighbour.firstDay, form, shown);
    QTextDocument base;
    shapeScratch(sheet, base);
    if (!shared.next.isSet() || shared.next.bytes.isEmpty() ||
        decodeInto(shared.next.bytes, base).has_value()) {
      std::vector<std::unique_ptr<QTextDocument>> none(shown.size());
      for (std::size_t day = 0; day < shown.size(); ++day) {
        if (shown[day]) none[day] = std::make_unique<QTextDocument>();
      }
      base.clear();
      copyWithDays(base, file, neighbour.firstDay, form, none);
    }
    result.joined = joinSheets(file, &base, fromSheet, neighbour.firstDay, form, ChangesOf::Kept);
    for (NoteRef& ref : result.joined.marked) ref.day += ownDays;
    edited = result.joined.keptChanged;
  }

  std::vector<QByteArrayList> written = shared.nextNotes;
  for (int day = 0; day < count; ++day) {
    const auto index = static_cast<std::size_t>(day);
    if (!shown[index]) continue;
    // A file without that day's line keeps the notes in the sheet's own file.
    QTextDocument current;
    current.setUndoRedoEnabled(false);
    if (!dayNotesOf(file, readSheetNotes(file, neighbour.firstDay, form), day, current)) {
      continue;
    }
    if (unchanged && keysOf(current) != keysOf(*shown[index])) {
      replaceDay(file, neighbour.firstDay, form, day, *shown[index]);
      edited = true;
    }
    written[index] = unchanged ? keysOf(*shown[index]) : keysOf(current);
    if (written[index] != keysOf(*shown[index])) result.sheetBehind = true;
    result.placed[index] = true;
  }
  if (std::ranges::none_of(result.placed, [](bool placed) { return placed; })) return result;
  // A file that already holds these notes is left as it is, whoever wrote it.
  if (edited) {
    const MonthFileSave save = writeNeighbour(file, neighbour, load);
    shared.next = save.written;
    result.warning = save.warning;
  } else {
    shared.next = load.origin;
  }
  shared.nextNotes = std::move(written);
  return result;
}

void withoutNextMonthDays(QTextDocument& out, const QTextDocument& sheet, QDate firstDay,
                          const SheetForm& form, const std::vector<bool>& placed) {
  shapeScratch(sheet, out);
  rtf::copyPictures(sheet, out);
  QTextCursor(&out).insertFragment(QTextDocumentFragment(&sheet));
  const QTextDocument empty;
  for (std::size_t day = 0; day < placed.size(); ++day) {
    if (placed[day]) {
      replaceDay(out, firstDay, form, firstDay.daysInMonth() + static_cast<int>(day), empty);
    }
  }
}

void clearPreviousMonthDays(QDate firstDay, const MonthFolders& folders, const SheetForm& form,
                            SharedDays& shared) {
  if (std::ranges::all_of(shared.previousNotes,
                          [](const QByteArrayList& keys) { return keys.isEmpty(); })) {
    return;
  }
  const Neighbour neighbour(folders, firstDay.addMonths(-1));
  const int ownDays = neighbour.firstDay.daysInMonth();
  const MonthFileLock lock(QFileInfo(neighbour.path()).absolutePath(), neighbour.name);
  QTextDocument file;
  file.setUndoRedoEnabled(false);
  const MonthFileLoad load = readNeighbour(neighbour, file);
  bool changed = false;
  for (std::size_t day = 0; load && day < shared.previousNotes.size(); ++day) {
    const QByteArrayList& taken = shared.previousNotes[day];
    if (taken.isEmpty()) continue;
    const int onFile = ownDays + static_cast<int>(day);
    QTextDocument theirs;
    theirs.setUndoRedoEnabled(false);
    if (!dayNotesOf(file, readSheetNotes(file, neighbour.firstDay, form), onFile, theirs)) {
      continue;
    }
    QTextDocument left;
    left.setUndoRedoEnabled(false);
    joinDay(left, &taken, theirs, QTextDocument{});
    if (keysOf(left) == keysOf(theirs)) continue;
    replaceDay(file, neighbour.firstDay, form, onFile, left);
    changed = true;
  }
  if (changed) writeNeighbour(file, neighbour, load);
  shared.previous = {};
  for (QByteArrayList& keys : shared.previousNotes) keys.clear();
}

SharedDaysSave saveWithSharedDays(QTextDocument& sheet, QDate firstDay, const MonthFolders& folders,
                                  const SheetForm& form, SharedDays& shared,
                                  const FreshSheet& fresh,
                                  const std::function<bool(QTextDocument&)>& saveOwn) {
  const SharedDays shown = shared;
  const NextMonthSave next = saveNextMonthDays(sheet, firstDay, folders, form, shared, fresh);
  SharedDaysSave result{false, next.sheetBehind, next.warning, next.joined};
  if (std::ranges::any_of(next.placed, [](bool placed) { return placed; })) {
    QTextDocument own;
    withoutNextMonthDays(own, sheet, firstDay, form, next.placed);
    result.saved = saveOwn(own);
  } else {
    result.saved = saveOwn(sheet);
  }
  // The next month's file holds the join: the sheet shows it, a note
  // deleted there gone here too.
  if (result.saved && next.sheetBehind) showSharedDays(sheet, firstDay, folders, form, &shown);
  if (result.saved) clearPreviousMonthDays(firstDay, folders, form, shared);
  return result;
}

}  // namespace dodurada
