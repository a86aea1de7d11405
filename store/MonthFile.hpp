#pragma once
// Month files: the sheet and its notes saved as RTF, read back as RTF or, for a
// file that is not RTF, as plain text.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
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

// A month file as a sheet last read or wrote it: where it is, a fingerprint
// of its bytes, and the bytes, the version a later join of the sheet with a
// file changed elsewhere starts from. A sheet drawn afresh has none.
struct MonthFileOrigin {
  QString path;            // absolute, links resolved; empty: no file
  QByteArray fingerprint;  // of the bytes on the disk
  QByteArray bytes;        // as read or written; empty when not known

  bool isSet() const { return !path.isEmpty(); }
  // The same file in the same state: the bytes follow from the fingerprint.
  friend bool operator==(const MonthFileOrigin& a, const MonthFileOrigin& b) {
    return a.path == b.path && a.fingerprint == b.fingerprint;
  }
};

// The fingerprint of a month file's bytes.
QByteArray monthFileFingerprint(const QByteArray& bytes);
// The path under which a month file is known: absolute, a link resolved.
QString monthFileIdentity(const QString& path);
// The month file at `path` as it is now on the disk; no fingerprint when
// nothing readable stands there.
MonthFileOrigin monthFileAsItIs(const QString& path);

// Whether a save may replace a month file the sheet did not come from.
enum class SaveGuard {
  // Only the sheet's origin as it is now on the disk, or no file, or a file
  // that already holds what would be written, is replaced.
  OriginOnly,
  // The user said to replace whatever is there.
  Replace,
};

// What a save did.
struct MonthFileSave {
  enum class Outcome {
    Saved,    // the file holds the document (written now, or already)
    NotShown  // the file holds notes the sheet does not show: nothing written
  };
  Outcome outcome = Outcome::Saved;
  // Saved: the file as it is now, the sheet's new origin.
  MonthFileOrigin written;
  // Saved, but the folder could not be flushed after the rename: the file
  // was replaced, and this French sentence says the save may not survive a
  // power cut. Empty otherwise.
  QString warning;
};

// Writes the document as RTF. The data goes to a temporary file of this save
// alone in the same folder (created exclusively), written to the disk, then
// renamed over the old file, and the folder's entry is written to the disk
// too: whenever the program or the machine stops, the file is the old one or
// the new one, whole. Saves in one folder take turns across processes (a
// MonthFileLock), and the check of the old file is made under that lock, so
// no other copy can slip between the check and the rename; a temporary file
// left by a stopped save is removed by the next. A file that already holds
// the same bytes is not written again.
//
// An old file whose bytes differ from the new ones is first kept in the
// folder kOldVersionsFolder beside it, named after its last change
// ("Dodurada_6_2024 2024-06-10 10.31.02.rtf"); once the rename is done, the
// kKeptVersions newest of that month stay. When it cannot be kept, nothing
// is replaced.
//
// The file written names its parents (rtf/ParentLink.hpp): the file it
// replaced and the sheet's origin, so that a later join finds the version
// two files share. A file that differs from the new one only by that link
// already holds the document.
//
// A document beyond the limits of MonthFileLimits.hpp, which a load would
// refuse, is not written, and neither is a file its owner may not write (the
// owner's write permission is off), whoever runs the program. On failure
// throws std::runtime_error whose what() is a French message in UTF-8 naming
// the file and the reason; a file that cannot be created in its folder
// throws MonthFileCreateError.
// `joinedFrom`, when set, is a further parent: the origin of a sheet joined
// into the document.
MonthFileSave saveMonthFile(const QTextDocument& document, const QString& path,
                            const MonthFileOrigin& origin = {},
                            SaveGuard guard = SaveGuard::Replace,
                            const QByteArray& joinedFrom = {});

// Makes the empty `document` lay text out as `model` does, without an undo
// history: a scratch document that a month file is read into or built in.
void shapeScratch(const QTextDocument& model, QTextDocument& document);

// What a load made of a month file.
struct MonthFileLoad {
  enum class Outcome { Read, NoFile, Refused };
  Outcome outcome = Outcome::NoFile;
  // Refused: "Impossible de lire le fichier /chemin/Dodurada_6_2024.rtf : il
  // dépasse 1 000 000 caractères.", in French.
  QString message;
  // Read: the file as it was read, the sheet's new origin.
  MonthFileOrigin origin;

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

// Reads a month file's bytes (a kept version, a sheet's origin) into `out`,
// as loadMonthFile reads a file; the French reason when they are no month
// file, `out` then partly filled.
std::optional<QString> decodeInto(const QByteArray& data, QTextDocument& out);

}  // namespace dodurada
