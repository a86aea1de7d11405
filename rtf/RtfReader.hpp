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
#include <limits>

class QTextDocument;

namespace dodurada::rtf {

// True when the data starts with "{\rtf", after an optional UTF-8 byte order
// mark and white space.
bool looksLikeRtf(QByteArrayView data);

enum class ReadResult { Read, NotRtf, TooLong };

// What a read may make. Each limit bounds the time that placing and laying
// out the document takes.
struct ReadLimits {
  // Paragraph ends and pictures count as one character each.
  qsizetype characters = std::numeric_limits<qsizetype>::max();
  // In the text and in table cells.
  qsizetype paragraphs = std::numeric_limits<qsizetype>::max();
  // Paragraphs that belong to a list, all lists together: Qt goes through a
  // list's items each time one joins it.
  qsizetype listParagraphs = std::numeric_limits<qsizetype>::max();
  // Paragraphs in tables: every cell holds one at least, and a row is as wide
  // as its table's widest.
  qsizetype tableParagraphs = std::numeric_limits<qsizetype>::max();
  qsizetype pictures = std::numeric_limits<qsizetype>::max();
};

// Replaces `out`'s content with the RTF document. NotRtf leaves `out`
// untouched. Reading stops once the text passes `limits.characters`: TooLong,
// with `out` holding part of the file. Reading also stops as soon as another
// limit is passed, before the rest is placed: Read, with `out` holding the
// part read, which passes that limit by one.
ReadResult readRtf(QByteArrayView data, QTextDocument& out, const ReadLimits& limits);
// The same with a limit on characters only.
ReadResult readRtf(QByteArrayView data, QTextDocument& out, qsizetype maxCharacters);

// The same without a limit; false (out untouched) when the data is not RTF.
bool readRtf(QByteArrayView data, QTextDocument& out);

}  // namespace dodurada::rtf
