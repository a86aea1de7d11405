#include "ui/printing/PdfExport.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QTemporaryFile>
#include <QTextDocument>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/FileSystem.hpp"
#include "ui/printing/SheetPrinter.hpp"

namespace dodurada {
namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
  throw std::runtime_error(QStringLiteral("Impossible d'exporter le PDF %1 : %2.")
                               .arg(QDir::toNativeSeparators(path), reason)
                               .toStdString());
}

// The mode a new file of the user's gets: read and write as the umask allows.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Qt's PDF writer does not report a failed write (a full disk): a PDF it
// finished whole ends with its trailer. The file is also flushed to the disk
// before it may replace the old one.
void checkAndFlush(const QString& temporary, const QString& path) {
  fs::Descriptor file(::open(fs::native(temporary).constData(), O_RDWR | O_CLOEXEC));
  if (!file.valid()) fail(path, fs::reason(errno));
  constexpr char kTrailer[] = "%%EOF";
  char tail[64] = {};
  const off_t size = ::lseek(file.get(), 0, SEEK_END);
  const off_t from = size > off_t{sizeof tail} ? size - off_t{sizeof tail} : 0;
  const ssize_t read = ::pread(file.get(), tail, sizeof tail - 1, from);
  if (read <= 0 || QByteArray(tail, static_cast<qsizetype>(read)).indexOf(kTrailer) < 0) {
    fail(path, QStringLiteral("le fichier n'a pas pu être écrit en entier"));
  }
  if (::fchmod(file.get(), newFileMode()) != 0 || ::fsync(file.get()) != 0 || !file.close()) {
    fail(path, fs::reason(errno));
  }
}

}  // namespace

QPageLayout pdfPageLayout(const QLocale& locale) {
  const QPageSize paper(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
  const QMarginsF margins(kPdfMarginMillimetres, kPdfMarginMillimetres, kPdfMarginMillimetres,
                          kPdfMarginMillimetres);
  return QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

void exportPdf(const QTextDocument& document, const QString& path, const QLocale& locale,
               const QColor& defaultTextColour) {
  const QFileInfo target(path);
  // A unique name beside the target, so the rename stays on one file system
  // and two exports at once never share it; removed unless renamed.
  QTemporaryFile temporary(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() +
                                                         QStringLiteral(".XXXXXX")));
  if (!temporary.open()) fail(path, fs::reason(errno));
  temporary.close();

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(temporary.fileName());
  printer.setDocName(QString::fromLatin1(kPrintJobTitle));
  printer.setCreator(QString::fromLatin1(kPrintJobTitle));
  printer.setColorMode(QPrinter::Color);
  printer.setPageLayout(pdfPageLayout(locale));
  printer.setFullPage(false);
  try {
    printDocument(document, printer, defaultTextColour);
  } catch (const std::runtime_error& error) {
    fail(path, QString::fromUtf8(error.what()));
  }
  checkAndFlush(temporary.fileName(), path);
  if (::rename(fs::native(temporary.fileName()).constData(), fs::native(path).constData()) != 0) {
    fail(path, fs::reason(errno));
  }
  temporary.setAutoRemove(false);
  // The rename itself survives a power cut once the folder is on the disk.
  if (!fs::syncFolder(target.absolutePath())) fail(path, fs::reason(errno));
}

}  // namespace dodurada
