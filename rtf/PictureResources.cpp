/*
 * Keeps each picture read from RTF as two resources of a QTextDocument under related names, one
 * image to show and one with the file's own bytes, while the image format carries the kind and
 * size needed to write it back. addPicture() sets these up and encodePicture() reads them again,
 * or encodes an image that did not come from a file. Dynamic properties of the document hold the
 * last picture number and the pixels addPicture() has decoded. The copying functions carry
 * resources to another document, under the same names or under new ones.
 */
#include "rtf/PictureResources.hpp"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dodurada::rtf {

namespace {

// Its presence, together with a name of our own, tells encodePicture() that the file's bytes are
// stored beside the image.
constexpr int kKindProperty = QTextFormat::UserProperty + 0x5201;
constexpr int kWidthProperty = QTextFormat::UserProperty + 0x5202;
constexpr int kHeightProperty = QTextFormat::UserProperty + 0x5203;
constexpr int kPixelsProperty = QTextFormat::UserProperty + 0x5204;  // of an undecoded picture
// An absent property reads as 0, so the first picture of a document gets number 1.
constexpr char kCounterProperty[] = "dodurada.pictureCount";
constexpr char kDecodedProperty[] = "dodurada.decodedPixels";
constexpr int kMaxShownSide = 20000;  // pixels: a picture never shows larger
constexpr int kPlaceholderSide = 64;

// Names with a scheme of their own: a document never loads them from a file.
QUrl imageUrl(int number) { return QUrl(QStringLiteral("rtf-picture:%1").arg(number)); }
// "rtf-picture:7" becomes "rtf-picture-data:7": the number after the colon ties the two resources
// together.
QUrl dataUrl(const QString& imageName) {
  return QUrl(QStringLiteral("rtf-picture-data:") + imageName.section(u':', 1));
}
bool isOwnName(const QString& name) { return name.startsWith(u"rtf-picture:"); }

int clampSide(double pixels) {
  // Clamping comes before the cast, so a huge size cannot overflow the int: 0.3 becomes 1 and
  // 33333.3 becomes 20000.
  return static_cast<int>(std::clamp<double>(std::round(pixels), 1, kMaxShownSide));
}

// The picture's pixels, or a null image when it is no picture or would take
// the document past its budget of decoded pixels; `pixels` is its size then.
QImage decode(const QByteArray& data, qint64 budget, qint64& pixels) {
  QBuffer buffer;
  buffer.setData(data);
  QImageReader reader(&buffer);
  // The size is asked for before read(), so a picture over the budget is turned down without its
  // pixels being decoded. The product is taken in 64 bits, as 60000 by 60000 would not fit an int.
  const QSize size = reader.size();
  pixels = size.isValid() ? qint64{size.width()} * size.height() : 0;
  if (!size.isValid() || pixels > budget) return {};
  return reader.read();
}

// A grey box with a cross: the picture is there, but the view cannot draw it.
// One small image shared by all such pictures, which the view stretches to
// each one's size: a placeholder of its own for each would let a file of
// tiny pictures that want a large size take gigabytes.
QImage placeholder() {
  // Drawn once, on the first call; QImage shares its pixels between copies, so returning it costs
  // no more memory.
  static const QImage shared = [] {
    QImage image(kPlaceholderSide, kPlaceholderSide, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The pen draws the right and bottom edges one pixel beyond the rectangle's size, so a
    // 64-pixel image needs a box of 63 to show them.
    const QRect box = image.rect().adjusted(0, 0, -1, -1);
    painter.drawRect(box);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
    return image;
  }();
  return shared;
}

bool isPng(const QByteArray& data) { return data.startsWith("\x89PNG\r\n\x1a\n"); }
bool isJpeg(const QByteArray& data) { return data.startsWith("\xFF\xD8\xFF"); }

}  // namespace

QTextImageFormat addPicture(QTextDocument& document, const Picture& picture) {
  const int number = document.property(kCounterProperty).toInt() + 1;
  document.setProperty(kCounterProperty, number);
  const bool drawable = picture.kind == "pngblip" || picture.kind == "jpegblip";
  const qint64 decoded = document.property(kDecodedProperty).toLongLong();
  qint64 pixels = 0;
  // The budget is what earlier pictures left: after 20,000,000 pixels a picture of 2500 by 2000 is
  // no longer decoded, though a smaller one later still may be.
  const QImage image =
      drawable ? decode(picture.data, kMaxPicturePixels - decoded, pixels) : QImage();
  if (!image.isNull()) document.setProperty(kDecodedProperty, decoded + pixels);

  // The shown size: the wanted size when the file gives it, else the
  // picture's own (pixels for PNG and JPEG, hundredths of a millimetre for
  // metafiles), each scaled.
  double width = 0;
  double height = 0;
  // 1440 twips are 1440 / 15 = 96 pixels, one inch. Both sides must be given for the wanted size
  // to count.
  if (picture.goalWidth > 0 && picture.goalHeight > 0) {
    width = picture.goalWidth / double{kTwipsPerPixel};
    height = picture.goalHeight / double{kTwipsPerPixel};
  } else if (!image.isNull()) {
    width = image.width();
    height = image.height();
  } else {
    // An inch is 2540 hundredths of a millimetre, so a width of 2540 shows as 96 pixels.
    width = picture.width * 96.0 / 2540.0;
    height = picture.height * 96.0 / 2540.0;
  }
  // If either side is missing or under a pixel, both become 32; the scale still applies, so 50
  // percent shows 16.
  if (width < 1 || height < 1) width = height = 32;
  width *= picture.scaleX / 100.0;
  height *= picture.scaleY / 100.0;

  const QUrl url = imageUrl(number);
  const int shownWidth = clampSide(width);
  const int shownHeight = clampSide(height);
  document.addResource(QTextDocument::ImageResource, url, image.isNull() ? placeholder() : image);
  // The file's bytes are kept even when the placeholder is shown, so that writing loses nothing of
  // an undrawable picture.
  document.addResource(QTextDocument::UserResource, dataUrl(url.toString()), picture.data);

  QTextImageFormat format;
  format.setName(url.toString());
  format.setWidth(shownWidth);
  format.setHeight(shownHeight);
  format.setProperty(kKindProperty, picture.kind);
  format.setProperty(kWidthProperty, picture.width);
  format.setProperty(kHeightProperty, picture.height);
  // Set only when there is no decoded image, so that picturePixels() counts this size and not the
  // placeholder's. It is 0 for kinds that are never decoded.
  if (image.isNull()) format.setProperty(kPixelsProperty, pixels);
  return format;
}

std::optional<EncodedPicture> encodePicture(const QTextDocument& document,
                                            const QTextImageFormat& format) {
  EncodedPicture out;
  const QString name = format.name();
  QImage image;
  // The name alone does not prove that there are file bytes: adoptPicture() also gives such a name
  // to a pasted image, whose format has no kind.
  if (isOwnName(name) && format.hasProperty(kKindProperty)) {
    // Read from a file: written back as it came, whatever its kind.
    const QVariant data = document.resource(QTextDocument::UserResource, dataUrl(name));
    out.kind = format.property(kKindProperty).toByteArray();
    out.data = data.toByteArray();
    out.width = format.intProperty(kWidthProperty);
    out.height = format.intProperty(kHeightProperty);
    // A missing resource reads as empty data, and without data or kind there is nothing to write.
    if (out.data.isEmpty() || out.kind.isEmpty()) return std::nullopt;
  } else {
    // Pasted or set by the program: the image the view draws.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.typeId() == QMetaType::QImage) {
      image = resource.value<QImage>();
    } else if (resource.typeId() == QMetaType::QPixmap) {
      image = resource.value<QPixmap>().toImage();
    } else if (resource.typeId() == QMetaType::QByteArray) {
      const QByteArray bytes = resource.toByteArray();
      // PNG and JPEG bytes are kept as they are, so that a JPEG is not encoded again; they are
      // still decoded below, for their size and to refuse what cannot be read.
      if (isPng(bytes) || isJpeg(bytes)) {
        out.kind = isPng(bytes) ? "pngblip" : "jpegblip";
        out.data = bytes;
      }
      qint64 pixels = 0;
      image = decode(bytes, kMaxPicturePixels, pixels);
    }
    if (image.isNull()) return std::nullopt;
    // No bytes could be kept, so the decoded image is encoded as PNG.
    if (out.data.isEmpty()) {
      QBuffer buffer(&out.data);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG")) return std::nullopt;
      out.kind = "pngblip";
    }
    out.width = image.width();
    out.height = image.height();
  }
  // A format without a width or height shows the picture at its own size.
  const double shownWidth = format.width() > 0 ? format.width() : out.width;
  const double shownHeight = format.height() > 0 ? format.height() : out.height;
  out.shownWidth = clampSide(shownWidth);
  out.shownHeight = clampSide(shownHeight);
  return out;
}

