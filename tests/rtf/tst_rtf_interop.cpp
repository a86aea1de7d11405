// A saved month sheet as Debian's RTF readers see it: pandoc finds its lines as
// paragraphs, unrtf its red Sunday lines and its font. Skipped when a reader is
// not installed.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "SheetFixture.hpp"
#include "rtf/MonthFile.hpp"

namespace {

// Runs a reader on the file; its standard output, or a null array on failure.
QByteArray run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    qWarning() << program << process.readAllStandardError();
    return {};
  }
  return process.readAllStandardOutput();
}

// The text of pandoc inlines: words, spaces and what styles wrap.
QString inlineText(const QJsonArray& inlines) {
  QString text;
  for (const QJsonValue& value : inlines) {
    const QJsonObject item = value.toObject();
    const QString type = item.value(QLatin1String("t")).toString();
    const QJsonValue content = item.value(QLatin1String("c"));
    if (type == QLatin1String("Str")) {
      text += content.toString();
    } else if (type == QLatin1String("Space") || type == QLatin1String("SoftBreak") ||
               type == QLatin1String("LineBreak")) {
      text += u' ';
    } else if (type == QLatin1String("Span")) {
      text += inlineText(content.toArray().at(1).toArray());
    } else if (content.isArray()) {
      text += inlineText(content.toArray());  // Strong, Emph, Underline, Strikeout …
    }
  }
  return text;
}

struct SavedSheet {
  QTemporaryDir dir;
  QString path;
  QStringList lines;
};

void saveSheet(SavedSheet& saved) {
  QTextDocument sheet;
  dodurada::test::writeMaySheet(sheet);
  saved.path = saved.dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
  dodurada::saveMonthFile(sheet, saved.path);
  saved.lines = dodurada::test::blockTexts(sheet);
}

}  // namespace

class RtfInteropTest : public QObject {
  Q_OBJECT

 private slots:
  void pandocReadsTheLines() {
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty()) QSKIP("pandoc n'est pas installé : test sauté");
    SavedSheet saved;
    saveSheet(saved);
    const QByteArray json = run(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"),
                                         QStringLiteral("-t"), QStringLiteral("json"), saved.path});
    QVERIFY(!json.isNull());

    QStringList paragraphs;
    const QJsonArray blocks = QJsonDocument::fromJson(json).object().value("blocks").toArray();
    for (const QJsonValue& block : blocks) {
      const QString type = block.toObject().value(QLatin1String("t")).toString();
      if (type == QLatin1String("Para") || type == QLatin1String("Plain")) {
        paragraphs << inlineText(block.toObject().value(QLatin1String("c")).toArray()).simplified();
      }
    }
    // pandoc drops the two lines of spaces and runs of spaces become one.
    QStringList expected;
    for (const QString& line : saved.lines) {
      if (!line.trimmed().isEmpty()) expected << line.simplified();
    }
    QCOMPARE(expected.size(), 32);
    QCOMPARE(paragraphs, expected);
  }

  void unrtfShowsRedSundaysAndTheFont() {
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) QSKIP("unrtf n'est pas installé : test sauté");
    SavedSheet saved;
    saveSheet(saved);
    const QString html = QString::fromLatin1(run(unrtf, {QStringLiteral("--html"), saved.path}));
    QVERIFY(!html.isEmpty());
    QVERIFY(html.contains(QLatin1String(dodurada::test::kSheetFamily)));

    // Each day line with the colour it is drawn in.
    static const QRegularExpression coloured(
        QStringLiteral("<font color=\"(#[0-9a-fA-F]{6})\">([^<]*)"));
    int days = 0;
    for (auto match = coloured.globalMatch(html); match.hasNext();) {
      const QRegularExpressionMatch found = match.next();
      const QString text = found.captured(2);
      if (!text.contains(QLatin1String("/05/2024")) && !text.contains(QLatin1String("/06/2024"))) {
        continue;
      }
      ++days;
      const bool sunday = text.startsWith(QLatin1String("Dimanche"));
      QCOMPARE(found.captured(1).toLower(),
               sunday ? QStringLiteral("#ff0000") : QStringLiteral("#000000"));
    }
    QCOMPARE(days, 31);
  }
};

QTEST_MAIN(RtfInteropTest)
#include "tst_rtf_interop.moc"
