/*
 * Prepares the May 2024 sheet for tests, adds text at chosen lines, and sends a sheet through
 * LibreOffice and back. The round trip writes RTF to a temporary folder, runs the converter on it
 * and loads the result into a second document. The temporary folder and the files in it go when
 * the function returns.
 */
#include "SheetFixture.hpp"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "core/date.hpp"
#include "core/month_sheet.hpp"
#include "core/movable_feasts.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "tests/TestFiles.hpp"
#include "ui/SheetDocument.hpp"

namespace dodurada::test {

void writeMaySheet(QTextDocument& document) {
  QFont font(QString::fromLatin1(kSheetFamily), 12);
  font.setBold(true);
  font.setUnderline(true);
  document.setDefaultFont(font);
  const SheetRequest request{encodeDate(2024, 5, 1), "Mai", "2024", kFrenchForm};
  writeSheet(document, composeMonthSheet(request), Qt::black);
}

QTextCursor endOfBlock(QTextDocument& document, int block) {
  QTextCursor cursor(document.findBlockByNumber(block));
  cursor.movePosition(QTextCursor::EndOfBlock);
  return cursor;
}

void typeAfterDay(QTextDocument& document, int day, const QString& text) {
  // Day 0 is block 3 and day 30 is block 33; callers pass the day of the month less one.
  endOfBlock(document, kFirstDayBlock + day).insertText(text);
}

QString throughLibreOffice(const QString& office, const QTextDocument& sheet, QTextDocument& back) {
  QTemporaryDir dir;
  // The converter keeps the base name, so source and result need separate folders or they would
  // share one path.
  const QString source = dir.filePath(QStringLiteral("source/Dodurada_5_2024.rtf"));
  if (!QDir().mkpath(dir.filePath(QStringLiteral("source"))) ||
      !writeFile(source, rtf::writeRtf(sheet))) {
    return QStringLiteral("the month file could not be written");
  }
  QProcess process;
  // A profile of its own: no first-start dialog, no lock shared with a
  // LibreOffice the user has open.
  process.start(office,
                {QStringLiteral("-env:UserInstallation=") +
                     QUrl::fromLocalFile(dir.filePath(QStringLiteral("profil"))).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--norestore"),
                 QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"),
                 dir.filePath(QStringLiteral("office")), source});
  // The wait is at most two minutes, and it also fails if the program could not be started. A run
  // that ends without writing its file is caught by the load below.
  if (!process.waitForFinished(120000)) return QStringLiteral("LibreOffice did not answer");
  const MonthFileLoad load =
      loadMonthFile(dir.filePath(QStringLiteral("office/Dodurada_5_2024.rtf")), back);
  return load ? QString() : load.message;
}

}  // namespace dodurada::test
