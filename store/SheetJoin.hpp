#pragma once
// Two sheets of one month joined by what changed since the version both came
// from (the base): the kept side (the file on the disk, as a rule) gives the
// sheet's own lines; in each day, a note changed on one side only takes that
// change (an edit, a deletion, an addition), the same change on both sides is
// made once, and different changes to one note keep both texts, the kept
// side's first and the other's marked. Formatting, pictures, tables and lists
// go with their note.
//
// A note is one paragraph, one table, or the text typed on the day's own
// line. Two notes are the same note only when their text and formatting are
// the same (a table by its cells, a picture by its data): "Lait" is not
// "Lait de coco". Without a base, every note of both sides is kept, a note
// the same on both once.

#include <QDate>
#include <QString>
#include <string>

#include <utility>
#include <vector>
#include "core/sheet_form.hpp"

class QTextDocument;

namespace dodurada {

// A note of a sheet: the `index`th note of day `day` (kSheetTop above the
// first day line), the text typed on the day's line being note 0.
struct NoteRef {
  int day = -1;
  int index = 0;
  friend bool operator==(const NoteRef&, const NoteRef&) = default;
};

// Whose changes a join's summary counts: those the user had not seen.
enum class ChangesOf { Kept, Other };

// What a join did.
struct SheetJoinSummary {
  int added = 0;    // of the side counted
  int changed = 0;  // of the side counted
  int removed = 0;  // of the side counted
  // Notes of the other side kept beside the kept side's different change.
  int conflicts = 0;
  bool withoutBase = false;
  // The other side's conflicting notes, where the join put them.
  std::vector<NoteRef> marked;
  // The kept side's notes they conflict with, where the join put them.
  std::vector<NoteRef> keptMarked;
  // Whether the kept side was changed.
  bool keptChanged = false;
};

// Joins `other` into `kept` by their changes from `base` (none: no common
// version), all three read as the sheet of the 31 days from `firstDay`
// (read in the user's `form`). One edit of `kept`, none when
// the join changes nothing there.
SheetJoinSummary joinSheets(QTextDocument& kept, const QTextDocument* base,
                            const QTextDocument& other, QDate firstDay, const SheetForm& form,
                            ChangesOf counted);

// What joinSheets would do, `kept` left alone.
SheetJoinSummary planSheetJoin(const QTextDocument& kept, const QTextDocument* base,
                               const QTextDocument& other, QDate firstDay, const SheetForm& form,
                               ChangesOf counted);

// How many notes of `other` a join without a base would add to `kept`, which
// is left alone: none when `kept` holds every note of `other`.
int notesToJoin(const QTextDocument& kept, const QTextDocument& other, QDate firstDay,
                const SheetForm& form);

// The summary's French sentences: "Réunies : 2 notes ajoutées, 1 modifiée,
// 1 supprimée.", then what was kept twice, or that no common version was found.
QString joinSummaryText(const SheetJoinSummary& summary);

// One note's identity, the one the join, the days two sheets share and the
// conflict copies compare: its text and the formats that show in it, read as
// they show (a note typed and the same note read back from its file are the
// same note), a picture by its data, a table by its cells. The note is
// [start, end) of `document`: the text typed on a day's line after the day's
// own text (`onDayLine`), a paragraph, or a table (from the position before
// its first cell to the one after its last). Empty when it holds nothing but
// white space.
QByteArray noteIdentity(const QTextDocument& document, int start, int end, bool onDayLine);

// Where the notes `refs` stand in `document`: [start, end) each, in order;
// a note no longer there is left out.
std::vector<std::pair<int, int>> noteRanges(const QTextDocument& document, QDate firstDay,
                                            const SheetForm& form,
                                            const std::vector<NoteRef>& refs);

}  // namespace dodurada
