#pragma once
// The sheet as the view holds it, read as a search reads a month file: its
// paragraphs for a search of the notes on screen, and where a day's note
// holds a word, found again by its text.

#include <QString>
#include <string_view>

#include "core/date.hpp"
#include "core/sheet_form.hpp"
#include "rtf/TextOnlyReader.hpp"

class QTextDocument;

namespace dodurada::search {

// The document's paragraphs (table cells marked), pictures left out and line
// breaks and tabs as spaces, as the month file reader gives them.
rtf::ParagraphTexts paragraphsOf(const QTextDocument& document);

// Where the words of `query` stand in the document, in the first paragraph
// of the notes of `day` (kSheetTop or 0 … 30 from `firstDay`) that holds one:
// from the start of the first word found to the end of the last, each word
// at its first place there. `start` is -1 when no paragraph holds one.
struct NoteMatch {
  int start = -1;
  int end = -1;
};
NoteMatch noteMatch(const QTextDocument& document, DaySerial firstDay, const SheetForm& form,
                    int day, const QString& query);

}  // namespace dodurada::search
