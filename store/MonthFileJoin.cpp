#include "store/MonthFileJoin.hpp"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <new>
#include <stdexcept>

#include "rtf/PictureResources.hpp"
#include "store/MonthFileLock.hpp"
#include "store/MonthFolders.hpp"
#include "store/SheetJoin.hpp"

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

}  // namespace

void replaceSheet(QTextDocument& sheet, const QTextDocument& joined) {
  const QTextDocumentFragment content(&joined);
  const bool undo = sheet.isUndoRedoEnabled();
  sheet.setUndoRedoEnabled(false);
  // Only a clear lets go of the old pictures; `joined` holds those it kept.
  sheet.clear();
  QTextCursor cursor(&sheet);
  cursor.beginEditBlock();
  rtf::copyPictures(joined, sheet);
  cursor.insertFragment(content);
  cursor.endEditBlock();
  sheet.setUndoRedoEnabled(undo);
}

MonthFileSave saveJoinedMonthFile(QTextDocument& sheet, const QString& requested, QDate firstDay,
                                  const SheetForm& form) {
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
  joinSheets(joined, sheet, firstDay, form);
  MonthFileSave save = saveMonthFile(joined, path, load.origin, SaveGuard::OriginOnly);
  if (save.outcome != MonthFileSave::Outcome::Saved) return save;
  // The sheet shows the file as written, read as any load reads it.
  const MonthFileLoad back = loadMonthFile(path, sheet);
  // Not read back: the sheet still lacks the file's notes, and its next
  // save asks again rather than replace them.
  save.written = back ? back.origin : MonthFileOrigin{};
  if (back) sheet.setModified(false);
  return save;
}

MonthFileSave saveJoinedInMonthFolder(QTextDocument& sheet, const MonthFolders& folders,
                                      const QString& name, QDate firstDay, const SheetForm& form) {
  const QString home = monthFileHome(folders, name);
  if (home == folders.data) QDir().mkpath(home);
  return saveJoinedMonthFile(sheet, home + name, firstDay, form);
}

SheetJoinLoad loadJoinedMonthFile(const QString& path, QTextDocument& sheet, QDate firstDay,
                                  const SheetForm& form) {
  SheetJoinLoad result;
  try {
    QTextDocument joined;
    shapeLike(sheet, joined);
    result.load = loadMonthFile(path, joined);
    if (!result.load) return result;
    result.added = joinSheets(joined, sheet, firstDay, form);
    replaceSheet(sheet, joined);
    sheet.setModified(result.added > 0);
  } catch (const std::bad_alloc&) {
    // The sheet is replaced only once the join is whole.
    result.load = {MonthFileLoad::Outcome::Refused,
                   QStringLiteral("Impossible de lire le fichier %1 : la mémoire manque.")
                       .arg(QDir::toNativeSeparators(path)),
                   {}};
    result.added = 0;
  }
  return result;
}

}  // namespace dodurada
