/*
 * Flattens a rich text document into a list of strings, so that two documents can be compared line
 * by line. The walk starts at the root frame and goes down into nested frames and table cells,
 * adding lines in document order. Each paragraph line is followed by its runs and pictures, or by
 * a line with its character format when it is empty. The lines and the list numbers build up in
 * the Describer, so one object serves one document and one call.
 */
#include "DocumentDescription.hpp"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace dodurada::test {

namespace {

class Describer {
 public:
  explicit Describer(const QTextDocument& document) : document_(document) {}

  QStringList describe() {
    frame(document_.rootFrame()->begin());
    return lines_;
  }

 private:
  void frame(QTextFrame::iterator it) {
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        // A QTextTable is itself a QTextFrame, so it has to be recognised here; the plain frame
        // branch would lose its rows, columns and widths.
        if (auto* table = qobject_cast<QTextTable*>(child)) {
          this->table(*table);
        } else {
          frame(child->begin());
        }
      } else {
        block(it.currentBlock());
      }
    }
  }

  void table(const QTextTable& table) {
    QStringList widths;
    for (const QTextLength& length : table.format().columnWidthConstraints())
      widths << QString::number(length.rawValue(), 'f', 1);
    lines_ << QStringLiteral("table %1x%2 widths %3")
                  .arg(table.rows())
                  .arg(table.columns())
                  .arg(widths.join(u' '));
    for (int row = 0; row < table.rows(); ++row) {
      for (int column = 0; column < table.columns(); ++column) {
        // For a merged cell, cellAt gives the same cell at each position it covers, so its content
        // is written once per position.
        lines_ << QStringLiteral("cell %1,%2").arg(row).arg(column);
        frame(table.cellAt(row, column).begin());
      }
    }
    lines_ << QStringLiteral("end of table");
  }

  void block(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    QString line = QStringLiteral("paragraph");
    // The alignment is written only if the block sets it, so an explicit left alignment differs
    // from an unset one. The mask drops the vertical bits: a centred paragraph gives align=4.
    if (format.hasProperty(QTextFormat::BlockAlignment))
      line += QStringLiteral(" align=%1").arg(int(format.alignment() & Qt::AlignHorizontal_Mask));
    line += QStringLiteral(" margins=%1,%2,%3")
                .arg(format.leftMargin(), 0, 'f', 1)
                .arg(format.rightMargin(), 0, 'f', 1)
                .arg(format.textIndent(), 0, 'f', 1);
    if (const QTextList* list = block.textList()) {
      // Lists are numbered as they are first met, 0 then 1 and so on. Two documents then agree on
      // which paragraphs share a list, which pointer values could not show.
      if (!lists_.contains(list)) lists_.insert(list, static_cast<int>(lists_.size()));
      line += QStringLiteral(" list=%1 style=%2 indent=%3")
                  .arg(lists_.value(list))
                  .arg(int(list->format().style()))
                  .arg(list->format().indent());
    }
    lines_ << line;
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      run(it.fragment());
      any = true;
    }
    // An empty paragraph has no fragments, so its character format would go unnoticed without this
    // line.
    if (!any) lines_ << QStringLiteral("  empty: ") + formatText(block.charFormat());
  }

  QString formatText(const QTextCharFormat& format) const {
    // The run's own font settings win; what it leaves unset comes from the default font.
    const QFont font = format.font().resolve(document_.defaultFont());
    // Unset flags leave empty fields, so the positions stay fixed: bold 12 point text in DejaVu
    // Sans gives "DejaVu Sans|12|b||||0|auto|none".
    return QStringList{
        font.families().value(0),
        QString::number(font.pointSizeF()),
        font.bold() ? QStringLiteral("b") : QString(),
        font.italic() ? QStringLiteral("i") : QString(),
        font.underline() ? QStringLiteral("u") : QString(),
        font.strikeOut() ? QStringLiteral("s") : QString(),
        QString::number(int(format.verticalAlignment())),
        format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name()
                                                         : QStringLiteral("auto"),
        format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().name()
                                                         : QStringLiteral("none")}
        .join(u'|');
  }

  void run(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
      const QTextImageFormat image = format.toImageFormat();
      const QVariant resource =
          document_.resource(QTextDocument::ImageResource, QUrl(image.name()));
      // An image resource can be held as a pixmap or as an image; both become a QImage here.
      QImage picture = resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                               : resource.value<QImage>();
      // One common pixel format makes the hash below depend on the pixels and not on how the image
      // was stored. At four bytes a pixel, rows have no padding to disturb it.
      picture = picture.convertToFormat(QImage::Format_ARGB32);
      const QByteArrayView bits(picture.constBits(), picture.sizeInBytes());
      lines_ << QStringLiteral("  image %1x%2 shown %3x%4 pixels %5")
                    .arg(picture.width())
                    .arg(picture.height())
                    // Without a size of its own an image shows at its natural size.
                    .arg(image.width() > 0 ? image.width() : picture.width())
                    .arg(image.height() > 0 ? image.height() : picture.height())
                    .arg(qHash(bits));
      return;
    }
    // Both values go into one arg call, so a "%2" inside the text itself is not taken for a
    // placeholder.
    lines_ << QStringLiteral("  run \"%1\" %2").arg(fragment.text(), formatText(format));
  }

  const QTextDocument& document_;
  QStringList lines_;
  QHash<const QTextList*, int> lists_;
};

}  // namespace

QStringList describeDocument(const QTextDocument& document) {
  return Describer(document).describe();
}

}  // namespace dodurada::test
