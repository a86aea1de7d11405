#pragma once
// Two sheets of one month joined into one: each day keeps the notes of both
// sides, so that notes typed on two computers, or in two copies of the
// program, are never retyped. The kept side (the file on the disk, as a rule)
// gives the sheet's own lines and comes first in each day; what the other side
// adds follows it, formatting, pictures, tables and lists with it.
//
// A note of the other side is one paragraph, one table, or the text typed on
// the day's own line. It adds nothing when its text, trimmed, stands as whole
// words in the kept side's notes of that day (pictures compared by their
// data): joining a sheet with itself changes nothing, and joining the result
// with the same other side again adds nothing more.

#include <QDate>
#include <string>

#include "core/sheet_form.hpp"

class QTextDocument;

namespace dodurada {

// Adds to `kept` the notes of `other` it lacks, both read as the sheet of the
// 31 days from `firstDay` (read in the user's `form`). Notes
// above the first day line join the top of `kept`; the notes of a day whose
// line `kept` lacks come with the other side's day line, where that day falls.
// One edit of `kept`, none when nothing is added. Returns how many notes were
// added.
int joinSheets(QTextDocument& kept, const QTextDocument& other, QDate firstDay,
               const SheetForm& form);

// How many notes joinSheets would add to `kept`, which is left alone.
int notesToJoin(const QTextDocument& kept, const QTextDocument& other, QDate firstDay,
                const SheetForm& form);

}  // namespace dodurada
