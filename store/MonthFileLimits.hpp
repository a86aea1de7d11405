#pragma once
// What a month file may hold. Every limit bounds the time one load takes,
// reading and laying the text out in the view, below a second on a modest
// machine; the sizes were measured with the benchmarks of the RTF reader.
// A save checks the same limits as a load, so that the program never writes a
// month file it would refuse to read.

#include <QString>
#include <QtGlobal>
#include <optional>

#include "rtf/RtfReader.hpp"

class QTextDocument;

namespace dodurada {

// The file itself: room for a sheet with long notes and a few photos, which
// RTF stores as hexadecimal digits, two a byte.
inline constexpr qint64 kMaxMonthFileBytes = qint64{16} * 1024 * 1024;
// Characters of the whole text, paragraph ends and pictures counted as one.
inline constexpr qsizetype kMaxMonthFileCharacters = 1'000'000;
inline constexpr qsizetype kMaxMonthFileParagraphs = 25'000;
// Qt goes through all the items of a list each time an item joins it, and
// lays a table out cell by cell: both cost far more than a paragraph.
// Every cell holds a paragraph at least.
inline constexpr qsizetype kMaxListParagraphs = 2'000;
inline constexpr qsizetype kMaxTableParagraphs = 5'000;
// Each picture is a resource of the document and a format of its own, and
// shows at most 20 000 pixels high: Qt's layout stops answering on a
// paragraph taller than about 8 million pixels, which 300 pictures never make.
inline constexpr qsizetype kMaxPictures = 300;
// One paragraph is laid out in one go, in a time that grows with its length,
// its number of format changes and, much faster, with the length of a word
// the view can only break by force.
inline constexpr qsizetype kMaxParagraphCharacters = 200'000;
inline constexpr qsizetype kMaxParagraphRuns = 10'000;
inline constexpr qsizetype kMaxUnbreakableCharacters = 4'000;

// A count as French writes it: "1 000 000".
QString frenchNumber(qint64 value);

// The limits a load gives the reader, which stops as soon as one is passed.
rtf::ReadLimits monthFileReadLimits();

// Why the document cannot be a month file, in French; nothing when it can.
std::optional<QString> monthFileLimitExceeded(const QTextDocument& document);

}  // namespace dodurada
