// The shown month's file changed on the disk (another computer's sync, an
// editor, cp): the sheet shows it again when it holds no unsaved notes, once
// the file has been still a moment, never while the user composes a
// character or answers a dialog, never a file a load refuses or one that
// lacks day lines the sheet had; the caret stays on its day and place.

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <chrono>

#include "store/MonthFile.hpp"
#include "store/MonthFileJoin.hpp"
#include "store/MonthFolders.hpp"
#include "store/SheetReload.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

namespace {
// How long a file's size and times must stay still before it is read: a
// copy, a sync or an editor writing it in place is done by then, or pauses.
constexpr auto kStill = std::chrono::milliseconds(300);
}  // namespace

void Talmana::watchMonthFolders() {
  folderWatcher_ = new QFileSystemWatcher(this);
  for (const QString& folder : {repertoire, environment_.dataFolder}) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) folderWatcher_->addPath(folder);
  }
  // Named so that a test can tell it runs.
  reloadPause_ = new QTimer(this);
  reloadPause_->setObjectName(QStringLiteral("reloadPause"));
  reloadPause_->setSingleShot(true);
  reloadPause_->setInterval(kStill);
  connect(reloadPause_, &QTimer::timeout, this,
          [this] { guarded(this, [this] { reloadWhenStill(); }); });
  // A save renames a new file over the old one: the folder tells it, where a
  // watch on the old file goes blind. A file rewritten in place (cp, nano,
  // rsync --inplace) changes no entry of the folder: the file tells it.
  // Either may be a conflict copy appearing.
  const auto changed = [this] { guarded(this, [this] { sheetFileMayHaveChanged(); }); };
  connect(folderWatcher_, &QFileSystemWatcher::directoryChanged, this, changed);
  connect(folderWatcher_, &QFileSystemWatcher::fileChanged, this, changed);
  watchSheetFile();
}

QString Talmana::sheetFilePath() const {
  return origin_.isSet() ? origin_.path
                         : monthFileToLoad(monthFolders(),
                                           monthFileName(sheetMonth_.month(), sheetMonth_.year()));
}

void Talmana::watchSheetFile() {
  if (folderWatcher_ == nullptr) return;
  const QString path = sheetFilePath();
  const QStringList watched = folderWatcher_->files();
  for (const QString& file : watched) {
    if (file != path) folderWatcher_->removePath(file);
  }
  // A file renamed over is a new file: watched afresh.
  if (QFileInfo::exists(path)) folderWatcher_->addPath(path);
}

void Talmana::sheetFileMayHaveChanged() {
  if (reloadPause_ == nullptr || ending_) return;
  reloadStamp_ = fs::fileStamp(sheetFilePath());
  reloadPause_->start();
}

bool Talmana::composing() const {
  const QTextLayout* layout = RichEdit1->textCursor().block().layout();
  return layout != nullptr && !layout->preeditAreaText().isEmpty();
}

void Talmana::reloadWhenStill() {
  if (ending_) return;
  // A dialog open (the versions, printing, a font, a question) or a
  // character being composed: the sheet under them stays; asked again soon.
  if (asking_ > 0 || openModals() > 0 || composing()) {
    reloadPause_->start();
    emit sheetFileChecked(ReloadOutcome::Deferred);
    return;
  }
  const fs::FileStamp now = fs::fileStamp(sheetFilePath());
  if (now != reloadStamp_) {
    // Still being written: read once it has been still a moment.
    reloadStamp_ = now;
    reloadPause_->start();
    return;
  }
  const ReloadOutcome outcome = reloadSheetFile();
  watchSheetFile();
  offerNewConflictCopies();
  emit sheetFileChecked(outcome);
}

Talmana::ReloadOutcome Talmana::reloadSheetFile() {
  if (holdsUnsavedNotes()) return ReloadOutcome::Kept;
  // A neighbour month's file changed: the days the sheet shares with it.
  const auto changed = [](const MonthFileOrigin& origin) {
    return origin.isSet() && monthFileAsItIs(origin.path) != origin;
  };
  const bool neighbours = changed(shared_.next) || changed(shared_.previous);
  if (neighbours) showSharedDaysOfSheet(true);
  const ReloadOutcome unchanged = neighbours ? ReloadOutcome::Shown : ReloadOutcome::Kept;
  if (!origin_.isSet()) return unchanged;
  const MonthFileOrigin now = monthFileAsItIs(origin_.path);
  // Gone, or as the sheet shows it: nothing to show.
  if (now.fingerprint.isEmpty() || now == origin_) return unchanged;
  QTextDocument read;
  const MonthFileLoad load = loadMonthFile(origin_.path, read);
  // Refused, or half written (day lines the sheet had are missing): the
  // sheet stays, and the next change is read again.
  const SheetForm form = sheetForm();
  QTextDocument& sheet = *RichEdit1->document();
  if (!load || !keepsDayLines(read, sheet, sheetMonth_, form)) return unchanged;
  const SheetPlace place =
      sheetPlaceAt(sheet, RichEdit1->textCursor().position(), sheetMonth_, form);
  replaceSheet(sheet, read);
  followOriginInHistory(origin_, load.origin);
  origin_ = load.origin;
  sheet.setModified(false);
  showSharedDaysOfSheet();
  QTextCursor cursor(&sheet);
  cursor.setPosition(positionOfPlace(sheet, place, sheetMonth_, form));
  RichEdit1->setTextCursor(cursor);
  RichEdit1->ensureCursorVisible();
  return ReloadOutcome::Shown;
}

}  // namespace dodurada
