#include "ui/desktop/FontSetup.hpp"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace dodurada {

namespace {

// A line with the path, and its change time, size and inode when it exists:
// a file rewritten, or a font added to or removed from a folder, changes it.
void addPathState(QByteArray& key, const QByteArray& path) {
  key += path;
  struct stat status {};
  if (::stat(path.constData(), &status) == 0) {
    key += ' ' + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(status.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(qint64(status.st_size)) + ' ' +
           QByteArray::number(quint64(status.st_ino));
  } else {
    key += " -";
  }
  key += '\n';
}

// Every path of a fontconfig list, in its order; the list is freed.
void addPaths(QByteArray& key, FcStrList* list) {
  if (list == nullptr) return;
  while (const FcChar8* path = FcStrListNext(list)) {
    addPathState(key, QByteArray(reinterpret_cast<const char*>(path)));
  }
  FcStrListDone(list);
}

}  // namespace

QByteArray fontSetupKey(const QScreen* screen) {
  QByteArray key = QByteArrayLiteral("Dodurada " DODURADA_VERSION "\n");
  // A program built again or upgraded may measure or fit differently.
  addPathState(key, QFile::encodeName(QCoreApplication::applicationFilePath()));
  key += "Qt " + QByteArray(qVersion()) + " fontconfig " + QByteArray::number(FcGetVersion()) +
         ' ' + QGuiApplication::platformName().toUtf8() + '\n';
  // Qt takes the X server's hinting settings instead of fontconfig's under
  // some desktops.
  key += "desktop " + qgetenv("XDG_CURRENT_DESKTOP") + '\n';
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    key += "screen " + QByteArray::number(screen->devicePixelRatio()) + ' ' +
           QByteArray::number(screen->logicalDotsPerInchX()) + ' ' +
           QByteArray::number(screen->logicalDotsPerInchY()) + '\n';
  }
  key += "configuration\n";
  addPaths(key, FcConfigGetConfigFiles(nullptr));
  key += "fonts\n";
  addPaths(key, FcConfigGetFontDirs(nullptr));
  return key;
}

}  // namespace dodurada
