#include "store/MonthFileJoin.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "rtf/ParentLink.hpp"
#include "rtf/PictureResources.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFileLineage.hpp"
#include "store/MonthFileLock.hpp"
#include "store/MonthFolders.hpp"
#include "store/NoteConflicts.hpp"

namespace dodurada {

namespace {

// An empty document that lays text out as the sheet does.
void shapeLike(const QTextDocument& model, QTextDocument& document) {
  document.setDefaultFont(model.defaultFont());
  document.setDefaultTextOption(model.defaultTextOption());
  document.setDocumentMargin(model.documentMargin());
  document.setIndentWidth(model.indentWidth());
  document.setUndoRedoEnabled(false);
}

// The sheet as its file would hold it: notes typed here then compare with
// the same notes read from a file.
std::unique_ptr<QTextDocument> asWritten(const QTextDocument& sheet) {
  auto written = std::make_unique<QTextDocument>();
  shapeLike(sheet, *written);
  if (!rtf::readRtf(rtf::writeRtf(sheet), *written)) {
    written->clear();
    rtf::copyPictures(sheet, *written);
    QTextCursor(written.get()).insertFragment(QTextDocumentFragment(&sheet));
  }
  return written;
}

// The version `a` and `b` both came from, read; none when not found.
std::unique_ptr<QTextDocument> commonVersion(const QString& monthFile, const MonthFileOrigin& a,
                                             const QByteArray& b, const QTextDocument& model) {
  MonthFileLineage lineage(monthFile);
  lineage.add(a.bytes);
  // An origin known by its fingerprint only (a recovery near the size
  // limit): a version kept beside the month file may be it.
  const QByteArray origin = a.bytes.isEmpty() ? lineage.version(a.fingerprint) : a.bytes;
  std::optional<QByteArray> bytes = lineage.commonVersion(origin, b);
  // A file that names no parent was saved by another program (a word
  // processor) over the file the sheet came from: that is its base.
  if (!bytes && !origin.isEmpty() && rtf::parentsOf(b).empty()) bytes = origin;
  if (!bytes) return nullptr;
  auto base = std::make_unique<QTextDocument>();
  shapeLike(model, *base);
  if (decodeInto(*bytes, *base)) return nullptr;
  return base;
}

// The record of the notes kept twice by a join of the sheet (`sheet`'s own
// record, written here now) into the month file at `path` read as `joined`
// (its record, written when the file was).
void recordJoinOfSheet(QTextDocument& joined, const QTextDocument& sheet, const QString& path,
                       QDate firstDay, const SheetForm& form, const SheetJoinSummary& summary) {
  const ConflictText fileSide{{}, {}, QFileInfo(path).lastModified()};
  const ConflictText sheetSide{{}, thisComputer(), QDateTime::currentDateTime()};
  setNoteConflicts(joined, joinedConflicts(joined, firstDay, form, summary, noteConflicts(joined),
                                           noteConflicts(sheet), fileSide, sheetSide));
}

}  // namespace

void replaceSheet(QTextDocument& sheet, const QTextDocument& joined) {
  const QTextDocumentFragment content(&joined);
  QTextCursor cursor(&sheet);
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  rtf::copyPictures(joined, sheet);
  cursor.insertFragment(content);
  setNoteConflicts(sheet, noteConflicts(joined));
  cursor.endEditBlock();
}

MonthFileSave saveJoinedMonthFile(QTextDocument& sheet, const MonthFileOrigin& origin,
                                  const QString& requested, QDate firstDay, const SheetForm& form,
                                  SheetJoinSummary* summary) {
  const QString path = monthFileIdentity(requested);
  // Held from the read to the read back: no other copy saves in between.
  const MonthFileLock lock(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
  QTextDocument joined;
  shapeLike(sheet, joined);
  const MonthFileLoad load = loadMonthFile(path, joined);
  switch (load.outcome) {
    case MonthFileLoad::Outcome::Refused:
      throw std::runtime_error(load.message.toStdString());
    case MonthFileLoad::Outcome::NoFile:
      return saveMonthFile(sheet, path, {}, SaveGuard::OriginOnly);
    case MonthFileLoad::Outcome::Read:
      break;
  }
  const std::unique_ptr<QTextDocument> base = commonVersion(path, origin, load.origin.bytes, sheet);
  const std::unique_ptr<QTextDocument> mine = asWritten(sheet);
  const SheetJoinSummary joinedNotes =
      joinSheets(joined, base.get(), *mine, firstDay, form, ChangesOf::Kept);
  recordJoinOfSheet(joined, sheet, path, firstDay, form, joinedNotes);
  // The new file comes from both: the file replaced, and the sheet's origin.
  MonthFileSave save =
      saveMonthFile(joined, path, load.origin, SaveGuard::OriginOnly, origin.fingerprint);
  if (save.outcome != MonthFileSave::Outcome::Saved) return save;
  if (summary != nullptr) *summary = joinedNotes;
  // The sheet shows the file as written, read as any load reads it.
  const MonthFileLoad back = loadMonthFile(path, sheet);
  // Not read back: the sheet still lacks the file's notes, and its next
  // save asks again rather than replace them.
  save.written = back ? back.origin : MonthFileOrigin{};
  if (back) sheet.setModified(false);
  return save;
}

MonthFileSave saveJoinedInMonthFolder(QTextDocument& sheet, const MonthFileOrigin& origin,
                                      const MonthFolders& folders, const QString& name,
                                      QDate firstDay, const SheetForm& form,
                                      SheetJoinSummary* summary) {
  const QString home = monthFileHome(folders, name);
  if (home == folders.data) QDir().mkpath(home);
  return saveJoinedMonthFile(sheet, origin, home + name, firstDay, form, summary);
}

SheetJoinLoad loadJoinedMonthFile(const QString& path, QTextDocument& sheet,
                                  const MonthFileOrigin& origin, QDate firstDay,
                                  const SheetForm& form) {
  SheetJoinLoad result;
  try {
    QTextDocument joined;
    shapeLike(sheet, joined);
    result.load = loadMonthFile(path, joined);
    if (!result.load) return result;
    const std::unique_ptr<QTextDocument> base =
        commonVersion(path, origin, result.load.origin.bytes, sheet);
    const std::unique_ptr<QTextDocument> mine = asWritten(sheet);
    result.summary = joinSheets(joined, base.get(), *mine, firstDay, form, ChangesOf::Kept);
    recordJoinOfSheet(joined, sheet, path, firstDay, form, result.summary);
    replaceSheet(sheet, joined);
    // Modified when the join changed the file as read.
    sheet.setModified(result.summary.keptChanged);
  } catch (const std::bad_alloc&) {
    // The sheet is replaced only once the join is whole.
    result.load = {MonthFileLoad::Outcome::Refused,
                   QStringLiteral("Impossible de lire le fichier %1 : la mémoire manque.")
                       .arg(QDir::toNativeSeparators(path)),
                   {}};
    result.summary = {};
  }
  return result;
}

SheetJoinSummary joinIntoSheet(QTextDocument& sheet, const MonthFileOrigin& origin,
                               const QString& monthFile, const QTextDocument& other,
                               const QByteArray& otherBytes, QDate firstDay, const SheetForm& form,
                               bool apply, const QDateTime& otherWritten) {
  const std::unique_ptr<QTextDocument> base = commonVersion(monthFile, origin, otherBytes, sheet);
  const std::unique_ptr<QTextDocument> mine = asWritten(sheet);
  if (!apply) {
    return planSheetJoin(*mine, base.get(), other, firstDay, form, ChangesOf::Other);
  }
  const SheetJoinSummary summary =
      joinSheets(*mine, base.get(), other, firstDay, form, ChangesOf::Other);
  // The sheet's texts are this computer's; the other's, the copy's writer's.
  setNoteConflicts(
      *mine,
      joinedConflicts(*mine, firstDay, form, summary, noteConflicts(sheet), noteConflicts(other),
                      {{}, thisComputer(), QDateTime::currentDateTime()}, {{}, {}, otherWritten}));
  if (summary.keptChanged) replaceSheet(sheet, *mine);
  return summary;
}

}  // namespace dodurada
