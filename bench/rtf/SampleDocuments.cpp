/*
 * Builds the documents the RTF benchmarks run on, both from the lines of one composed May 2024
 * sheet. The small one is that sheet written as it is; the large one repeats its lines under
 * changing formats, and its length is worked out from the RTF size of a short trial document.
 */
#include "SampleDocuments.hpp"

#include <QColor>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <array>

#include "core/date.hpp"
#include "core/month_sheet.hpp"
#include "core/movable_feasts.hpp"
#include "rtf/RtfWriter.hpp"
#include "ui/SheetDocument.hpp"

namespace dodurada::bench {

namespace {

MonthSheet maySheet() {
  const SheetForm form{"dd/MM/yyyy"};
  return composeMonthSheet(SheetRequest{encodeDate(2024, 5, 1), "Mai", "2024", form});
}

void fillVaried(QTextDocument& document, int paragraphs) {
  static const std::array<QString, 3> families{QStringLiteral("DejaVu Sans"),
                                               QStringLiteral("Liberation Serif"),
                                               QStringLiteral("DejaVu Sans Mono")};
  static const std::array<QColor, 4> colours{QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255),
                                             QColor(0, 128, 0)};
  const MonthSheet sheet = maySheet();
  QTextCursor cursor(&document);
  for (int i = 0; i < paragraphs; ++i) {
    // A new document already holds one empty block, which takes the first paragraph.
    if (i > 0) cursor.insertBlock();
    const auto index = static_cast<std::size_t>(i);
    const QString line = QString::fromStdString(sheet[index % sheet.size()].text);
    QTextCharFormat format;
    // Fonts and sizes turn every 3 paragraphs, colours every 4 and weight every 2, so a
    // combination comes back after 12.
    format.setFontFamilies(QStringList{families[index % families.size()]});
    format.setFontPointSize(10 + (i % 3) * 2);
    format.setFontWeight(i % 2 == 0 ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(i % 3 != 1);
    format.setForeground(colours[index % colours.size()]);
    // Splitting at 12 characters gives longer lines a second, italic run.
    cursor.insertText(line.left(12), format);
    format.setFontItalic(true);
    cursor.insertText(line.mid(12), format);
    if (i % 4 == 0) {
      format.setFontItalic(false);
      // Paragraphs 0, 8, 16 are struck out here, 4, 12, 20 are not.
      format.setFontStrikeOut(i % 8 == 0);
      cursor.insertText(QStringLiteral(" réunion à 10h, Noël, Pâques, 5 €, Ω ≠ ✓"), format);
    }
  }
}

}  // namespace

void writeMaySheet(QTextDocument& document) {
  QFont font(QStringLiteral("DejaVu Sans"), 12);
  font.setBold(true);
  font.setUnderline(true);
  document.setDefaultFont(font);
  writeSheet(document, maySheet(), Qt::black);
}

QByteArray largeRtf(qsizetype minimumBytes) {
  constexpr int kProbe = 1000;
  QTextDocument probe;
  fillVaried(probe, kProbe);
  const qsizetype probeBytes = rtf::writeRtf(probe).size();
  // The added one makes up for the remainder the division drops: 10,000,000 bytes wanted at
  // 150,000 per probe give 66 + 1, so 67,000 paragraphs.
  const auto paragraphs = static_cast<int>(minimumBytes / probeBytes + 1) * kProbe;
  QTextDocument document;
  fillVaried(document, paragraphs);
  return rtf::writeRtf(document);
}

}  // namespace dodurada::bench
