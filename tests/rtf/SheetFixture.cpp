#include "SheetFixture.hpp"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>

#include "core/date.hpp"
#include "core/month_sheet.hpp"
#include "core/movable_feasts.hpp"
#include "ui/SheetDocument.hpp"

namespace dodurada::test {

void writeMaySheet(QTextDocument& document) {
  QFont font(QString::fromLatin1(kSheetFamily), 12);
  font.setBold(true);
  font.setUnderline(true);
  document.setDefaultFont(font);
  const SheetRequest request{encodeDate(2024, 5, 1), 2024, "Mai", "2024", movableFeasts(2024)};
  writeSheet(document, composeMonthSheet(request), Qt::black);
}

QTextCursor endOfBlock(QTextDocument& document, int block) {
  QTextCursor cursor(document.findBlockByNumber(block));
  cursor.movePosition(QTextCursor::EndOfBlock);
  return cursor;
}

void typeAfterDay(QTextDocument& document, int day, const QString& text) {
  endOfBlock(document, kFirstDayBlock + day).insertText(text);
}

}  // namespace dodurada::test
