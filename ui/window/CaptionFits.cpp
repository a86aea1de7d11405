#include "ui/window/CaptionFits.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <utility>

namespace dodurada {

namespace {

constexpr char kHeader[] = "Dodurada caption fits 1";
// Far more than the window's captions: a longer file is not one of ours.
constexpr qint64 kLargestFile = 64 * 1024;
// Beyond: no caption's size; QFont's widest stretch.
constexpr int kLargestPixels = 400;
constexpr int kWidestStretch = 4000;

QByteArray digest(const QByteArray& data) {
  return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray captionKey(const QString& text, const QFont& font, QSize box) {
  return digest(text.toUtf8() + '\n' + font.toString().toUtf8() + '\n' +
                QByteArray::number(box.width()) + 'x' + QByteArray::number(box.height()));
}

std::optional<int> number(const QByteArray& field, int lowest, int highest) {
  bool ok = false;
  const int value = field.toInt(&ok);
  if (!ok || value < lowest || value > highest) return std::nullopt;
  return value;
}

// The fits of `data` made under `setup`; none when any line is not as
// written by save(): a file cut short or damaged is not half believed.
QHash<QByteArray, CaptionFit> parse(const QByteArray& data, const QByteArray& setup) {
  if (!data.endsWith('\n')) return {};
  const QList<QByteArray> lines = data.chopped(1).split('\n');
  if (lines.size() < 2 || lines[0] != kHeader || lines[1] != "setup " + digest(setup)) return {};
  QHash<QByteArray, CaptionFit> fits;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QList<QByteArray> fields = lines[i].split(' ');
    if (fields.size() != 3 || fields[0].size() != 64) return {};
    const auto pixels = number(fields[1], 1, kLargestPixels);
    const auto stretch = number(fields[2], 0, kWidestStretch);
    if (!pixels || !stretch) return {};
    fits.insert(fields[0], CaptionFit{*pixels, *stretch});
  }
  return fits;
}

constexpr char kPicturesHeader[] = "Dodurada caption pictures 1";
// Pictures of a dozen captions at up to four times the window's pixels are
// well under a few megabytes.
constexpr qint64 kLargestPicturesFile = 32 * 1024 * 1024;
constexpr quint32 kMostPictures = 256;
constexpr qint32 kLargestPictureSide = 8192;
constexpr QDataStream::Version kPicturesStream = QDataStream::Qt_6_0;

// The image formats a window's picture comes in, four bytes a pixel.
bool isPictureFormat(qint32 format) {
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

// The pictures of `data` made under `setup`; none when anything is not as
// written by save(). The pixels are kept raw: decoding a compressed picture
// would cost about what drawing the caption does.
QHash<QByteArray, CaptionPicture> parsePictures(const QByteArray& data, const QByteArray& setup) {
  QDataStream in(data);
  in.setVersion(kPicturesStream);
  QByteArray header;
  QByteArray setupDigest;
  quint32 count = 0;
  in >> header >> setupDigest >> count;
  if (in.status() != QDataStream::Ok || header != kPicturesHeader || setupDigest != digest(setup) ||
      count > kMostPictures) {
    return {};
  }
  QHash<QByteArray, CaptionPicture> pictures;
  for (quint32 i = 0; i < count; ++i) {
    QByteArray key;
    CaptionPicture picture;
    double ratio = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;
    QByteArray bits;
    in >> key >> picture.look >> picture.size >> ratio >> width >> height >> format >> bits;
    if (in.status() != QDataStream::Ok || key.size() != 64 || picture.size.isEmpty() ||
        !(ratio >= 0.5 && ratio <= 16) || width <= 0 || height <= 0 ||
        width > kLargestPictureSide || height > kLargestPictureSide || !isPictureFormat(format) ||
        bits.size() != qsizetype{width} * height * 4) {
      return {};
    }
    picture.image = QImage(width, height, static_cast<QImage::Format>(format));
    if (picture.image.isNull() || picture.image.sizeInBytes() != bits.size()) return {};
    std::memcpy(picture.image.bits(), bits.constData(), static_cast<std::size_t>(bits.size()));
    picture.image.setDevicePixelRatio(ratio);
    pictures.insert(key, std::move(picture));
  }
  if (!in.atEnd()) return {};
  return pictures;
}

QByteArray writtenPictures(const QHash<QByteArray, CaptionPicture>& pictures,
                           const QByteArray& setup) {
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out.setVersion(kPicturesStream);
  out << QByteArray(kPicturesHeader) << digest(setup) << static_cast<quint32>(pictures.size());
  for (auto each = pictures.constBegin(); each != pictures.constEnd(); ++each) {
    const QImage& image = each->image;
    out << each.key() << each->look << each->size << image.devicePixelRatio()
        << static_cast<qint32>(image.width()) << static_cast<qint32>(image.height())
        << static_cast<qint32>(image.format())
        << QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
  }
  return data;
}

// Writes `data` to `file` through a temporary file, readable by the user
// alone, making its folder and any missing parent the user's alone.
bool writePrivately(const QString& file, const QByteArray& data) {
  const QString folder = QFileInfo(file).absolutePath();
  if (!QFileInfo::exists(folder)) {
    QStringList missing{folder};
    while (!QFileInfo::exists(QFileInfo(missing.back()).absolutePath())) {
      missing << QFileInfo(missing.back()).absolutePath();
    }
    for (auto each = missing.crbegin(); each != missing.crend(); ++each) {
      QDir().mkdir(*each, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  }
  QSaveFile out(file);
  return out.open(QIODevice::WriteOnly) &&
         out.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
         out.write(data) == data.size() && out.commit();
}

// Whether the folder of `file`, or the nearest of its parents that stands
// when it does not, is a folder of the user's own (a link is not followed).
// A run as root carrying another user's variables (`sudo -E`) must leave
// nothing of root's in that user's cache folder, the folder the lock of
// their saves may be made in (store/MonthFileLock): such a run fits its
// captions every time instead.
bool inOwnFolder(const QString& file) {
  QString folder = QFileInfo(file).absolutePath();
  struct stat status {};
  while (::lstat(QFile::encodeName(folder).constData(), &status) != 0) {
    if (errno != ENOENT || QDir(folder).isRoot()) return false;
    folder = QFileInfo(folder).absolutePath();
  }
  return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace

template <typename Kept>
std::optional<Kept> CaptionFits::take(const QHash<QByteArray, Kept>& kept,
                                      QHash<QByteArray, Kept>& used, const QString& text,
                                      const QFont& font, QSize box) const {
  if (file_.isEmpty()) return std::nullopt;
  const QByteArray key = captionKey(text, font, box);
  const auto found = kept.constFind(key);
  if (found == kept.constEnd()) return std::nullopt;
  used.insert(key, *found);
  return *found;
}

CaptionFits::CaptionFits(QString file, const QByteArray& setup)
    : file_(std::move(file)), setup_(setup) {
  if (!file_.isEmpty() && !inOwnFolder(file_)) file_.clear();
  if (file_.isEmpty()) return;
  QFile in(file_);
  if (in.open(QIODevice::ReadOnly) && in.size() <= kLargestFile) {
    kept_ = parse(in.read(kLargestFile), setup_);
  }
  picturesFile_ = QFileInfo(file_).dir().filePath(QStringLiteral("caption-pictures"));
  QFile pictures(picturesFile_);
  if (pictures.open(QIODevice::ReadOnly) && pictures.size() <= kLargestPicturesFile) {
    keptPictures_ = parsePictures(pictures.read(kLargestPicturesFile), setup_);
  }
}

std::optional<CaptionFit> CaptionFits::find(const QString& text, const QFont& font, QSize box) {
  return take(kept_, used_, text, font, box);
}

void CaptionFits::add(const QString& text, const QFont& font, QSize box, CaptionFit fit) {
  if (file_.isEmpty()) return;
  used_.insert(captionKey(text, font, box), fit);
  changed_ = true;
}

std::optional<CaptionPicture> CaptionFits::findPicture(const QString& text, const QFont& font,
                                                       QSize box) {
  return take(keptPictures_, usedPictures_, text, font, box);
}

void CaptionFits::addPicture(const QString& text, const QFont& font, QSize box,
                             CaptionPicture picture) {
  if (file_.isEmpty() || picture.image.isNull() || !isPictureFormat(picture.image.format())) {
    return;
  }
  usedPictures_.insert(captionKey(text, font, box), std::move(picture));
  picturesChanged_ = true;
}

bool CaptionFits::save() {
  bool saved = true;
  if (changed_) {
    QByteArray data = QByteArray(kHeader) + '\n' + "setup " + digest(setup_) + '\n';
    for (auto fit = used_.constBegin(); fit != used_.constEnd(); ++fit) {
      data += fit.key() + ' ' + QByteArray::number(fit->pixelSize) + ' ' +
              QByteArray::number(fit->stretch) + '\n';
    }
    changed_ = !writePrivately(file_, data);
    saved = !changed_;
  }
  if (picturesChanged_) {
    picturesChanged_ = !writePrivately(picturesFile_, writtenPictures(usedPictures_, setup_));
    saved = saved && !picturesChanged_;
  }
  return saved;
}

}  // namespace dodurada
