#include "ui/window/CaptionFits.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>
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

CaptionFits::CaptionFits(QString file, const QByteArray& setup)
    : file_(std::move(file)), setup_(setup) {
  if (!file_.isEmpty() && !inOwnFolder(file_)) file_.clear();
  if (file_.isEmpty()) return;
  QFile in(file_);
  if (!in.open(QIODevice::ReadOnly) || in.size() > kLargestFile) return;
  kept_ = parse(in.read(kLargestFile), setup_);
}

std::optional<CaptionFit> CaptionFits::find(const QString& text, const QFont& font, QSize box) {
  if (file_.isEmpty()) return std::nullopt;
  const QByteArray key = captionKey(text, font, box);
  const auto kept = kept_.constFind(key);
  if (kept == kept_.constEnd()) return std::nullopt;
  used_.insert(key, *kept);
  return *kept;
}

void CaptionFits::add(const QString& text, const QFont& font, QSize box, CaptionFit fit) {
  if (file_.isEmpty()) return;
  used_.insert(captionKey(text, font, box), fit);
  changed_ = true;
}

bool CaptionFits::save() {
  if (!changed_) return true;
  // The cache folder and any missing parent, the user's alone when made here.
  const QString folder = QFileInfo(file_).absolutePath();
  if (!QFileInfo::exists(folder)) {
    QStringList missing{folder};
    while (!QFileInfo::exists(QFileInfo(missing.back()).absolutePath())) {
      missing << QFileInfo(missing.back()).absolutePath();
    }
    for (auto each = missing.crbegin(); each != missing.crend(); ++each) {
      QDir().mkdir(*each, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  }
  QByteArray data = QByteArray(kHeader) + '\n' + "setup " + digest(setup_) + '\n';
  for (auto fit = used_.constBegin(); fit != used_.constEnd(); ++fit) {
    data += fit.key() + ' ' + QByteArray::number(fit->pixelSize) + ' ' +
            QByteArray::number(fit->stretch) + '\n';
  }
  QSaveFile out(file_);
  if (!out.open(QIODevice::WriteOnly) ||
      !out.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || out.write(data) != data.size() ||
      !out.commit()) {
    return false;
  }
  changed_ = false;
  return true;
}

}  // namespace dodurada