qint64 picturePixels(const QTextDocument& document) {
  qint64 pixels = 0;
  QSet<QString> counted;  // a picture shown twice is decoded once
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      if (counted.contains(name)) continue;
      counted.insert(name);
      // The image resource here is the shared placeholder, so the recorded size counts instead.
      if (format.hasProperty(kPixelsProperty)) {
        pixels += format.property(kPixelsProperty).toLongLong();
        continue;
      }
      // The stored image is measured, not the size it is shown at: shrinking a picture in the text
      // does not lower the count.
      const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
      QSize size;
      if (resource.typeId() == QMetaType::QImage) size = resource.value<QImage>().size();
      if (resource.typeId() == QMetaType::QPixmap) size = resource.value<QPixmap>().size();
      pixels += qint64{size.width()} * size.height();
    }
  }
  return pixels;
}

void copyPictures(const QTextDocument& from, QTextDocument& to) {
  // Names stay the same, so formats copied along with the content still find their pictures; a
  // picture of `to` under the same name would be replaced.
  for (const QTextFormat& format : from.allFormats()) {
    if (!format.isImageFormat()) continue;
    const QString name = format.toImageFormat().name();
    if (!isOwnName(name)) continue;
    const QUrl url(name);
    to.addResource(QTextDocument::ImageResource, url,
                   from.resource(QTextDocument::ImageResource, url));
    to.addResource(QTextDocument::UserResource, dataUrl(name),
                   from.resource(QTextDocument::UserResource, dataUrl(name)));
  }
  // The next picture added to `to` then gets a number beyond the copied ones.
  to.setProperty(kCounterProperty, from.property(kCounterProperty));
}

