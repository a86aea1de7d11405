// Conflict copies of the shown month's file, left by file-sync tools when
// both computers changed it: their notes join the sheet, and the copies go
// to the old versions at the month's next save.

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextEdit>

#include "store/ConflictCopies.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFolders.hpp"
#include "store/SheetJoin.hpp"
#include "ui/ConflictCopyQuestion.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/Talmana.hpp"

namespace dodurada {

void Talmana::offerConflictCopiesSoon() {
  if (conflictsOffered_) return;
  conflictsOffered_ = true;
  QMetaObject::invokeMethod(this, &Talmana::offerConflictCopies, Qt::QueuedConnection);
}

void Talmana::offerConflictCopies() {
  conflictsOffered_ = false;
  // Another question open now would be stacked on: the copies are asked
  // about when the month is shown next.
  if (ending_ || asking_ > 0) return;
  const QDate month = sheetMonth_;
  // The sheet was drawn afresh: copies joined into an earlier one are not in it.
  copiesToKeep_.clear();
  copiesMonth_ = month;
  const SheetForm form = sheetForm();
  const QString monthFile =
      monthFileToLoad(monthFolders(), monthFileName(month.month(), month.year()));
  for (const QString& copy : conflictCopies(monthFile)) {
    QTextDocument read;
    const MonthFileLoad load = loadMonthFile(copy, read);
    if (load.outcome == MonthFileLoad::Outcome::Refused) {
      const QFileInfo file(copy);
      const QString refusal = QStringLiteral("%1|%2|%3")
                                  .arg(copy, QString::number(file.size()),
                                       QString::number(file.lastModified().toMSecsSinceEpoch()));
      if (!refusalsSaid_.contains(refusal)) {
        refusalsSaid_.insert(refusal);
        reportError(this, load.message);
      }
      continue;
    }
    if (!load) continue;
    // Nothing the sheet lacks: no question, the copy goes at the next save.
    if (notesToJoin(*RichEdit1->document(), read, month, form) > 0) {
      ConflictCopyAnswer answer = ConflictCopyAnswer::Later;
      {
        const QScopedValueRollback<int> asking(asking_, asking_ + 1);
        answer =
            askAboutConflictCopy(this, month.month(), month.year(), QFileInfo(copy).fileName());
      }
      if (ending_ || sheetMonth_ != month) return;
      if (answer == ConflictCopyAnswer::Later) continue;
      // Unsaved changes of the sheet, one undo.
      joinSheets(*RichEdit1->document(), read, month, form);
      markDaysWithNotes();
    }
    copiesToKeep_ << copy;
  }
}

QStringList Talmana::copiesKeptAtSave(int month, int year) const {
  return copiesMonth_ == QDate(year, month, 1) ? copiesToKeep_ : QStringList{};
}

}  // namespace dodurada
