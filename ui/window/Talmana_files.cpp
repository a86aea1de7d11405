// Month files: the displayed month's sheet, saved next to the program (or,
// when the program's folder cannot be written, in the user's data folder) and
// loaded back from there.

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/date.hpp"
#include "core/date_text.hpp"
#include "core/month_sheet.hpp"
#include "store/ConflictCopies.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileJoin.hpp"
#include "store/MonthFolders.hpp"
#include "store/NoteConflicts.hpp"
#include "store/SharedDays.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"
#include "ui/SheetDocument.hpp"
#include "ui/UndoStep.hpp"
#include "ui/dialogs/UnseenNotesQuestion.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

namespace {

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                 const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("monthFileMessage"));
  runModal(box);
}

}  // namespace

MonthFolders Talmana::monthFolders() const { return {repertoire, environment_.dataFolder}; }

namespace {

// A fresh sheet of any month, as the window draws one, for a month file a
// save of the month before makes.
FreshSheet freshSheetIn(const QColor& colour, const SheetForm& form) {
  return [colour, form](QTextDocument& document, QDate first) {
    const std::string month = frenchMonth(first.month()).toStdString();
    const std::string header = decimalText(first.year());
    writeSheet(document,
               composeMonthSheet(SheetRequest{encodeDate(static_cast<unsigned>(first.year()),
                                                         static_cast<unsigned>(first.month()), 1U),
                                              month, header, form}),
               colour);
  };
}

}  // namespace

// Both commands work by full path: the process's current folder is never
// changed, so a load finds what a save wrote whatever folder the program was
// started from.
bool Talmana::saveMonth(int month, int year) {
  const QFileInfo folder(repertoire);
  if (!folder.isDir()) {
    throw std::runtime_error(
        QStringLiteral("Erreur d'entrée/sortie : le dossier du programme %1 est inaccessible.")
            .arg(repertoire)
            .toStdString());
  }
  QTextDocument& sheet = *RichEdit1->document();
  const QString name = monthFileName(month, year);
  const QDate first(year, month, 1);
  const SheetForm form = sheetForm();
  // The conflicts settled since the last save are no longer written.
  if (first == sheetMonth_) dropSettledConflicts(sheet, first, form);
  // The sheet saved as another month took nothing from that month's neighbours.
  SharedDays otherMonth;
  SharedDays& shared = first == sheetMonth_ ? shared_ : otherMonth;
  // Conflict copies joined into the sheet, or whose notes the save wrote,
  // go within the save's lock, whatever was edited since the join: one whose
  // join was undone, or never made, stays, to be offered again.
  const auto keepingCopies = [&](const std::function<MonthFileSave()>& save) {
    const QString path = monthFileHome(monthFolders(), name) + name;
    return saveKeepingCopies(path, save, [&](const QString& copy) {
      return (first == sheetMonth_ && copyJoined(copy)) || holdsNotesOf(path, copy, first, form);
    });
  };
  MonthFileSave save;
  // Said once the save is done: what the join did.
  std::optional<SheetJoinSummary> joined;
  // The sheet's own file, without the next month's days that file took.
  const auto saveOwn = [&](QTextDocument& own) {
    save = keepingCopies([&] {
      return saveInMonthFolder(own, monthFolders(), name, origin_, SaveGuard::OriginOnly);
    });
    // Asked again when a join found the file changed once more meanwhile.
    while (save.outcome == MonthFileSave::Outcome::NotShown) {
      // Another copy, or another program, wrote notes this sheet never showed.
      UnseenNotesAnswer answer = UnseenNotesAnswer::Keep;
      {
        const QScopedValueRollback<int> asking(asking_, asking_ + 1);
        const QFileInfo onDisk(monthFileHome(monthFolders(), name) + name);
        answer = askAboutUnseenNotes(this, month, year,
                                     onDisk.exists() ? onDisk.lastModified() : QDateTime());
      }
      if (answer == UnseenNotesAnswer::Keep || ending_) return false;
      if (answer == UnseenNotesAnswer::Replace) {
        save = keepingCopies([&] {
          return saveInMonthFolder(own, monthFolders(), name, origin_, SaveGuard::Replace);
        });
      } else {
        // The file's notes first, then the sheet's; the sheet then shows them.
        joined.emplace();
        save = keepingCopies([&] {
          return saveJoinedInMonthFolder(own, origin_, monthFolders(), name, first, form, &*joined);
        });
        if (&own != &sheet) replaceSheet(sheet, own);
      }
    }
    return true;
  };
  SharedDaysSave saved;
  try {
    saved = saveWithSharedDays(sheet, first, monthFolders(), form, shared,
                               freshSheetIn(lacouleur, form), saveOwn);
  } catch (const std::exception& error) {
    // Only the previous month's file is left to mend: the month is saved.
    if (save.written.isSet()) {
      origin_ = save.written;
      sheet.setModified(false);
      throw std::runtime_error(QStringLiteral("Le fichier %1 a été enregistré, mais %2")
                                   .arg(name, QString::fromUtf8(error.what()))
                                   .toStdString());
    }
    throw;
  }
  if (!saved.saved) return false;
  // The sheet on screen is now what its month file holds, and the next
  // month's file what the sheet shows of it.
  origin_ = save.written;
  if (first == sheetMonth_ && (joined.has_value() || saved.sheetBehind)) showSharedDaysOfSheet();
  sheet.setModified(false);
  watchSheetFile();
  // Both texts of a next month's day changed on both sides are kept, the
  // other's marked, and said with the rest.
  if (saved.joined.conflicts > 0) {
    if (!joined) joined.emplace();
    joined->conflicts += saved.joined.conflicts;
    joined->marked.insert(joined->marked.end(), saved.joined.marked.begin(),
                          saved.joined.marked.end());
  }
  if (joined) showJoin(*joined);
  // Replaced, but perhaps not yet for good: the user hears it.
  for (const QString& warning : {save.warning, saved.warning}) {
    if (!warning.isEmpty()) throw std::runtime_error(warning.toStdString());
  }
  return true;
}

