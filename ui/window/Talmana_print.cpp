// Printing the sheet: the button's direct print on the current printer; the
// print dialog, the preview and the PDF export with Dodurada's own choices
// (the months, fitting, the sheet or the wall grid), each month printed as
// its sheet would show it.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/date.hpp"
#include "core/date_text.hpp"
#include "core/day_line_text.hpp"
#include "core/holidays.hpp"
#include "core/moon_phases.hpp"
#include "core/sheet_form.hpp"
#include "store/MonthFile.hpp"
#include "store/SharedDays.hpp"
#include "ui/CalendarLines.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"
#include "ui/SheetDocument.hpp"
#include "ui/dialogs/PrintOptionsPanel.hpp"
#include "ui/dialogs/PrintPreviewDialog.hpp"
#include "ui/printing/CalendarGrid.hpp"
#include "ui/printing/MonthPages.hpp"
#include "ui/printing/PdfExport.hpp"
#include "ui/printing/SheetPrinter.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {
namespace {

// How long the line saying where a print went stays in the status bar.
constexpr int kStatusMilliseconds = 15'000;

// With no printer the sheet can still leave as a PDF, to be printed
// elsewhere: the error box offers it. True when the user takes it.
bool pdfInstead(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message,
                  QMessageBox::Save | QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("noPrinter"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("E&xporter en PDF…"));
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  return runModal(box) == QMessageBox::Save;
}

// The user's documents folder, or the home folder where there is none.
QString documentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString fromStd(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A day's notes as the grid shows them: their text, paragraph after
// paragraph, without the pictures.
QString notesText(const QTextDocument& document, const NotePiece& piece) {
  QTextCursor cursor(const_cast<QTextDocument*>(&document));
  cursor.setPosition(piece.start);
  cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.remove(QChar::ObjectReplacementCharacter);
  return text.trimmed();
}

// A status line and, after it, the months a print left out.
QString withLeftOut(const QString& line, const QString& leftOut) {
  return leftOut.isEmpty() ? line : line + QLatin1Char(' ') + leftOut;
}

// The documents read for a print, kept while it runs.
using ScratchSheets = std::vector<std::unique_ptr<QTextDocument>>;

}  // namespace

// Lines without a colour of their own show in the view's default colour,
// which the view keeps in its palette.
void Talmana::pourimprimerClick() {
  try {
    const QString printer =
        printOnDefaultPrinter(*RichEdit1->document(), RichEdit1->palette().color(QPalette::Text));
    tellWherePrintWent(printer);
  } catch (const NoPrinterError& error) {
    if (pdfInstead(this, QString::fromUtf8(error.what()))) exporterpdfClick();
  }
}

void Talmana::tellWherePrintWent(const QString& printer, const QString& leftOut) {
  statusBar()->showMessage(
      withLeftOut(QStringLiteral("Envoyé à l'imprimante « %1 ».").arg(printer), leftOut),
      kStatusMilliseconds);
}

MonthSheet Talmana::composeSheetOf(QDate first) const {
  const std::string month = frenchMonth(first.month()).toStdString();
  const std::string headerYear = decimalText(first.year());
  const SheetForm form = sheetForm();
  return composeMonthSheet(SheetRequest{
      encodeDate(static_cast<unsigned>(first.year()), static_cast<unsigned>(first.month()), 1U),
      month, headerYear, form});
}

PrintedMonth Talmana::printedMonth(QDate first, const QTextDocument& sheet) const {
  PrintedMonth month;
  month.first = first;
  month.sheet = &sheet;
  month.textColour = lacouleur;
  month.title = frenchMonth(first.month()) + QLatin1Char(' ') + QString::number(first.year());
  const SheetForm form = sheetForm();
  // The moon's phases as the day lines name them, each as its symbol.
  SheetForm moonOnly = form;
  moonOnly.weekNumbers = false;
  for (int day = 1; day <= first.daysInMonth(); ++day) {
    const DaySerial serial =
        encodeDate(static_cast<unsigned>(first.year()), static_cast<unsigned>(first.month()),
                   static_cast<unsigned>(day));
    const auto index = static_cast<std::size_t>(day - 1);
    if (const Holiday* holiday = holidayOn(serial, *form.region)) {
      month.holidays[index] = fromStd(holiday->label);
    }
    if (!form.moonPhases) continue;
    for (const std::string& extra : dayLineExtras(serial, moonOnly)) {
      for (const MoonPhase phase :
           {MoonPhase::New, MoonPhase::FirstQuarter, MoonPhase::Full, MoonPhase::LastQuarter}) {
        if (std::string_view(extra).ends_with(moonPhaseName(phase))) {
          month.moons[index] += moonSymbol(phase);
        }
      }
    }
  }
  const SheetNotes notes = readSheetNotes(sheet, first, form);
  for (const NotePiece& piece : notes.pieces) {
    if (!piece.holdsNotes || piece.day < 0 || piece.day >= first.daysInMonth()) continue;
    QString& text = month.notes[static_cast<std::size_t>(piece.day)];
    const QString more = notesText(sheet, piece);
    if (!more.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + more;
  }
  return month;
}

std::unique_ptr<QTextDocument> Talmana::sheetOffScreen(QDate first, QString& refusal) const {
  // As the sheet would show the month: its month file, else a fresh sheet,
  // in the view's font, with the next month's first days as that month's
  // file holds them; the view itself is never touched.
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(RichEdit1->document()->defaultFont());
  const QString path = monthFileToLoad(monthFolders(), monthFileName(first.month(), first.year()));
  const MonthFileLoad load = loadMonthFile(path, *document);
  if (load.outcome == MonthFileLoad::Outcome::Refused) {
    refusal = load.message;
    return nullptr;
  }
  if (!load) writeSheet(*document, composeSheetOf(first), lacouleur);
  showSharedDays(*document, first, monthFolders(), sheetForm());
  putCalendarLines(*document, first, sheetForm(), calendarLinesOf(first));
  return document;
}

QString Talmana::paintChoices(QPrinter& printer, const PrintChoices& choices) const {
  ScratchSheets scratch;
  QList<PrintedMonth> months;
  QStringList leftOut;
  for (const QDate first : printedMonths(choices, sheetMonth_)) {
    // The month on screen prints what the sheet shows, unsaved notes too.
    if (first == sheetMonth_) {
      months << printedMonth(first, *RichEdit1->document());
      continue;
    }
    QString refusal;
    std::unique_ptr<QTextDocument> sheet = sheetOffScreen(first, refusal);
    if (!sheet) {
      // Never a blank sheet in its place: the month is named instead.
      leftOut << QStringLiteral("%1 %2 : %3")
                     .arg(frenchMonth(first.month()).toLower())
                     .arg(first.year())
                     .arg(refusal);
      continue;
    }
    scratch.push_back(std::move(sheet));
    months << printedMonth(first, *scratch.back());
  }
  const QString said = leftOut.isEmpty()
                           ? QString()
                           : QStringLiteral("Non imprimé%1 : %2")
                                 .arg(leftOut.size() > 1 ? QStringLiteral("s") : QString(),
                                      leftOut.join(QStringLiteral(" ; ")));
  if (months.isEmpty()) throw std::runtime_error(said.toStdString());
  preparePrinter(printer, choices);
  paintMonths(printer, months, choices);
  return said;
}

void Talmana::imprimerClick() { printWithDialog(rememberedPrintChoices(sheetMonth_)); }

void Talmana::printWithDialog(const PrintChoices& remembered) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setColorMode(QPrinter::Color);
  givePaper(printer, remembered, environment_.locale);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("printDialog"));
  dialog.setWindowTitle(QStringLiteral("Imprimer"));
  auto* options =
      new PrintOptionsPanel(remembered, QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 1), &dialog);
  dialog.setOptionTabs({options});
  if (runModal(dialog) != QDialog::Accepted) return;
  const PrintChoices choices = options->choices();
  rememberPrintChoices(choices);
  printer.setDocName(printJobTitle(printedMonths(choices, sheetMonth_)));
  const QString leftOut = paintChoices(printer, choices);
  if (printer.outputFormat() == QPrinter::NativeFormat) {
    tellWherePrintWent(printer.printerName(), leftOut);
  } else {
    statusBar()->showMessage(
        withLeftOut(QStringLiteral("Enregistré dans « %1 ».")
                        .arg(QDir::toNativeSeparators(printer.outputFileName())),
                    leftOut),
        kStatusMilliseconds);
  }
}

