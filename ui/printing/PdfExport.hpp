#pragma once
// The sheet as a PDF file, for users without a printer: laid out as printing
// lays it out, on the paper of the user's region.

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <functional>

#include "ui/printing/PrintChoices.hpp"

class QLocale;
class QPrinter;
class QTextDocument;

namespace dodurada {

// The margin around the sheet on every side of a PDF page, in millimetres.
inline constexpr double kPdfMarginMillimetres = kPrintMarginMillimetres;

// The page of an exported PDF: the paper of the locale's region
// (regionPaper), or `paper`; portrait, with kPdfMarginMillimetres on every
// side.
QPageLayout pdfPageLayout(const QLocale& locale);
QPageLayout pdfPageLayout(const QPageSize& paper);

// Writes the document as a PDF at `path`, page after page as printing lays
// it out on pdfPageLayout(locale); text with no colour of its own is drawn in
// defaultTextColour. The PDF goes to a temporary file beside `path`, written
// to the disk, then renamed over it: whenever the program or the machine
// stops, `path` is the old file or the new one, whole. An old file keeps
// its mode; a new one gets the mode any new file of the user's gets. A
// symbolic link is written through to its target, and stays. Throws
// std::runtime_error with a French message naming the file and the reason;
// any old file at `path` is then left as it was. Returns, in French, why the
// PDF written may not survive a power cut (the folder's flush failed), empty
// when it will.
QString exportPdf(const QTextDocument& document, const QString& path, const QLocale& locale,
                  const QColor& defaultTextColour = Qt::black);

// What it is made of, for any painting: `paint` draws on a PDF printer set
// up with pdfPageLayout(paper), under the document title `title`; the file
// is written as above, whole or not at all.
QString writePdf(const QString& path, const QPageSize& paper, const QString& title,
                 const std::function<void(QPrinter&)>& paint);

}  // namespace dodurada
