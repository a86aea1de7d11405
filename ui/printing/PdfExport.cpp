#include "ui/printing/PdfExport.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QRandomGenerator>
#include <QString>
#include <QTextDocument>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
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

// Qt's PDF writer does not report a failed write (a full disk): a PDF it
// finished whole ends with its trailer. The file is also flushed to the disk
// before it may replace the old one, with the old one's mode if any.
void checkAndFlush(const QString& temporary, const QString& path,
                   const std::optional<mode_t>& oldMode) {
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
  if ((oldMode && ::fchmod(file.get(), *oldMode) != 0) || ::fsync(file.get()) != 0 ||
      !file.close()) {
    fail(path, fs::reason(errno));
  }
}

// A file of this export alone beside the target, removed unless renamed.
class Temporary {
 public:
  explicit Temporary(const QString& target) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100 && !fd_.valid(); ++attempt) {
      name_ = info.absoluteDir().filePath(
          QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
          QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".tmp"));
      // 0666 less the umask, as the system gives any new file: the umask is
      // never changed, as other threads may create files meanwhile.
      fd_.reset(::open(fs::native(name_).constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
      if (!fd_.valid() && errno != EEXIST) break;
    }
  }
  ~Temporary() {
    if (!kept_ && fd_.valid()) ::unlink(fs::native(name_).constData());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  bool valid() const { return fd_.valid(); }
  const QString& name() const { return name_; }
  void keep() { kept_ = true; }

 private:
  QString name_;
  fs::Descriptor fd_;
  bool kept_ = false;
};

}  // namespace

QPageLayout pdfPageLayout(const QLocale& locale) {
  return pdfPageLayout(QPageSize(regionPaper(locale)));
}

QPageLayout pdfPageLayout(const QPageSize& paper) {
  const QMarginsF margins(kPdfMarginMillimetres, kPdfMarginMillimetres, kPdfMarginMillimetres,
                          kPdfMarginMillimetres);
  return QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

QString writePdf(const QString& requested, const QPageSize& paper, const QString& title,
                 const std::function<void(QPrinter&)>& paint) {
  // A link is written through: its target gets the PDF, the link stays.
  const QFileInfo asked(requested);
  if (asked.isSymLink() && !asked.exists()) {
    fail(requested, QStringLiteral("c'est un lien symbolique vers un fichier qui n'existe pas"));
  }
  const QString path = asked.isSymLink() ? asked.canonicalFilePath() : requested;
  const QFileInfo target(path);
  std::optional<mode_t> oldMode;
  struct stat old {};
  if (::stat(fs::native(path).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
    oldMode = old.st_mode & 07777;
  }
  // A unique name beside the target, so the rename stays on one file system
  // and two exports at once never share it; removed unless renamed.
  Temporary temporary(path);
  if (!temporary.valid()) fail(requested, fs::reason(errno));

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(temporary.name());
  printer.setDocName(title);
  printer.setCreator(QString::fromLatin1(kPrintJobTitle));
  printer.setColorMode(QPrinter::Color);
  printer.setPageLayout(pdfPageLayout(paper));
  printer.setFullPage(false);
  try {
    paint(printer);
  } catch (const std::runtime_error& error) {
    fail(requested, QString::fromUtf8(error.what()));
  }
  checkAndFlush(temporary.name(), requested, oldMode);
  if (::rename(fs::native(temporary.name()).constData(), fs::native(path).constData()) != 0) {
    fail(requested, fs::reason(errno));
  }
  temporary.keep();
  // The rename itself survives a power cut once the folder is on the disk;
  // the PDF is there all the same.
  if (!fs::syncFolder(target.absolutePath())) {
    return QStringLiteral(
               "Le PDF %1 a été exporté, mais le système n'a pas confirmé son écriture sur le "
               "disque (%2) : il pourrait ne pas survivre à une coupure de courant.")
        .arg(QDir::toNativeSeparators(requested), fs::reason(errno));
  }
  return {};
}

QString exportPdf(const QTextDocument& document, const QString& path, const QLocale& locale,
                  const QColor& defaultTextColour) {
  return writePdf(path, QPageSize(regionPaper(locale)), QString::fromLatin1(kPrintJobTitle),
                  [&](QPrinter& printer) { printDocument(document, printer, defaultTextColour); });
}

}  // namespace dodurada