void Talmana::apercuClick() {
  const PrintChoices remembered = rememberedPrintChoices(sheetMonth_);
  QPrinter printer(QPrinter::HighResolution);
  printer.setColorMode(QPrinter::Color);
  givePaper(printer, remembered, environment_.locale);
  PrintPreviewDialog dialog(
      printer, remembered, QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 1),
      [this](QPrinter& target, const PrintChoices& choices) {
        return paintChoices(target, choices);
      },
      this);
  // Choices are kept when they are used: a preview closed leaves them.
  if (runModal(dialog) != PrintPreviewDialog::kPrint) return;
  PrintChoices choices = dialog.choices();
  choices.paper = remembered.paper;
  rememberPrintChoices(choices);
  printWithDialog(choices);
}

void Talmana::exporterpdfClick() {
  const PrintChoices remembered = rememberedPrintChoices(sheetMonth_);
  QDialog optionsDialog(this);
  optionsDialog.setObjectName(QStringLiteral("pdfOptionsDialog"));
  optionsDialog.setWindowTitle(QStringLiteral("Exporter en PDF : mois et disposition"));
  auto* options = new PrintOptionsPanel(remembered, QDate(kFirstYear, 1, 1),
                                        QDate(kLastYear, 12, 1), &optionsDialog);
  // The paper: the one chosen last time, else the region's.
  auto* paper = new QComboBox(&optionsDialog);
  paper->setObjectName(QStringLiteral("papier"));
  for (const auto& [id, label] : choosablePapers()) paper->addItem(label, static_cast<int>(id));
  paper->setCurrentIndex(std::max(
      0, paper->findData(static_cast<int>(paperOf(remembered, environment_.locale).id()))));
  auto* paperLabel = new QLabel(QStringLiteral("&Papier :"), &optionsDialog);
  paperLabel->setBuddy(paper);
  auto* paperRow = new QHBoxLayout;
  paperRow->addWidget(paperLabel);
  paperRow->addWidget(paper);
  paperRow->addStretch();
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &optionsDialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Exporter…"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, &optionsDialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &optionsDialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&optionsDialog);
  layout->addWidget(options);
  layout->addLayout(paperRow);
  layout->addWidget(buttons);
  if (runModal(optionsDialog) != QDialog::Accepted) return;
  PrintChoices choices = options->choices();
  const auto chosenPaper = static_cast<QPageSize::PageSizeId>(paper->currentData().toInt());
  // The region's paper left as it was is not a choice of the user's.
  choices.paper = chosenPaper == regionPaper(environment_.locale) && !remembered.paper
                      ? std::nullopt
                      : std::optional(chosenPaper);

  const QList<QDate> months = printedMonths(choices, sheetMonth_);
  const auto fileMonth = [](QDate month) {
    return QStringLiteral("%1_%2").arg(month.month()).arg(month.year());
  };
  const QString name = months.size() == 1
                           ? QStringLiteral("Dodurada_%1.pdf").arg(fileMonth(months.front()))
                           : QStringLiteral("Dodurada_%1-%2.pdf")
                                 .arg(fileMonth(months.front()), fileMonth(months.back()));
  QFileDialog dialog(this, QStringLiteral("Exporter en PDF"));
  dialog.setObjectName(QStringLiteral("pdfExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("Documents PDF (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setDirectory(documentsFolder());
  dialog.selectFile(QDir(documentsFolder()).filePath(name));
  if (runModal(dialog) != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return;
  // Choices are kept when they are used, not when the export is cancelled.
  rememberPrintChoices(choices);
  QString leftOut;
  const QString warning =
      writePdf(chosen.front(), paperOf(choices, environment_.locale), printJobTitle(months),
               [&](QPrinter& printer) { leftOut = paintChoices(printer, choices); });
  if (!leftOut.isEmpty()) {
    statusBar()->showMessage(
        withLeftOut(
            QStringLiteral("Exporté dans « %1 ».").arg(QDir::toNativeSeparators(chosen.front())),
            leftOut),
        kStatusMilliseconds);
  }
  // Exported, but perhaps not yet for good: the user hears it.
  if (!warning.isEmpty()) throw std::runtime_error(warning.toStdString());
}

}  // namespace dodurada
