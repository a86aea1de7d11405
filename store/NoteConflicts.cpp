/*
 * Keeps the list of notes that stand twice on a sheet, as one byte string held in a property of
 * the document and in a skipped group of the RTF file. encode and decode turn that string into a
 * list and back for both homes, so the two forms cannot differ. Nothing stores where a text
 * stands: shownNotes reads the sheet afresh and placeOf matches texts against it, so an edited
 * note stops matching by itself. After a join, joinedConflicts builds the new list;
 * dropSettledConflicts trims it, and must run before the record is written to a file.
 */
#include "store/NoteConflicts.hpp"

#include <QAbstractUndoItem>
#include <QList>
#include <QSysInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>
#include <map>
#include <optional>

#include "rtf/ParentLink.hpp"
#include "store/SheetJoin.hpp"
#include "store/SheetNotes.hpp"

namespace dodurada {

namespace {

// Neither the space after the word nor the closing brace belongs to it: withNoteConflicts adds
// both, and noteConflictsIn counts on this length to find where the words begin.
const QByteArray kGroup = "{\\*\\doduradaconflicts";
// The group stands near the start: after the opening, the parents' group,
// perhaps a recovery's group.
constexpr qsizetype kSearched = 4096;

// Returns a reference to the one stored name, so setThisComputer can assign through it. The system
// is asked once, at the first call.
QString& computerName() {
  static QString name = QSysInfo::machineHostName();
  return name;
}

// Where the group starts and ends: its words are hexadecimal, digits,
// spaces and semicolons, never a brace.
std::pair<qsizetype, qsizetype> groupIn(const QByteArray& rtf) {
  return rtf::programGroupIn(rtf, kGroup, kSearched);
}

// Hexadecimal keeps spaces, semicolons and braces of a note out of the record, where they would
// split words or end the group. The dash for an empty text is no hexadecimal digit, so textOf
// cannot mistake it.
QByteArray hexOf(const QString& text) {
  return text.isEmpty() ? QByteArray("-") : text.toUtf8().toHex();
}

QByteArray timeOf(const QDateTime& time) {
  return time.isValid() ? QByteArray::number(time.toMSecsSinceEpoch()) : QByteArray("-");
}

QString textOf(const QByteArray& word) {
  return word == "-" ? QString() : QString::fromUtf8(QByteArray::fromHex(word));
}

QDateTime timeFrom(const QByteArray& word, bool& ok) {
  if (word == "-") return {};
  const qint64 ms = word.toLongLong(&ok);
  return ok ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime();
}

// The record's words, as the file and the document property hold them.
QByteArray encode(const NoteConflicts& conflicts) {
  // An entry is the day, then text, computer and time of each side. Day 4 with "ab" against "c",
  // nothing else known, gives "4 6162 - - 63 - -".
  QByteArrayList entries;
  for (const NoteConflict& conflict : conflicts) {
    QByteArrayList words{QByteArray::number(conflict.day)};
    for (const ConflictText* side : {&conflict.first, &conflict.second}) {
      words << hexOf(side->text) << hexOf(side->computer) << timeOf(side->written);
    }
    entries << words.join(' ');
  }
  return entries.join(';');
}

NoteConflicts decode(const QByteArray& words) {
  NoteConflicts conflicts;
  // An empty record splits into one empty entry, which has one part instead of seven and is
  // skipped, so the result is an empty list. A bad entry is passed over alone; its neighbours
  // still load.
  for (const QByteArray& entry : words.split(';')) {
    const QList<QByteArray> parts = entry.trimmed().split(' ');
    if (parts.size() != 7) continue;
    bool ok = true;
    NoteConflict conflict;
    conflict.day = parts[0].toInt(&ok);
    if (!ok || conflict.day < kSheetTop || conflict.day >= kSheetDays) continue;
    conflict.first = {textOf(parts[1]), textOf(parts[2]), timeFrom(parts[3], ok)};
    conflict.second = {textOf(parts[4]), textOf(parts[5]), timeFrom(parts[6], ok)};
    // A conflict with an empty text could not be found on the sheet, since shownNotes leaves empty
    // paragraphs out.
    if (!ok || conflict.first.text.isEmpty() || conflict.second.text.isEmpty()) continue;
    conflicts.push_back(std::move(conflict));
  }
  return conflicts;
}

// A change of the record as a step of the document's undo history.
class RecordStep : public QAbstractUndoItem {
 public:
  // Holds the whole record before and after, not the difference, so undo and redo each just set
  // one of them. The reference stays good because the step lives in this document's own undo
  // history.
  RecordStep(QTextDocument& document, QByteArray before, QByteArray after)
      : document_(document), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { document_.setProperty(kNoteConflictsProperty, before_); }
  void redo() override { document_.setProperty(kNoteConflictsProperty, after_); }

