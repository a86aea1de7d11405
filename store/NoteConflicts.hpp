#pragma once
// The notes a join kept twice, because both sides changed one note
// differently: both texts stay on the sheet, marked, until the user settles
// them (keeps one, or both, or edits either). The record goes with the sheet
// document (undone and redone with its edits) and with the month file, in a
// destination word processors skip ("{\*\doduradaconflicts …}", right after
// the document's opening and its parents), so the other computer shows the
// marks too. A word processor that saves the file drops it: both texts then
// stay as two notes. A conflict is found on the sheet by its day and its two
// texts; one whose texts are no longer both there is settled.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

#include "core/sheet_form.hpp"

class QTextDocument;

namespace dodurada {

struct SheetJoinSummary;

// One of the two texts of a conflict.
struct ConflictText {
  QString text;       // the note's text, without the white space at its ends
  QString computer;   // who wrote it (thisComputer()); empty: not known
  QDateTime written;  // when that side was written; invalid: not known
  friend bool operator==(const ConflictText&, const ConflictText&) = default;
};

struct NoteConflict {
  int day = -1;         // kSheetTop above the first day line; 0 … 30: first day + day
  ConflictText first;   // the text the day shows first
  ConflictText second;  // the other side's
  friend bool operator==(const NoteConflict&, const NoteConflict&) = default;
};
using NoteConflicts = std::vector<NoteConflict>;

// Who this program runs for, as the record names the writer of a text: the
// computer's name (tests choose another).
QString thisComputer();
void setThisComputer(const QString& name);

// The record the document holds; none for most.
NoteConflicts noteConflicts(const QTextDocument& document);
// Replaces it. When the document keeps an undo history and the record
// changes, the change is a step of it, part of the edit block open if any.
void setNoteConflicts(QTextDocument& document, const NoteConflicts& conflicts);
// The name of the document's dynamic property that holds it: a change of
// the record, undone or not, is a QDynamicPropertyChangeEvent of that name.
inline constexpr char kNoteConflictsProperty[] = "doduradaNoteConflicts";

// `rtf` holding `conflicts` (a record already there replaced; none when the
// list is empty); bytes that do not open as RTF come back as they are.
QByteArray withNoteConflicts(const QByteArray& rtf, const NoteConflicts& conflicts);
// The record `rtf` holds; none when it holds none or a broken one.
NoteConflicts noteConflictsIn(const QByteArray& rtf);

// A conflict of the record found on the sheet: both texts' places, [start,
// end) each.
struct ConflictPlace {
  std::size_t conflict = 0;  // its index in the record
  int day = -1;
  std::pair<int, int> first;
  std::pair<int, int> second;
};
// The record's conflicts whose two texts the sheet of the 31 days from
// `firstDay` (read in `form`) shows on their day, in the document's order.
std::vector<ConflictPlace> conflictPlaces(const QTextDocument& document, QDate firstDay,
                                          const SheetForm& form);
// The record's conflicts still on the sheet, in the record's order.
NoteConflicts liveConflicts(const QTextDocument& document, QDate firstDay, const SheetForm& form);
// Drops from the record the conflicts settled (no longer on the sheet), out
// of the undo history: before a save, which writes the record.
void dropSettledConflicts(QTextDocument& document, QDate firstDay, const SheetForm& form);

// The record of `joined`, the result of a join the summary tells: the
// conflicts the join made (the kept side's text first, written as `keptSide`
// says, the other side's as `otherSide` says; their texts are read from
// `joined`), then those both sides' records held, each once, all those
// still on the sheet.
NoteConflicts joinedConflicts(const QTextDocument& joined, QDate firstDay, const SheetForm& form,
                              const SheetJoinSummary& summary, const NoteConflicts& kept,
                              const NoteConflicts& other, const ConflictText& keptSide,
                              const ConflictText& otherSide);

}  // namespace dodurada
