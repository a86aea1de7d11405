// A save stopped at any moment leaves the month file whole. Run without
// arguments, this program starts itself again as a process that saves a
// month file in a loop, alternating two contents, and kills it (SIGKILL) at
// random moments, 200 times: after each kill the file must hold exactly one
// of the two contents, every kept version too, and nothing but the save's own
// temporary file may be left, which the next save removes.

#include <sys/types.h>
#include <algorithm>
#include <csignal>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include "rtf/ParentLink.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "tests/store/ProcessCheck.hpp"

using dodurada::test::check;

namespace {

constexpr int kKills = 200;
const QString kFileName = QStringLiteral("Dodurada_5_2024.rtf");
// A save's own temporary file: ".Dodurada_5_2024.rtf.<random>.tmp".
bool isTemporary(const QString& entry) {
  return entry.startsWith(QStringLiteral(".Dodurada_5_2024.rtf.")) &&
         entry.endsWith(QStringLiteral(".tmp"));
}

// Large enough that a kill often lands inside the write.
void fill(QTextDocument& document, int which) {
  QString text;
  for (int line = 0; line < 4000; ++line) {
    text += QStringLiteral("Ligne %1 de la version %2 : réunion à 10h\n").arg(line).arg(which);
  }
  document.setPlainText(text);
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illisible>");
}

// The saving process: says "prêt" once the first save is done, then saves
// for ever (or once, with "--once").
int saveLoop(const QString& path, bool once) {
  QTextDocument documents[2];
  fill(documents[0], 0);
  fill(documents[1], 1);
  for (int turn = 0;; ++turn) {
    dodurada::saveMonthFile(documents[turn % 2], path);
    if (turn == 0) {
      std::fputs("prêt\n", stdout);
      std::fflush(stdout);
    }
    if (once) return 0;
  }
}

int killLoop() {
  QTemporaryDir dir;
  const QString path = dir.filePath(kFileName);
  QTextDocument documents[2];
  fill(documents[0], 0);
  fill(documents[1], 1);
  const QSet<QByteArray> wholeContents{dodurada::rtf::writeRtf(documents[0]),
                                       dodurada::rtf::writeRtf(documents[1])};
  const QString self = QCoreApplication::applicationFilePath();
  // The kills fall within a few saves' time, however fast this build saves.
  QElapsedTimer clock;
  clock.start();
  {
    QTemporaryDir trial;
    for (const QTextDocument& document : documents) {
      dodurada::saveMonthFile(document, trial.filePath(kFileName));
    }
  }
  const auto window = static_cast<quint32>(std::max<qint64>(clock.nsecsElapsed() / 1000 * 2, 1000));
  QRandomGenerator random(20240610);
  int landedInsideAWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    QProcess saver;
    saver.start(self, {QStringLiteral("--save-loop"), path});
    if (!check(saver.waitForReadyRead(30000), QStringLiteral("le processus n'a pas démarré"))) {
      return 1;
    }
    QThread::usleep(random.bounded(window));
    ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
    saver.waitForFinished();

    bool ok = check(wholeContents.contains(dodurada::rtf::withoutParents(contents(path))),
                    QStringLiteral("fichier du mois partiel après l'arrêt %1").arg(kill));
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
      ok &= check(entry == kFileName || isTemporary(entry) ||
                      entry == QLatin1String(dodurada::kOldVersionsFolder),
                  QStringLiteral("fichier en trop : %1").arg(entry));
    }
    if (std::any_of(entries.begin(), entries.end(), isTemporary)) ++landedInsideAWrite;
    const QDir versions(dir.filePath(QLatin1String(dodurada::kOldVersionsFolder)));
    const QStringList kept = versions.entryList(QDir::Files);
    // One more than kept while a kill falls between keeping and pruning.
    ok &= check(kept.size() <= dodurada::kKeptVersions + 1,
                QStringLiteral("%1 versions gardées").arg(kept.size()));
    for (const QString& name : kept) {
      ok &= check(
          wholeContents.contains(dodurada::rtf::withoutParents(contents(versions.filePath(name)))),
          QStringLiteral("version partielle : %1").arg(name));
    }
    if (!ok) return 1;
  }
  // The next save removes the temporary file left by a kill.
  QProcess last;
  last.start(self, {QStringLiteral("--save-once"), path});
  last.waitForFinished(30000);
  const QStringList entries =
      QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const bool ok =
      check(last.exitCode() == 0, QStringLiteral("la dernière sauvegarde a échoué")) &&
      check(landedInsideAWrite > 0, QStringLiteral("aucun arrêt pendant une écriture")) &&
      check(entries == QStringList{QLatin1String(dodurada::kOldVersionsFolder), kFileName},
            QStringLiteral("reste après la dernière sauvegarde : %1")
                .arg(entries.join(QStringLiteral(", ")))) &&
      check(QDir(dir.filePath(QLatin1String(dodurada::kOldVersionsFolder)))
                    .entryList(QDir::Files)
                    .size() <= dodurada::kKeptVersions,
            QStringLiteral("trop de versions gardées"));
  std::printf("%d arrêts, %d pendant une écriture ; le fichier du mois est resté entier.\n", kKills,
              landedInsideAWrite);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() == 3) {
    return saveLoop(arguments[2], arguments[1] == QLatin1String("--save-once"));
  }
  return killLoop();
}
