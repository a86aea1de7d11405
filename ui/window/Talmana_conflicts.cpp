// Conflict copies of the shown month's file, left by file-sync tools when
// both computers changed it: offered when the month is shown and when they
// appear (seen by the folder's watch, or by a look at the folder every two
// seconds where the watch is blind: a network or FUSE folder, a folder made
// after the start); their notes join the sheet, and a copy joined goes to
// the old versions at the next save, whatever was edited since; one ignored
// goes there at once, unjoined.

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "store/ConflictCopies.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileJoin.hpp"
#include "store/MonthFileVersions.hpp"
#include "store/MonthFolders.hpp"
#include "store/SheetJoin.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/UndoStep.hpp"
#include "ui/dialogs/ConflictCopyQuestion.hpp"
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

// How often the folder is looked at for copies its watch did not tell.
constexpr int kCopyLookMs = 2000;
}  // namespace

void Talmana::lookForCopies() {
  copyLook_ = new QTimer(this);
  // Named so that a test can tell it runs.
  copyLook_->setObjectName(QStringLiteral("copyLook"));
  copyLook_->setInterval(kCopyLookMs);
  connect(copyLook_, &QTimer::timeout, this, [this] { guarded(this, [this] { copiesLooked(); }); });
  copyLook_->start();
}

void Talmana::copiesLooked() {
  if (ending_ || !sheetMonth_.isValid()) return;
  const QString monthFile =
      monthFileToLoad(monthFolders(), monthFileName(sheetMonth_.month(), sheetMonth_.year()));
  QSet<QString> stamps;
  for (const QString& copy : conflictCopies(monthFile)) stamps.insert(copyStamp(copy));
  // A copy is offered once it has been still since the last look: one a
  // sync tool writes in place is read whole.
  bool fresh = false;
  for (const QString& stamp : stamps) {
    fresh = fresh || (!copiesAsked_.contains(stamp) && copiesSeen_.contains(stamp));
  }
  copiesSeen_ = stamps;
  if (!fresh || asking_ > 0 || openModals() > 0 || composing()) return;
  offerNewConflictCopies();
}

bool Talmana::copyJoined(const QString& copy) const {
  return copiesJoined_.contains(copyStamp(copy));
}

void Talmana::ignoreConflictCopy(const QString& monthFile, const QString& copy) {
  if (const std::optional<QString> reason = putCopyAway(monthFile, copy)) {
    reportError(this,
                QStringLiteral("La copie en conflit « %1 » n'a pas pu être rangée dans "
                               "« %2 » (%3) : elle reste à sa place.")
                    .arg(QFileInfo(copy).fileName(), QLatin1String(kOldVersionsFolder), *reason));
  }
}

void Talmana::offerConflictCopiesSoon() {
  // A month drawn: every copy is offered again, none joined into it.
  copiesAsked_.clear();
  copiesJoined_.clear();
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
    // Joined and not undone: it goes at the save, never offered again.
    if (copiesAsked_.contains(stamp) || copiesJoined_.contains(stamp)) continue;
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
    if (answer == ConflictCopyAnswer::Ignore) {
      ignoreConflictCopy(monthFile, copy);
      continue;
    }
    // Unsaved changes of the sheet, one undo; the copy goes at the next
    // save, unless the join is undone.
    const SheetJoinSummary joined =
        joinIntoSheet(*RichEdit1->document(), origin_, monthFile, read, load.origin.bytes, month,
                      form, true, QFileInfo(copy).lastModified());
    if (joined.keptChanged) {
      copiesJoined_.insert(stamp);
      const QPointer<Talmana> self(this);
      appendToLastUndoStep(*RichEdit1->document(), [self, stamp](bool undone) {
        if (self.isNull()) return;
        if (undone) {
          self->copiesJoined_.remove(stamp);
        } else {
          self->copiesJoined_.insert(stamp);
        }
      });
    }
    markDaysWithNotes();
    showJoin(joined);
  }
}

}  // namespace dodurada
