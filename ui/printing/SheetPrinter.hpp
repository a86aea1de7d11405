#pragma once
// Printing a rich text document on a printer, page after page, laid out over
// the printer's printable area and drawn as the view shows it.

#include <QColor>
#include <QPainter>
#include <QString>
#include <stdexcept>

class QPrinter;
class QTextDocument;

namespace dodurada {

// No printer is installed: the sheet can still leave the program as a PDF.
class NoPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The job title the system's print queue shows for every job of the program.
inline constexpr char kPrintJobTitle[] = "Dodurada";

// A painter on a printer for one job: each page is begun through nextPage,
// and end() hands the job to the queue. Each step throws
// std::runtime_error, with a French message, when the printer refuses it.
class PrintPainter {
 public:
  explicit PrintPainter(QPrinter& printer) : printer_(printer) {}
  // A job left unended (a step threw) is aborted, never sent half-painted.
  ~PrintPainter();
  PrintPainter(const PrintPainter&) = delete;
  PrintPainter& operator=(const PrintPainter&) = delete;
  void begin();
  // Before every page, the first included.
  void nextPage();
  void end();
  QPainter& painter() { return painter_; }

 private:
  QPrinter& printer_;
  QPainter painter_;
  int pages_ = 0;
  bool sendsJob_ = false;
};

// Prints the whole document on the printer as it is configured: the text is
// laid out over the printer's page rectangle and runs on as many pages as it
// needs. Text that carries no colour of its own is drawn in defaultTextColour
// (a view's default colour lives in its palette, not in the document).
// Throws std::runtime_error, with a French message, when the printer refuses
// the job; nothing is printed then.
void printDocument(const QTextDocument& document, QPrinter& printer,
                   const QColor& defaultTextColour = Qt::black);

// Prints the document on the system's default printer, in colour, without a
// dialog, under the job title above, over the printer's whole printable area
// with no margin of the program's own. Throws std::runtime_error, with a
// French message, when the job is refused; NoPrinterError when no printer is
// installed. Returns the printer's name.
QString printOnDefaultPrinter(const QTextDocument& document,
                              const QColor& defaultTextColour = Qt::black);

}  // namespace dodurada
