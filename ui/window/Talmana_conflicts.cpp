// Conflict copies of the shown month's file, left by file-sync tools when
// both computers changed it: offered when the month is shown and when they
// appear; their notes join the sheet, and the copies go to the old versions
// at the save that writes their notes.

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextEdit>

#include "store/ConflictCopies.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileJoin.hpp"
#include "store/MonthFolders.hpp"
#include "store/SheetJoin.hpp"
#include "ui/dialogs/ConflictCopyQuestion.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

namespace {
// A copy as it is now: another file under the same name is offered afresh.
QString copyStamp(const QString& copy) {
  const QFileInfo file(copy);
  return QStringLiteral("%1|%2|%3")
      .arg(copy, QString::number(file.size()),
           QString::number(file.lastModified().toMSecsSinceEpoch()));
}
}  // namespace

void Talmana::offerConflictCopiesSoon() {
  // A month drawn: every copy is offered again.
  copiesAsked_.clear();
  if (conflictsOffered_) return;
  conflictsOffered_ = true;
  QMetaObject::invokeMethod(this, &Talmana::offerNewConflictCopies, Qt::QueuedConnection);
}

void Talmana::offerConflictCopies() {
  copiesAsked_.clear();
  offerNewConflictCopies();
}

void Talmana::offerNewConflictCopies() {
  conflictsOffered_ = false;
  // Another question open now would be stacked on: the copies are asked
  // about when the month is shown next, or the folder changes again.
  if (ending_ || asking_ > 0) return;
  const QDate month = sheetMonth_;
  const SheetForm form = sheetForm();
  const QString monthFile =
      monthFileToLoad(monthFolders(), monthFileName(month.month(), month.year()));
  const ConflictCopiesFound found = findConflictCopies(monthFile);
  // A link is never followed: it may lead to another user's file.
  for (const QString& link : found.links) {
    const QString refusal = QStringLiteral("%1|lien").arg(link);
    if (refusalsSaid_.contains(refusal)) continue;
    refusalsSaid_.insert(refusal);
    reportError(this, QStringLiteral("La copie en conflit « %1 » n'est pas proposée : c'est un "
                                     "lien symbolique, et Dodurada ne suit pas les liens, qui "
                                     "peuvent mener aux fichiers d'un autre utilisateur.")
                          .arg(QFileInfo(link).fileName()));
  }
  for (const QString& copy : found.copies) {
    const QString stamp = copyStamp(copy);
    if (copiesAsked_.contains(stamp)) continue;
    copiesAsked_.insert(stamp);
    QTextDocument read;
    const MonthFileLoad load = loadMonthFile(copy, read);
    if (load.outcome == MonthFileLoad::Outcome::Refused) {
      if (!refusalsSaid_.contains(stamp)) {
        refusalsSaid_.insert(stamp);
        reportError(this, load.message);
      }
      continue;
    }
    // Nothing the sheet lacks: no question; the copy goes at the next save.
    if (!load || !joinIntoSheet(*RichEdit1->document(), origin_, monthFile, read, load.origin.bytes,
                                month, form, false)
                      .keptChanged) {
      continue;
    }
    ConflictCopyAnswer answer = ConflictCopyAnswer::Later;
    {
      const QScopedValueRollback<int> asking(asking_, asking_ + 1);
      answer = askAboutConflictCopy(this, month.month(), month.year(), QFileInfo(copy).fileName());
    }
    if (ending_ || sheetMonth_ != month) return;
    if (answer == ConflictCopyAnswer::Later) continue;
    // Unsaved changes of the sheet, one undo; the copy goes at the save that
    // writes its notes.
    const SheetJoinSummary joined = joinIntoSheet(*RichEdit1->document(), origin_, monthFile, read,
                                                  load.origin.bytes, month, form, true);
    markDaysWithNotes();
    showJoin(joined);
  }
}

}  // namespace dodurada
