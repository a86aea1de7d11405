// Two copies of the program saving the same month at the same moment never
// lose a save. Run without arguments, this program starts itself twice per
// round as two saving processes; each makes its documents, says "ready" and
// waits; once both are ready, one "go" is sent to both and flushed, so both
// start together, and each saves five contents of its own over the other's
// (as after "Remplacer"). After each of the 200 rounds, every save a process
// reported as saved must be in the month file or among the kept versions, a
// content reported as failed must not be the month file's, and no temporary
// file may be left. Each save reports when it ran: the rounds where the two
// copies' saves overlapped in time are counted, and most must. The copies
// start as from different places: in a round of three, the second copy runs
// with the first's environment, without XDG_RUNTIME_DIR and HOME (a
// terminal, a cron job), or with another user's (su, sudo -E); the lock is
// the same for all.

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <memory>

#include "store/MonthFile.hpp"
#include "tests/TestFiles.hpp"
#include "tests/store/ProcessCheck.hpp"

using dodurada::test::check;
using dodurada::test::readFile;

namespace {

constexpr int kRounds = 200;
constexpr int kSavesEach = 5;
const QString kFileName = QStringLiteral("Dodurada_6_2024.rtf");

// A content that names itself, large enough that writes overlap.
QString content(const QString& id) {
  QString text;
  for (int line = 0; line < 300; ++line)
    text += QStringLiteral("Ligne %1 : note %2\n").arg(line).arg(id);
  return text + QStringLiteral("[") + id + QStringLiteral("]");
}

// Nanoseconds on the clock every process shares.
qint64 now() {
  timespec time{};
  ::clock_gettime(CLOCK_MONOTONIC, &time);
  return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The saving process: makes its documents, says "ready", waits for "go" on
// its input, then saves its contents and says of each "saved ID START END"
// or "failed ID START END REASON".
int saveSeries(const QString& path, const QString& tag) {
  std::vector<std::unique_ptr<QTextDocument>> documents;
  for (int i = 0; i < kSavesEach; ++i) {
    documents.push_back(std::make_unique<QTextDocument>());
    documents.back()->setPlainText(content(tag + QString::number(i)));
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string go;
  std::getline(std::cin, go);
  for (int i = 0; i < kSavesEach; ++i) {
    const QString id = tag + QString::number(i);
    const qint64 start = now();
    try {
      dodurada::saveMonthFile(*documents[static_cast<std::size_t>(i)], path, {},
                              dodurada::SaveGuard::Replace);
      std::printf("saved %s %lld %lld\n", qPrintable(id), qlonglong(start), qlonglong(now()));
    } catch (const std::exception& error) {
      std::printf("failed %s %lld %lld %s\n", qPrintable(id), qlonglong(start), qlonglong(now()),
                  error.what());
    }
    std::fflush(stdout);
  }
  return 0;
}

// The second copy's environment in each round of three.
enum class Start { Same, NoRuntimeFolder, ForeignVariables };
const char* const kStartNames[] = {"même environnement", "sans XDG_RUNTIME_DIR ni HOME",
                                   "variables d'un autre utilisateur"};

QProcessEnvironment environmentOf(Start start, const QString& runtime, const QString& foreign) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  switch (start) {
    case Start::Same:
      break;
    case Start::NoRuntimeFolder:
      environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
      environment.remove(QStringLiteral("HOME"));
      break;
    case Start::ForeignVariables:
      environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), foreign);
      environment.insert(QStringLiteral("HOME"), foreign);
      environment.insert(QStringLiteral("XDG_CACHE_HOME"), foreign);
      break;
  }
  return environment;
}