void Talmana::lenregistrerClick() {
  if (!saveMonth(monthPosition(), yearPosition())) return;
  showMessage(this, QMessageBox::Information, QStringLiteral("Information"),
              QStringLiteral("Fichier enregistré."));
}

void Talmana::lirelemoisClick() {
  const QString path =
      monthFileToLoad(monthFolders(), monthFileName(monthPosition(), yearPosition()));
  // Nothing at the path: nothing would replace the sheet, so nothing to ask.
  const QFileInfo file(path);
  // Réunir is offered when the file is the sheet's own month's.
  const bool sameMonth =
      monthPosition() == sheetMonth_.month() && yearPosition() == sheetMonth_.year();
  bool join = false;
  if ((file.exists() || file.isSymLink()) && !maySheetGo(sameMonth ? &join : nullptr)) return;
  MonthFileLoad load;
  std::optional<SheetJoinSummary> joined;
  if (join) {
    // The file's notes joined with the sheet's changes: unsaved changes over it.
    const SheetJoinLoad read =
        loadJoinedMonthFile(path, *RichEdit1->document(), origin_, sheetMonth_, sheetForm());
    load = read.load;
    if (load) joined = read.summary;
  } else {
    load = loadMonthFile(path, *RichEdit1->document());
  }
  // A file that is there but refused is not "not found": the error report
  // says why, and the view stays as it was.
  if (load.outcome == MonthFileLoad::Outcome::Refused) {
    throw std::runtime_error(load.message.toStdString());
  }
  if (load) {
    // The join is one step of the history: undone, the sheet is again what
    // it was over the origin it had then, and its next save asks about the
    // notes of the file read.
    if (join) followOriginInHistory(origin_, load.origin);
    origin_ = load.origin;
    if (!join) {
      RichEdit1->document()->setModified(false);
      // The file alone on the sheet: no copy's join left in it.
      copiesJoined_.clear();
    }
    // Joined, the sheet keeps what it showed of the next month.
    showSharedDaysOfSheet(join);
    watchSheetFile();
  }
  showMessage(this, QMessageBox::NoIcon, QApplication::applicationName(),
              load ? QStringLiteral("Fichier lu.") : QStringLiteral("Fichier non trouvé."));
  RichEdit1->moveCursor(QTextCursor::Start);
  RichEdit1->ensureCursorVisible();
  if (joined) showJoin(*joined);
}

void Talmana::followOriginInHistory(const MonthFileOrigin& before, const MonthFileOrigin& after) {
  const QPointer<Talmana> self(this);
  appendToLastUndoStep(*RichEdit1->document(), [self, before, after](bool undone) {
    if (!self.isNull()) self->origin_ = undone ? before : after;
  });
}

void Talmana::sheetRestoredFrom() {
  // The origin stays the file the sheet last showed: notes written there
  // since, which the user never saw, are asked about at the save.
  showSharedDaysOfSheet();
  RichEdit1->document()->setModified(true);
}

}  // namespace dodurada
