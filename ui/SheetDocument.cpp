#include "ui/SheetDocument.hpp"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace dodurada {

void writeSheet(QTextDocument& document, const MonthSheet& sheet, const QColor& mainColour) {
  // A rendering starts the view afresh: the user's undo history ends here, so
  // an undo cannot take the sheet away and leave an empty view.
  document.setUndoRedoEnabled(false);
  document.clear();
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  bool first = true;
  for (const SheetLine& line : sheet) {
    QTextCharFormat format;
    format.setForeground(line.red ? kSundayRed : mainColour);
    if (!first) cursor.insertBlock(QTextBlockFormat{}, format);
    cursor.setBlockCharFormat(format);
    cursor.insertText(QString::fromStdString(line.text), format);
    first = false;
  }
  cursor.endEditBlock();
  document.setUndoRedoEnabled(true);
}

}  // namespace dodurada
