// A saved month sheet as Debian's RTF readers see it: pandoc finds its lines as
// paragraphs and the notes' list and table as a list and a table, unrtf its red
// Sunday lines and its font. Skipped when a reader is not installed.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include "SheetFixture.hpp"
#include "store/MonthFile.hpp"

namespace {

// Runs a reader on the file; its standard output, or a null array on failure.
QByteArray run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // The order matters: the exit status and code mean something only once the process has ended. A
  // program that cannot start and one still running after 60 seconds both make the wait return
  // false.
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
      // A Span holds its attributes first and its inlines second. Passing the whole pair on would
      // lose the text, because the loop expects objects and would find two arrays.
      text += inlineText(content.toArray().at(1).toArray());
    } else if (content.isArray()) {
      text += inlineText(content.toArray());  // Strong, Emph, Underline, Strikeout …
    }
  }
  return text;
}

// The directory and the file in it are deleted with this struct, so it must outlive the reader's
// run. The save functions fill the caller's object instead of returning one.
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
  // Taken from the document in memory, not from the file, so that a comparison shows what saving
  // or reading lost.
  saved.lines = dodurada::test::blockTexts(sheet);
}

// The sheet with notes after the 6th: a numbered list of two items and a
// 2 × 2 table.
void saveSheetWithListAndTable(SavedSheet& saved) {
  QTextDocument sheet;
  dodurada::test::writeMaySheet(sheet);
  // Blocks are numbered from 0, so this is the ninth. The number depends on how many lines the
  // fixture writes before the 1st.
  QTextCursor cursor(sheet.findBlockByNumber(8));
  // From the start of the block, insertBlock would push the day's own line down instead of opening
  // a new one after it.
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertBlock();
  QTextListFormat numbered;
  numbered.setStyle(QTextListFormat::ListDecimal);
  // Makes the current block the first item. A block inserted from inside a list joins it, which is
  // how the second item comes about.
  cursor.createList(numbered);
  cursor.insertText(QStringLiteral("acheter le pain"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("appeler Marie"));
  cursor.insertBlock();
  // The block just inserted has joined the list as well. It is taken out, and its format cleared,
  // so that the list ends at two items and the next text is an ordinary paragraph.
  cursor.currentList()->remove(cursor.block());
  cursor.setBlockFormat(QTextBlockFormat{});
  cursor.insertText(QStringLiteral("Tableau :"));
  QTextTable* table = cursor.insertTable(2, 2);
  const QStringList cells{QStringLiteral("matin"), QStringLiteral("soir"),
                          QStringLiteral("courses"), QStringLiteral("cinéma")};
  // Fills row by row: i = 2 gives row 1, column 0, "courses". The test relies on this order when
  // it joins the cells.
  for (int i = 0; i < 4; ++i)
    table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(cells[i]);
  // Sets the path but leaves saved.lines empty.
  saved.path = saved.dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
  dodurada::saveMonthFile(sheet, saved.path);
}

QJsonArray pandocBlocks(const QString& path) {
  const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
  const QByteArray json = run(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"),
                                       QStringLiteral("-t"), QStringLiteral("json"), path});
  // A failed run needs no check here: null bytes parse to a null document, whose missing "blocks"
  // gives an empty array. Callers test for that.
  return QJsonDocument::fromJson(json).object().value("blocks").toArray();
}

// Every string of a pandoc element, depth first.
QStringList strings(const QJsonValue& value) {
  // Descends through arrays and the "c" member of objects. Bare strings, such as those in
  // attributes, are neither and add nothing, so only the text of Str elements is collected.
  QStringList found;
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    if (object.value(QLatin1String("t")).toString() == QLatin1String("Str")) {
      found << object.value(QLatin1String("c")).toString();
    } else {
      found << strings(object.value(QLatin1String("c")));
    }
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) found << strings(item);
  }
  return found;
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
    // Looks at top-level blocks only: a line that pandoc took for part of a list or table would be
    // missing and fail the comparison.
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
    // One more than the 31 day lines counted in the unrtf test. It keeps a shortened fixture from
    // passing with few or no lines to compare.
    QCOMPARE(expected.size(), 32);
    QCOMPARE(paragraphs, expected);
  }

  void pandocSeesTheListAndTheTable() {
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
      QSKIP("pandoc n'est pas installé : test sauté");
    SavedSheet saved;
    saveSheetWithListAndTable(saved);
    const QJsonArray blocks = pandocBlocks(saved.path);
    QVERIFY(!blocks.isEmpty());
    // Both start as null and stay so if no such block turns up, which the isObject checks below
    // report.
    QJsonValue list;
    QJsonValue table;
    for (const QJsonValue& block : blocks) {
      const QString type = block.toObject().value(QLatin1String("t")).toString();
      if (type == QLatin1String("OrderedList")) list = block;
      if (type == QLatin1String("Table")) table = block;
    }
    QVERIFY2(list.isObject(), "pandoc ne voit pas de liste numérotée");
    // pandoc cuts words at accents and spaces: compare the letters.
    QCOMPARE(strings(list).join(QString()), QStringLiteral("acheterlepainappelerMarie"));
    QVERIFY2(table.isObject(), "pandoc ne voit pas de tableau");
    QCOMPARE(strings(table).join(QString()), QStringLiteral("matinsoircoursescinéma"));
  }

  void unrtfShowsRedSundaysAndTheFont() {
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) QSKIP("unrtf n'est pas installé : test sauté");
    SavedSheet saved;
    saveSheet(saved);
    // Latin-1 accepts any byte, so decoding cannot fail. Accented letters may come out wrong, but
    // the day name, dates and colours looked for are plain ASCII.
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
      // Dates of both months occur among the day lines. Other coloured text, such as a heading, is
      // passed over and not counted.
      if (!text.contains(QLatin1String("/05/2024")) && !text.contains(QLatin1String("/06/2024"))) {
        continue;
      }
      ++days;
      const bool sunday = text.startsWith(QLatin1String("Dimanche"));
      // Other days must be explicitly black, so red running on past a Sunday line fails too.
      QCOMPARE(found.captured(1).toLower(),
               sunday ? QStringLiteral("#ff0000") : QStringLiteral("#000000"));
    }
    // Without this count, a change in unrtf's markup would leave the pattern with no match and the
    // test would pass having compared nothing.
    QCOMPARE(days, 31);
  }
};

QTEST_MAIN(RtfInteropTest)
#include "tst_rtf_interop.moc"
