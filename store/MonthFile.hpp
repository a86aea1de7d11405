#pragma once
// Month files: the sheet and its notes saved as RTF, read back as RTF or, for a
// file that is not RTF, as plain text.

#include <QString>
#include <QtGlobal>
#include <stdexcept>

#include "store/MonthFileLimits.hpp"

class QTextDocument;

namespace dodurada {

// The file could not even be created in its folder (no right to write there,
// read-only file system, …): nothing was written, so the caller may try
// another folder.
class MonthFileCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder, beside each month file, that keeps the versions saves replaced.
inline constexpr const char* kOldVersionsFolder = "Anciennes versions";
// How many replaced versions of one month are kept.
inline constexpr int kKeptVersions = 20;

// Writes the document as RTF. The data goes to a temporary file in the same
// folder, written to the disk, then renamed over the old file, and the
// folder's entry is written to the disk too: whenever the program or the
// machine stops, the file is the old one or the new one, whole. The temporary
// file's name is fixed for each month file (".Dodurada_6_2024.rtf.tmp"), so
// one left by a stop is reused and gone after the next save. A file that
// already holds the same bytes is not written again.
//
// An old file whose bytes differ from the new ones is first kept in the
// folder kOldVersionsFolder beside it, named after its last change
// ("Dodurada_6_2024 2024-06-10 10.31.02.rtf"); the kKeptVersions newest of
// that month stay. When it cannot be kept, nothing is replaced.
//
// A document beyond the limits of MonthFileLimits.hpp, which a load would
// refuse, is not written, and neither is a file the user made read-only. On
// failure throws std::runtime_error whose what() is a French message in UTF-8
// naming the file and the reason; a file that cannot be created in its
// folder throws MonthFileCreateError.
void saveMonthFile(const QTextDocument& document, const QString& path);

// What a load made of a month file.
struct MonthFileLoad {
  enum class Outcome { Read, NoFile, Refused };
  Outcome outcome = Outcome::NoFile;
  // Refused: "Impossible de lire le fichier /chemin/Dodurada_6_2024.rtf : il
  // dépasse 1 000 000 caractères.", in French.
  QString message;

  explicit operator bool() const { return outcome == Outcome::Read; }
};

// Reads the file into `out`: as RTF, else as plain text. The file is read into
// a document of its own first, which replaces `out`'s content only once
// complete. Anything but Read leaves `out` exactly as it was: NoFile when
// nothing stands at the path, Refused with the reason when what stands there
// is not a regular file, cannot be read, is beyond the limits of
// MonthFileLimits.hpp, is neither RTF nor text (it holds a NUL byte), or when
// memory runs out. Never throws.
MonthFileLoad loadMonthFile(const QString& path, QTextDocument& out);

}  // namespace dodurada