 private:
  QTextDocument& document_;
  QByteArray before_;
  QByteArray after_;
};

// One note of a day as the sheet shows it: its place and text.
struct ShownNote {
  int start = 0;
  int end = 0;
  QString text;
};

QString textBetween(const QTextDocument& document, int start, int end) {
  // QTextCursor takes only a non-const document; the cast is sound here because the cursor selects
  // and reads but edits nothing.
  QTextCursor cursor(const_cast<QTextDocument*>(&document));
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  return cursor.selectedText().trimmed();
}

// Each day's notes, paragraph by paragraph (the text on the day's line one
// of them); a table's cells are none.
std::map<int, std::vector<ShownNote>> shownNotes(const QTextDocument& document, QDate firstDay,
                                                 const SheetForm& form) {
  std::map<int, std::vector<ShownNote>> days;
  for (const NotePiece& piece : readSheetNotes(document, firstDay, form).pieces) {
    if (!piece.holdsNotes) continue;
    for (QTextBlock block = document.findBlock(piece.start);
         block.isValid() && block.position() < piece.end; block = block.next()) {
      if (QTextCursor(block).currentTable() != nullptr) continue;
      // A piece may begin or end inside a paragraph, so each range is cut to both. A block's
      // length counts its separator, hence the minus one: a block at 10 with five characters has
      // length 6 and ends at 15.
      const int start = std::max(piece.start, block.position());
      const int end = std::min(piece.end, block.position() + block.length() - 1);
      if (start >= end) continue;
      QString text = textBetween(document, start, end);
      if (!text.isEmpty()) days[piece.day].push_back({start, end, std::move(text)});
    }
  }
  return days;
}

// Where the conflict's two texts stand among its day's notes.
std::optional<std::pair<const ShownNote*, const ShownNote*>> placeOf(
    const NoteConflict& conflict, const std::map<int, std::vector<ShownNote>>& days) {
  const auto day = days.find(conflict.day);
  if (day == days.end()) return std::nullopt;
  const ShownNote* first = nullptr;
  const ShownNote* second = nullptr;
  // One note can serve only one side, so two equal texts need two notes on the day. The order on
  // the sheet is free: the second text may stand above the first. The pointers returned point into
  // `days` and last only as long as it does.
  for (const ShownNote& note : day->second) {
    if (first == nullptr && note.text == conflict.first.text) {
      first = &note;
    } else if (second == nullptr && note.text == conflict.second.text) {
      second = &note;
    }
  }
  if (first == nullptr || second == nullptr) return std::nullopt;
  return std::make_pair(first, second);
}

}  // namespace

QString thisComputer() { return computerName(); }

void setThisComputer(const QString& name) { computerName() = name; }

NoteConflicts noteConflicts(const QTextDocument& document) {
  return decode(document.property(kNoteConflictsProperty).toByteArray());
}

void setNoteConflicts(QTextDocument& document, const NoteConflicts& conflicts) {
  const QByteArray before = document.property(kNoteConflictsProperty).toByteArray();
  const QByteArray after = encode(conflicts);
  if (before == after) return;
  // Set here because appendUndoItem only stores the step and does not run its redo. The document
  // owns the step from then on.
  document.setProperty(kNoteConflictsProperty, after);
  if (document.isUndoRedoEnabled())
    document.appendUndoItem(new RecordStep(document, before, after));
}

QByteArray withNoteConflicts(const QByteArray& rtf, const NoteConflicts& conflicts) {
  QByteArray out = rtf;
  const auto [start, end] = groupIn(out);
  // The old group goes first, so the file never ends up with two; with an empty list this removal
  // is all that happens.
  if (start >= 0) out.remove(start, end - start);
  if (conflicts.empty()) return out;
  return rtf::withGroupAtOpening(out, kGroup + ' ' + encode(conflicts) + '}');
}

NoteConflicts noteConflictsIn(const QByteArray& rtf) {
  const auto [start, end] = groupIn(rtf);
  if (start < 0) return {};
  // The end lies just past the closing brace, so one is taken off to leave it out. The space after
  // the group's word stays in and is trimmed by decode.
  return decode(rtf.mid(start + kGroup.size(), end - 1 - start - kGroup.size()));
}

std::vector<ConflictPlace> conflictPlaces(const QTextDocument& document, QDate firstDay,
                                          const SheetForm& form) {
  const NoteConflicts conflicts = noteConflicts(document);
  std::vector<ConflictPlace> places;
  if (conflicts.empty()) return places;
  const std::map<int, std::vector<ShownNote>> days = shownNotes(document, firstDay, form);
  for (std::size_t i = 0; i < conflicts.size(); ++i) {
    const auto found = placeOf(conflicts[i], days);
    if (!found) continue;
    // The index counts in the full record, not among the places found: if the middle one of three
    // conflicts is settled, the places carry 0 and 2.
    places.push_back({i,
                      conflicts[i].day,
                      {found->first->start, found->first->end},
                      {found->second->start, found->second->end}});
  }
  std::ranges::sort(places, [](const ConflictPlace& a, const ConflictPlace& b) {
    // Either text may stand higher on the sheet, so a conflict counts from the upper one: starts
    // 40 and 12 sort as 12.
    return std::min(a.first.first, a.second.first) < std::min(b.first.first, b.second.first);
  });
  return places;
}

NoteConflicts liveConflicts(const QTextDocument& document, QDate firstDay, const SheetForm& form) {
  const NoteConflicts conflicts = noteConflicts(document);
  if (conflicts.empty()) return {};
  const std::map<int, std::vector<ShownNote>> days = shownNotes(document, firstDay, form);
  NoteConflicts live;
  for (const NoteConflict& conflict : conflicts) {
    if (placeOf(conflict, days)) live.push_back(conflict);
  }
  return live;
}

void dropSettledConflicts(QTextDocument& document, QDate firstDay, const SheetForm& form) {
  const QByteArray live = encode(liveConflicts(document, firstDay, form));
  // A document without the property reads as empty bytes, equal to an empty record, so none is
  // created for it. No undo step is added; undoing an older step can therefore bring a dropped
  // conflict back into the record.
  if (live != document.property(kNoteConflictsProperty).toByteArray()) {
    document.setProperty(kNoteConflictsProperty, live);
  }
}

NoteConflicts joinedConflicts(const QTextDocument& joined, QDate firstDay, const SheetForm& form,
                              const SheetJoinSummary& summary, const NoteConflicts& kept,
                              const NoteConflicts& other, const ConflictText& keptSide,
                              const ConflictText& otherSide) {
  NoteConflicts all;
  const auto add = [&all](const NoteConflict& conflict) {
    // Equal means day, texts, computers and times all agree. Conflicts of this join are added
    // first, so they lead the record.
    if (std::ranges::find(all, conflict) == all.end()) all.push_back(conflict);
  };
  // Each of the other side's texts beside the kept side's text of its day,
  // the first of them when a day holds more than one.
  const std::vector<std::pair<int, int>> others =
      noteRanges(joined, firstDay, form, summary.marked);
  const std::vector<std::pair<int, int>> keeps =
      noteRanges(joined, firstDay, form, summary.keptMarked);
  // Ranges are matched to the summary's marks by index, which holds only while the counts agree;
  // otherwise no new conflicts are made and just the older records are carried over.
  if (others.size() == summary.marked.size() && keeps.size() == summary.keptMarked.size()) {
    std::map<int, std::size_t> ofDay;  // the other side's texts met on each day
    for (std::size_t i = 0; i < others.size(); ++i) {
      const int day = summary.marked[i].day;
      const std::size_t nth = ofDay[day]++;
      const QString otherText = textBetween(joined, others[i].first, others[i].second);
      std::vector<QString> keptTexts;
      for (std::size_t k = 0; k < keeps.size(); ++k) {
        if (summary.keptMarked[k].day == day) {
          keptTexts.push_back(textBetween(joined, keeps[k].first, keeps[k].second));
        }
      }
      // Only the other side's text where the kept side erased its own: it
      // stands alone, nothing to choose between.
      if (keptTexts.empty() || otherText.isEmpty()) continue;
      // The nth text of the other side meets the nth kept one, and any surplus meets the last:
      // three against two pick 0, 1 and 1.
      const std::size_t pick = std::min(nth, keptTexts.size() - 1);
      ConflictText first = keptSide;
      first.text = keptTexts[pick];
      ConflictText second = otherSide;
      second.text = otherText;
      if (first.text.isEmpty()) continue;
      add({day, first, second});
    }
  }
  for (const NoteConflicts* record : {&kept, &other}) {
    for (const NoteConflict& conflict : *record) add(conflict);
  }
  // Those whose texts the joined sheet shows.
  const std::map<int, std::vector<ShownNote>> days = shownNotes(joined, firstDay, form);
  NoteConflicts live;
  for (const NoteConflict& conflict : all) {
    if (placeOf(conflict, days)) live.push_back(conflict);
  }
  return live;
}

}  // namespace dodurada
