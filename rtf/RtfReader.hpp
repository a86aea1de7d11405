#pragma once
// Reads Rich Text Format into a document: paragraphs with their alignment and
// indents; for every run its font family, size, bold, italic, underline,
// strike-out, raised or lowered position, colour and highlight; lists
// (\listtable, \ls, or the older \pn numbering) as text lists; table rows as
// tables; PNG and JPEG pictures as images, pictures of other kinds as a
// placeholder that keeps their data. Linked pictures are never fetched.
// Headers, style sheets, field instructions and every destination it does not
// know are skipped.
//
// The work is shared out: RtfTokenizer cuts the data into tokens, the table
// readers (fonts, colours, lists) and the picture reader take their
// destinations, and DocumentBuilder puts the paragraphs into the document.
//
// Hostile input is bounded: the group stack lives on the heap and stops
// scoping formatting below 4096 nested groups (deeper groups still show their
// text); tables keep at most 16384 entries, font names at most 256 characters;
// numbers are clamped to 32 bits.

#include <QByteArrayView>
#include <QtGlobal>

class QTextDocument;

namespace dodurada::rtf {

// True when the data starts with "{\rtf", after an optional UTF-8 byte order
// mark and white space.
bool looksLikeRtf(QByteArrayView data);

enum class ReadResult { Read, NotRtf, TooLong };

// Replaces `out`'s content with the RTF document. NotRtf leaves `out`
// untouched. Reading stops once the text passes `maxCharacters` characters
// (paragraph ends count as one): TooLong, with `out` holding part of the file.
ReadResult readRtf(QByteArrayView data, QTextDocument& out, qsizetype maxCharacters);

// The same without a limit; false (out untouched) when the data is not RTF.
bool readRtf(QByteArrayView data, QTextDocument& out);

}  // namespace dodurada::rtf
