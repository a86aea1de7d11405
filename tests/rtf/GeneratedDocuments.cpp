/*
 * Builds a document from random choices, all drawn from one generator started with the seed. A
 * main cursor moves forward through the document while items are added: paragraphs, list
 * paragraphs and tables. The same paragraph code fills table cells through a cursor of their own.
 * The current list and the picture count carry over from one item to the next, so the order of the
 * calls shapes the result.
 */
#include "GeneratedDocuments.hpp"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace dodurada::test {

namespace {

class Generator {
 public:
  // Adding, removing or reordering a draw from random_ changes the document that a given seed
  // makes.
  Generator(QTextDocument& document, quint32 seed)
      : document_(document), random_(seed), cursor_(&document) {}

  void fill() {
    document_.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    const int items = pick(3, 12);
    bool first = true;
    for (int i = 0; i < items; ++i) {
      const int kind = pick(0, 9);
      // Kind 0 is a table, 1 and 2 a list paragraph, 3 to 9 a plain one. A table cannot come
      // first; a first item of kind 0 becomes a list paragraph instead. The first item fills the
      // block that a new document already has, so no block is inserted for it.
      if (kind == 0 && !first) {
        table();
      } else {
        if (!first) cursor_.insertBlock();
        paragraph(cursor_, kind <= 2);
      }
      first = false;
    }
  }

 private:
  // bounded leaves out its upper end, so the + 1 makes both ends possible: pick(0, 2) gives 0, 1
  // or 2.
  int pick(int low, int high) { return static_cast<int>(random_.bounded(low, high + 1)); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  QTextCharFormat charFormat() {
    static const QStringList families{QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Liberation Serif"),
                                      QStringLiteral("DejaVu Sans Mono")};
    static const QList<QColor> colours{QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)};
    QTextCharFormat format;
    format.setFontFamilies(QStringList{families.at(pick(0, 2))});
    // Sizes run from 8 to 20 points in half point steps, the unit in which RTF counts font sizes.
    format.setFontPointSize(pick(16, 40) / 2.0);
    format.setFontWeight(chance(30) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chance(30));
    format.setFontUnderline(chance(30));
    format.setFontStrikeOut(chance(10));
    if (chance(40)) format.setForeground(colours.at(pick(0, 2)));
    if (chance(15)) format.setBackground(QColor(255, 255, 0));
    if (chance(10)) {
      format.setVerticalAlignment(chance(50) ? QTextCharFormat::AlignSuperScript
                                             : QTextCharFormat::AlignSubScript);
    }
    return format;
  }

  QString words() {
    // Braces and backslashes are RTF syntax, the tab is a control character, and the emoji takes
    // two UTF-16 units; the last entry is nothing but spaces.
    static const QStringList pool{QStringLiteral("Lundi"), QStringLiteral("réunion"),
                                  QStringLiteral("à 9h"),  QStringLiteral("Noël"),
                                  QStringLiteral("Ω ≠ ✓"), QStringLiteral("{accolade}"),
                                  QStringLiteral("\\"),    QStringLiteral("tab\tulation"),
                                  QStringLiteral("日本"),  QStringLiteral("😀"),
                                  QStringLiteral("  ")};
    QString text;
    for (int n = pick(1, 4); n > 0; --n) text += pool.at(pick(0, int(pool.size()) - 1)) + u' ';
    return text;
  }

  void paragraph(QTextCursor& cursor, bool inList) {
    QTextBlockFormat block;
    if (chance(30)) {
      static const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                   Qt::AlignJustify};
      block.setAlignment(alignments.at(pick(0, 3)));
    }
    // List paragraphs take their indentation from the list format, so they get no left margin or
    // first line indent here.
    if (!inList && chance(20)) block.setLeftMargin(pick(1, 40));
    // A negative value makes a hanging indent, with the first line starting left of the others.
    if (!inList && chance(20)) block.setTextIndent(pick(-10, 30));
    if (chance(10)) block.setRightMargin(pick(1, 40));
    // insertBlock carries the previous block's format over; setting a whole new format drops its
    // margins and alignment.
    cursor.setBlockFormat(block);
    if (inList) {
      static const QList<QTextListFormat::Style> styles{
          QTextListFormat::ListDisc, QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha,
          QTextListFormat::ListUpperRoman};
      // A list goes on in four cases out of five, even when plain paragraphs stand between its
      // items.
      if (list_ != nullptr && chance(80)) {
        list_->add(cursor.block());
      } else {
        QTextListFormat format;
        format.setStyle(styles.at(pick(0, 3)));
        format.setIndent(pick(1, 3));
        list_ = cursor.createList(format);
      }
    }
    // Zero runs leave the paragraph empty, a case worth having in the documents.
    const int runs = pick(0, 4);
    for (int i = 0; i < runs; ++i) {
      if (chance(10)) {
        picture(cursor);
      } else {
        cursor.insertText(words(), charFormat());
      }
    }
  }

  void picture(QTextCursor& cursor) {
    QImage image(pick(1, 12), pick(1, 12), QImage::Format_ARGB32);
    image.fill(QColor(pick(0, 255), pick(0, 255), pick(0, 255)));
    // One half transparent pixel in an otherwise opaque picture makes a lost alpha channel
    // visible.
    image.setPixelColor(0, 0, QColor(10, 20, 30, 128));
    // The counter gives each picture its own name; a repeated name would replace the earlier
    // picture's resource.
    const QString name = QStringLiteral("collé-%1.png").arg(++pictures_);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    if (chance(50)) {
      format.setWidth(pick(4, 80));
      format.setHeight(pick(4, 80));
    }
    cursor.insertImage(format);
  }

  // A table after the paragraph before it, as files give them; text goes on
  // in the paragraph after it.
  void table() {
    const int rows = pick(1, 3);
    const int columns = pick(1, 3);
    QTextTableFormat format;
    if (chance(50)) {
      QList<QTextLength> widths;
      for (int c = 0; c < columns; ++c)
        widths << QTextLength(QTextLength::FixedLength, pick(20, 200));
      format.setColumnWidthConstraints(widths);
    }
    QTextTable* table = cursor_.insertTable(rows, columns, format);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
        for (int p = pick(1, 2); p > 0; --p) {
          paragraph(cell, false);
          // A new cell already holds one empty block, so a block is inserted only between
          // paragraphs: two paragraphs need one.
          if (p > 1) cell.insertBlock();
        }
      }
    }
    // The end of the last cell is the way out of the table: the next block is the one after it.
    // Left inside a cell, cursor_ would put the following items there.
    cursor_ = table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    paragraph(cursor_, false);
    // The next list paragraph then starts a new list and does not continue one from before the
    // table.
    list_ = nullptr;
  }

  QTextDocument& document_;
  QRandomGenerator random_;
  QTextCursor cursor_;
  QTextList* list_ = nullptr;
  int pictures_ = 0;
};

}  // namespace

void fillGeneratedDocument(QTextDocument& document, quint32 seed) {
  Generator(document, seed).fill();
}

}  // namespace dodurada::test