QString adoptPicture(const QTextDocument& from, const QString& name, QTextDocument& to) {
  int number = to.property(kCounterProperty).toInt();
  QUrl url;
  // The counter is only a starting point: with the counter at 4 and "rtf-picture:5" already taken,
  // the picture becomes number 6.
  do {
    url = imageUrl(++number);
  } while (to.resource(QTextDocument::ImageResource, url).isValid());
  to.setProperty(kCounterProperty, number);
  to.addResource(QTextDocument::ImageResource, url,
                 from.resource(QTextDocument::ImageResource, QUrl(name)));
  // Other images have no file bytes to carry over.
  if (isOwnName(name)) {
    to.addResource(QTextDocument::UserResource, dataUrl(url.toString()),
                   from.resource(QTextDocument::UserResource, dataUrl(name)));
  }
  return url.toString();
}

void adoptPictures(const QTextDocument& from, QTextDocument& to, int start, int end) {
  struct Image {
    int position;
    int length;
    QTextImageFormat format;
  };
  // Positions are collected first, because setCharFormat() may split or join the fragments that
  // the loop walks through. Changing formats moves no text, so the positions still hold
  // afterwards.
  std::vector<Image> images;
  for (QTextBlock block = to.findBlock(start); block.isValid() && block.position() < end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.position() < start || fragment.position() >= end) continue;
      if (!fragment.charFormat().isImageFormat()) continue;
      images.push_back(
          {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
    }
  }
  // One picture shown twice is adopted once.
  QHash<QString, QString> names;
  for (Image& image : images) {
    const QString name = image.format.name();
    auto renamed = names.find(name);
    if (renamed == names.end()) renamed = names.insert(name, adoptPicture(from, name, to));
    image.format.setName(*renamed);
    QTextCursor cursor(&to);
    cursor.setPosition(image.position);
    // A fragment can be longer than one character when the same image stands several times in a
    // row; all of it is renamed.
    cursor.setPosition(image.position + image.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(image.format);
  }
}

}  // namespace dodurada::rtf
