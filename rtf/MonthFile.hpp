#pragma once
// Month files: the sheet and its notes saved as RTF, read back as RTF or, for a
// file that is not RTF, as plain text.

#include <QString>
#include <QtGlobal>
#include <stdexcept>

class QTextDocument;

namespace dodurada {

// Largest month file read: 4 MiB, and at most 100 000 paragraphs. A month's
// sheet with notes takes a few kilobytes and 34 paragraphs; the limits leave
// room for long notes and for pictures a word processor may embed, while
// bounding what one load costs (about a second and 200 MB at worst).
inline constexpr qint64 kMaxMonthFileBytes = qint64{4} * 1024 * 1024;
inline constexpr qsizetype kMaxMonthFileParagraphs = 100000;

// The file could not even be created in its folder (no right to write there,
// read-only file system, …): nothing was written, so the caller may try
// another folder.
class MonthFileCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the document as RTF. The data goes to a temporary file in the same
// folder that replaces the old file only once complete, so a failed save leaves
// the old file whole. On failure throws std::runtime_error whose what() is a
// French message in UTF-8 naming the file and the system's reason; a file that
// cannot be created throws MonthFileCreateError.
void saveMonthFile(const QTextDocument& document, const QString& path);

// Reads the file into `out`: as RTF, else as plain text. Returns false, with
// `out` exactly as it was, when the file is missing, not a regular file,
// unreadable, larger than kMaxMonthFileBytes, longer than
// kMaxMonthFileParagraphs, or neither RTF nor text (it holds a NUL byte).
// Never throws.
bool loadMonthFile(const QString& path, QTextDocument& out);

}  // namespace dodurada
