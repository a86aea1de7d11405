// Notes typed but not saved outlive the program: a recovery follows the
// sheet while it holds unsaved changes, the program's ending signals keep it
// and end at once, and the next start offers back what a stopped copy left.

#include <QApplication>
#include <QDir>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <chrono>

#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileJoin.hpp"
#include "store/MonthFolders.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"
#include "ui/dialogs/RecoveryQuestion.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

namespace {
// Written within this pause after the last key, and at least this often
// while typing goes on.
constexpr auto kPause = std::chrono::seconds(2);
constexpr auto kLongestWait = std::chrono::seconds(10);
}  // namespace

void Talmana::keepRecovery() {
  if (environment_.dataFolder.isEmpty()) return;
  recovery_ = std::make_unique<RecoveryFile>(recoveryFolder(environment_.dataFolder));
  // Named so that a test can drive them in place of the clock.
  recoveryPause_ = new QTimer(this);
  recoveryPause_->setObjectName(QStringLiteral("recoveryPause"));
  recoveryPause_->setSingleShot(true);
  recoveryPause_->setInterval(kPause);
  recoveryDeadline_ = new QTimer(this);
  recoveryDeadline_->setObjectName(QStringLiteral("recoveryDeadline"));
  recoveryDeadline_->setSingleShot(true);
  recoveryDeadline_->setInterval(kLongestWait);
  connect(recoveryPause_, &QTimer::timeout, this, &Talmana::writeRecoveryLater);
  connect(recoveryDeadline_, &QTimer::timeout, this, &Talmana::writeRecoveryLater);
  QTextDocument* sheet = RichEdit1->document();
  connect(sheet, &QTextDocument::contentsChanged, this, &Talmana::recoverySoon);
  connect(sheet, &QTextDocument::modificationChanged, this, [this](bool changed) {
    if (changed) return recoverySoon();
    // Saved, let go, or undone back to what was saved: nothing to recover.
    recoveryPause_->stop();
    recoveryDeadline_->stop();
    recovery_->remove();
  });
  // A display server that dies ends the program without a word to the
  // window: the notes are written on the way out.
  setLastWords([this] { writeRecoveryNow(); });
}

void Talmana::recoverySoon() {
  if (!holdsUnsavedNotes()) return;
  if (!recoveryDeadline_->isActive()) recoveryDeadline_->start();
  recoveryPause_->start();
}

QByteArray Talmana::recoveryOfSheet() const {
  return recoveryBytes(rtf::writeRtf(*RichEdit1->document()),
                       RecoveryInfo{sheetMonth_.month(), sheetMonth_.year(), origin_});
}

void Talmana::writeRecoveryLater() {
  recoveryPause_->stop();
  recoveryDeadline_->stop();
  if (holdsUnsavedNotes()) recovery_->write(recoveryOfSheet());
  // Said once, at a pause while the user is there: the notes would not
  // survive an end of the session.
  if (ending_ || asking_ > 0 || openModals() > 0) return;
  if (const std::optional<QString> failure = recovery_->takeFailure()) {
    reportError(this, QStringLiteral("Les notes non enregistrées ne peuvent pas être gardées "
                                     "pour le cas où Dodurada s'arrêterait (%1). Enregistrez-les "
                                     "pour ne pas les perdre.")
                          .arg(*failure));
  }
}

bool Talmana::writeRecoveryNow() {
  if (!recovery_ || !recovery_->enabled() || !holdsUnsavedNotes()) return true;
  recoveryPause_->stop();
  recoveryDeadline_->stop();
  return !recovery_->writeNow(recoveryOfSheet()).has_value();
}

void Talmana::endNow() {
  writeRecoveryNow();
  ending_ = true;
  // Every event loop ends, the questions' too; no new one starts.
  QCoreApplication::exit(0);
}

void Talmana::endingSignal(EndingSignal signal) {
  // A dialog open (a question, an error, a file chooser) waits for someone
  // who may not be there: no question is asked over it.
  if (signal == EndingSignal::HangUp || terminating_ || asking_ > 0 || openModals() > 0 ||
      ending_) {
    endNow();
    return;
  }
  terminating_ = true;
  // Kept before the question, which may wait for no one until the next signal.
  writeRecoveryNow();
  QApplication::closeAllWindows();
}

void Talmana::offerRecoveries() {
  if (environment_.dataFolder.isEmpty()) return;
  std::vector<LeftRecovery> left = leftRecoveries(recoveryFolder(environment_.dataFolder));
  for (LeftRecovery& recovery : left) {
    if (ending_) return;
    const RecoveryInfo& info = recovery.info();
    RecoveryAnswer answer = RecoveryAnswer::Later;
    {
      const QScopedValueRollback<int> asking(asking_, asking_ + 1);
      answer = askAboutRecoveredNotes(this, info.month, info.year, recovery.stopped());
    }
    if (ending_) return;
    if (answer == RecoveryAnswer::Delete) recovery.remove();
    if (answer != RecoveryAnswer::Recover || !maySheetGo()) continue;
    guarded(this, [&] {
      // Read as a month file is: a recovery beyond the limits is refused.
      const MonthFileLoad load = loadMonthFile(recovery.path(), *RichEdit1->document());
      if (load.outcome != MonthFileLoad::Outcome::Read) {
        throw std::runtime_error(load.message.toStdString());
      }
      const QDate month(info.year, info.month, 1);
      showMonthWithoutDrawing(month);
      // The origin it had: a month file changed since is asked about.
      origin_ = info.origin;
      RichEdit1->document()->setModified(true);
      // Saved elsewhere since (another computer, another copy): the
      // recovered notes join the file's as they are now.
      const QString monthFile =
          monthFileToLoad(monthFolders(), monthFileName(info.month, info.year));
      const MonthFileOrigin now = monthFileAsItIs(monthFile);
      if (!now.fingerprint.isEmpty() && now != info.origin) {
        const SheetJoinLoad join =
            loadJoinedMonthFile(monthFile, *RichEdit1->document(), info.origin, month, sheetForm());
        // A file refused keeps the recovered notes over their own origin.
        if (join.load) {
          origin_ = join.load.origin;
          RichEdit1->moveCursor(QTextCursor::Start);
          showJoin(join.summary);
        }
      }
      showSharedDaysOfSheet();
      RichEdit1->moveCursor(QTextCursor::Start);
      // Kept as this copy's own before the other copy's goes.
      if (writeRecoveryNow()) recovery.remove();
    });
  }
}

}  // namespace dodurada
