#pragma once
// Reads Rich Text Format: the text, paragraph by paragraph, and for every run
// its font family, size, bold, italic, underline, strike-out and colour.
// Pictures, objects, headers, style sheets, field instructions and every
// destination it does not know are skipped; table cells become text separated
// by tabs, one paragraph a row.
//
// Hostile input is bounded: the group stack lives on the heap and stops
// scoping formatting below 4096 nested groups (deeper groups still show their
// text); font and colour tables keep at most 16384 entries, font names at most
// 256 characters; numbers are clamped to 32 bits.

#include <QByteArrayView>
#include <optional>

#include "rtf/RichText.hpp"

class QTextDocument;

namespace dodurada::rtf {

// True when the data starts with "{\rtf", after an optional UTF-8 byte order
// mark and white space.
bool looksLikeRtf(QByteArrayView data);

// The document's content, or nothing when the data is not RTF.
std::optional<RichText> parseRtf(QByteArrayView data);

// Replaces `out`'s content with the RTF document. Returns false (out untouched)
// when the data is not RTF; the caller then falls back to plain text.
bool readRtf(QByteArrayView data, QTextDocument& out);

}  // namespace dodurada::rtf
