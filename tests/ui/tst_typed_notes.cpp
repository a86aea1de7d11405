// Notes typed on the sheet look written, not like the sheet's lines: typed
// at the end of a day line (or in its rule's spaces), a note gets a
// paragraph of its own right below the line, in the sheet's font and size,
// neither bold nor underlined, in the main colour, a Sunday's too; the day
// line stays as it was. A note already on a line goes on there.

#include <QFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/SheetNotes.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// June 2024: the 2nd is a Sunday, the 3rd a Monday; block 2 + day is the
// line of `day`.
int lineOf(int day) { return 2 + day; }

enum class Caret {
  LineEnd,      // after the rule's spaces
  InTheRule,    // three spaces past the label's end
  LabelMiddle,  // inside the weekday's name
};

// The char format of the character at `position`.
QTextCharFormat formatAt(QTextDocument& document, int position) {
  QTextCursor cursor(&document);
  cursor.setPosition(position + 1);
  return cursor.charFormat();
}

}  // namespace

Q_DECLARE_METATYPE(Caret)

class TypedNotesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;

 private slots:
  void typedAfterADayLine_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<QString>("before");  // a note already on the line
    QTest::addColumn<bool>("enterFirst");
    QTest::addColumn<bool>("ownParagraph");
    QTest::newRow("end of Monday's line") << 3 << Caret::LineEnd << QString() << false << true;
    QTest::newRow("end of Sunday's line") << 2 << Caret::LineEnd << QString() << false << true;
    QTest::newRow("in the rule's spaces") << 3 << Caret::InTheRule << QString() << false << true;
    QTest::newRow("Enter at the end, then typed")
        << 2 << Caret::LineEnd << QString() << true << true;
    QTest::newRow("the 31st running into July")
        << 31 << Caret::LineEnd << QString() << false << true;
    QTest::newRow("after a note already on the line")
        << 3 << Caret::LineEnd << QStringLiteral("réunion") << false << false;
  }
  void typedAfterADayLine() {
    QFETCH(int, day);
    QFETCH(Caret, caret);
    QFETCH(QString, before);
    QFETCH(bool, enterFirst);
    QFETCH(bool, ownParagraph);
    DialogScript dialogs;
    Environment environment = frenchEnvironment(QDate(2024, 6, 10));
    environment.programFolder = root_.path() + QLatin1Char('/');
    Talmana window(environment);
    QTextEdit* view = window.richEdit();
    QTextDocument& document = *view->document();
    if (!before.isEmpty()) typeAfterLine(view, lineOf(day), before);
    const QTextBlock line = document.findBlockByNumber(lineOf(day));
    const QString lineText = line.text();
    const QTextCharFormat lineFormat = formatAt(document, line.position());
    const int blocks = document.blockCount();

    QTextCursor cursor(line);
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (caret == Caret::InTheRule) {
      cursor.setPosition(line.position() + static_cast<int>(lineText.trimmed().size()) + 3);
    }
    view->setTextCursor(cursor);
    if (enterFirst) QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("Garage 9h"));

    const QTextBlock after = document.findBlockByNumber(lineOf(day));
    if (!ownParagraph) {
      // Going on with the note on the line, as it was typed.
      QCOMPARE(document.blockCount(), blocks);
      QCOMPARE(after.text(), lineText + QStringLiteral("Garage 9h"));
      return;
    }
    QCOMPARE(document.blockCount(), blocks + 1);
    QCOMPARE(after.text(), lineText);
    QCOMPARE(formatAt(document, after.position()), lineFormat);
    const QTextBlock note = after.next();
    QCOMPARE(note.text(), QStringLiteral("Garage 9h"));
    for (int offset = 0; offset < note.length() - 1; ++offset) {
      const QTextCharFormat format = formatAt(document, note.position() + offset);
      QVERIFY(format.fontWeight() < QFont::DemiBold);
      QVERIFY(!format.fontUnderline());
      QCOMPARE(format.foreground().color(), window.mainColour());
      // The sheet's own font and size: none of the note's own.
      QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
      QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
    }
    // The note is the day's.
    const SheetNotes notes = readSheetNotes(document, QDate(2024, 6, 1), SheetForm{"dd/MM/yyyy"});
    QVERIFY(notes.dayHoldsNotes[static_cast<std::size_t>(day - 1)]);
    int holding = 0;
    for (const bool holds : notes.dayHoldsNotes) holding += holds ? 1 : 0;
    QCOMPARE(holding, 1);
  }
};

DODURADA_UI_TEST_MAIN(TypedNotesTest)
#include "tst_typed_notes.moc"
