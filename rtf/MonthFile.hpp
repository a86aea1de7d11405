#pragma once
// Month files: the sheet and its notes saved as RTF, read back as RTF or, for a
// file that is not RTF, as plain text.

#include <QString>
#include <QtGlobal>
#include <stdexcept>

#include "rtf/MonthFileLimits.hpp"

class QTextDocument;

namespace dodurada {

// The file could not even be created in its folder (no right to write there,
// read-only file system, …): nothing was written, so the caller may try
// another folder.
class MonthFileCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the document as RTF. The data goes to a temporary file in the same
// folder that replaces the old file only once complete, so a failed save leaves
// the old file whole. A document beyond the limits of MonthFileLimits.hpp, which
// a load would refuse, is not written. On failure throws std::runtime_error
// whose what() is a French message in UTF-8 naming the file and the reason; a
// file that cannot be created throws MonthFileCreateError.
void saveMonthFile(const QTextDocument& document, const QString& path);

// Reads the file into `out`: as RTF, else as plain text. The file is read into
// a document of its own first, which replaces `out`'s content only once
// complete. Returns false, with `out` exactly as it was, when the file is
// missing, not a regular file, unreadable, beyond the limits of
// MonthFileLimits.hpp, or neither RTF nor text (it holds a NUL byte), and when
// memory runs out. Never throws.
bool loadMonthFile(const QString& path, QTextDocument& out);

}  // namespace dodurada
