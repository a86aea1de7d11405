#include "ui/desktop/QtMessages.hpp"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <atomic>

#include "store/MessageSubject.hpp"

namespace dodurada {

namespace {

// Past this many different messages, a run that keeps finding new ones says
// no more of them: a flood stays out of the user's session log.
constexpr qsizetype kMostMessages = 200;

QtMessageHandler previousHandler = nullptr;
std::atomic<void (*)()> beforeFatal{nullptr};

QMutex& saidLock() {
  static QMutex lock;
  return lock;
}

// Whether the message of that subject and kind is new; it is then said.
bool firstTime(const QString& key) {
  static QSet<QString> said;
  const QMutexLocker locker(&saidLock());
  if (said.contains(key) || said.size() >= kMostMessages) return false;
  said.insert(key);
  return true;
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    if (auto* hook = beforeFatal.load()) hook();
    previousHandler(type, context, message);
    return;
  }
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  const QString subject = MessageSubject::current();
  const QString category = QString::fromLatin1(context.category ? context.category : "");
  if (!firstTime(subject + u'\n' + category + u'\n' + message)) return;
  if (subject.isEmpty()) {
    previousHandler(type, context, message);
  } else {
    previousHandler(type, context, QStringLiteral("%1 : %2").arg(subject, message));
  }
}

}  // namespace

void installMessageHandler() {
  static const bool installed = [] {
    previousHandler = qInstallMessageHandler(onMessage);
    return true;
  }();
  Q_UNUSED(installed);
}

void setBeforeFatal(void (*hook)()) { beforeFatal.store(hook); }

}  // namespace dodurada