int race() {
  const QString self = QCoreApplication::applicationFilePath();
  // The desktop session's runtime folder, and another user's folder.
  QTemporaryDir places;
  const QString runtime = places.filePath(QStringLiteral("run"));
  const QString foreign = places.filePath(QStringLiteral("marie"));
  for (const QString& folder : {runtime, foreign}) {
    if (!check(QDir().mkpath(folder) &&
                   QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner),
               QStringLiteral("dossier %1 non créé").arg(folder))) {
      return 1;
    }
  }
  // Root gives it to another user; anyone else keeps it, another place still.
  if (::geteuid() == 0) {
    if (!check(::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0,
               QStringLiteral("dossier %1 non donné").arg(foreign))) {
      return 1;
    }
  }
  int savedInAll = 0;
  int overlapping = 0;
  for (int round = 0; round < kRounds; ++round) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QProcess copies[2];
    const QString tags[2] = {QStringLiteral("A"), QStringLiteral("B")};
    const Start secondStart = static_cast<Start>(round % 3);
    copies[0].setProcessEnvironment(environmentOf(Start::Same, runtime, foreign));
    copies[1].setProcessEnvironment(environmentOf(secondStart, runtime, foreign));
    for (int i = 0; i < 2; ++i) copies[i].start(self, {QStringLiteral("--save"), path, tags[i]});
    for (QProcess& copy : copies) {
      if (!check(copy.waitForStarted(30000), QStringLiteral("une copie n'a pas démarré"))) return 1;
    }
    // A real barrier: both ready, then one "go" to each, flushed before
    // either is waited for (QProcess::write only buffers).
    for (QProcess& copy : copies) {
      while (!copy.canReadLine()) {
        if (!check(copy.waitForReadyRead(30000), QStringLiteral("une copie n'est pas prête"))) {
          return 1;
        }
      }
      if (!check(copy.readLine() == "ready\n", QStringLiteral("une copie n'a pas dit prête"))) {
        return 1;
      }
    }
    for (QProcess& copy : copies) copy.write("go\n");
    for (QProcess& copy : copies) {
      while (copy.bytesToWrite() > 0) {
        if (!check(copy.waitForBytesWritten(30000), QStringLiteral("« go » non envoyé"))) return 1;
      }
    }
    QSet<QString> saved;
    QSet<QString> failed;
    qint64 first[2] = {0, 0};  // each copy's first save's start and last save's end
    qint64 last[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      copies[i].waitForFinished(60000);
      for (const QByteArray& line : copies[i].readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 4) continue;
        (words[0] == "saved" ? saved : failed) << QString::fromUtf8(words[1]);
        const qint64 start = words[2].toLongLong();
        const qint64 end = words[3].toLongLong();
        if (first[i] == 0 || start < first[i]) first[i] = start;
        last[i] = std::max(last[i], end);
      }
    }
    // The copies saved at the same time: each began before the other ended.
    if (first[0] < last[1] && first[1] < last[0]) ++overlapping;
    // What the month file and the kept versions hold.
    QSet<QString> kept;
    const QString now = QString::fromUtf8(readFile(path));
    QStringList files{path};
    const QDir versions(dir.filePath(QLatin1String(dodurada::kOldVersionsFolder)));
    for (const QString& name : versions.entryList(QDir::Files)) files << versions.filePath(name);
    for (const QString& file : files) {
      const QString text = QString::fromUtf8(readFile(file));
      for (const QString& tag : tags) {
        for (int i = 0; i < kSavesEach; ++i) {
          const QString id = tag + QString::number(i);
          if (text.contains(QLatin1Char('[') + id + QLatin1Char(']'))) kept << id;
        }
      }
    }
    bool ok =
        check(saved.size() + failed.size() == 2 * kSavesEach,
              QStringLiteral("tour %1 : %2 réponses").arg(round).arg(saved.size() + failed.size()));
    for (const QString& id : saved) {
      ok &= check(kept.contains(id), QStringLiteral("tour %1 (%2) : %3 dit enregistré, perdu")
                                         .arg(round)
                                         .arg(QLatin1String(kStartNames[round % 3]), id));
    }
    for (const QString& id : failed) {
      ok &= check(
          !now.contains(QLatin1Char('[') + id + QLatin1Char(']')),
          QStringLiteral("tour %1 : %2 dit en échec, mais dans le fichier").arg(round).arg(id));
    }
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ok &= check(entries == QStringList({QLatin1String(dodurada::kOldVersionsFolder), kFileName}),
                QStringLiteral("tour %1 : reste %2").arg(round).arg(entries.join(u", ")));
    if (!ok) return 1;
    savedInAll += static_cast<int>(saved.size());
  }
  std::printf(
      "%d tours, %d où les deux copies enregistraient en même temps ; %d enregistrements dits "
      "réussis, tous retrouvés ; aucun fichier temporaire laissé.\n",
      kRounds, overlapping, savedInAll);
  // Without overlap the rounds test nothing.
  return check(overlapping >= kRounds / 2,
               QStringLiteral("%1 tours seulement avec des enregistrements simultanés")
                   .arg(overlapping))
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() == 4 && arguments[1] == QLatin1String("--save")) {
    return saveSeries(arguments[2], arguments[3]);
  }
  return race();
}
