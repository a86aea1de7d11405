#pragma once
// Pictures inside a document: each is an image resource of the document, shown
// through a QTextImageFormat. A picture read from a file also keeps the file's
// own data and kind, so that it is written back as it came, and a picture the
// view cannot draw (a metafile) shows as a placeholder box.

#include <QByteArray>
#include <QTextFormat>
#include <QTextImageFormat>
#include <optional>

#include "rtf/PictureReader.hpp"

class QTextDocument;

namespace dodurada::rtf {

// Twips in a pixel of the view (96 pixels an inch).
inline constexpr int kTwipsPerPixel = 15;

// Pixels decoded for one document, all pictures together: two photos of 12
// megapixels. Decoding takes time and four bytes a pixel, and a load holds
// the view's pictures and the new ones at once; pictures beyond the budget are
// not decoded and show as a placeholder, and picturePixels() still counts them.
inline constexpr qint64 kMaxPicturePixels = 24'000'000;

// Adds the picture read from a file to the document, under a name of its own
// that no other resource uses, and returns the format that shows it.
QTextImageFormat addPicture(QTextDocument& document, const Picture& picture);

// A picture as the writer stores it.
struct EncodedPicture {
  QByteArray kind;  // "pngblip", "jpegblip", or the kind it was read with
  QByteArray data;
  int width = 0;  // \picw, \pich
  int height = 0;
  int shownWidth = 0;  // pixels of the view
  int shownHeight = 0;
};

// The data of the picture that the format shows: the file's own when it was
// read from one, else the document's image encoded as PNG. Nothing when the
// document holds no such image. Never reads a file or the network.
std::optional<EncodedPicture> encodePicture(const QTextDocument& document,
                                            const QTextImageFormat& format);

// The pixels of all the pictures the document shows, those left undecoded
// included.
qint64 picturePixels(const QTextDocument& document);

// Copies the resources of the pictures `from` shows into `to`.
void copyPictures(const QTextDocument& from, QTextDocument& to);

// Copies the picture `from` shows under `name` into `to`, under a new name
// that no picture of `to` uses (two documents number their pictures alike),
// and returns that name, for the image formats of content moved into `to`.
QString adoptPicture(const QTextDocument& from, const QString& name, QTextDocument& to);

// Content just copied from `from` into `to`, at [start, end) of `to`: each
// picture it shows is adopted (adoptPicture) and shown under its new name.
void adoptPictures(const QTextDocument& from, QTextDocument& to, int start, int end);

}  // namespace dodurada::rtf
