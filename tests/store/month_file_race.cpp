// Two copies of the program saving the same month at the same moment never
// lose a save. Run without arguments, this program starts itself twice per
// round as two saving processes, lets both go at once, and each saves five
// contents of its own over the other's (as after "Remplacer"). After each of
// the 200 rounds, every save a process reported as saved must be in the month
// file or among the kept versions, a content reported as failed must not be
// the month file's, and no temporary file may be left.

#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>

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

// The saving process: waits for "go" on its input, then saves its contents
// and says of each "saved ID" or "failed ID".
int saveSeries(const QString& path, const QString& tag) {
  std::string go;
  std::getline(std::cin, go);
  for (int i = 0; i < kSavesEach; ++i) {
    const QString id = tag + QString::number(i);
    QTextDocument document;
    document.setPlainText(content(id));
    try {
      dodurada::saveMonthFile(document, path, {}, dodurada::SaveGuard::Replace);
      std::printf("saved %s\n", qPrintable(id));
    } catch (const std::exception& error) {
      std::printf("failed %s %s\n", qPrintable(id), error.what());
    }
    std::fflush(stdout);
  }
  return 0;
}

int race() {
  const QString self = QCoreApplication::applicationFilePath();
  int savedInAll = 0;
  for (int round = 0; round < kRounds; ++round) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QProcess copies[2];
    const QString tags[2] = {QStringLiteral("A"), QStringLiteral("B")};
    for (int i = 0; i < 2; ++i) copies[i].start(self, {QStringLiteral("--save"), path, tags[i]});
    for (QProcess& copy : copies) {
      if (!check(copy.waitForStarted(30000), QStringLiteral("une copie n'a pas démarré"))) return 1;
    }
    for (QProcess& copy : copies) copy.write("go\n");
    QSet<QString> saved;
    QSet<QString> failed;
    for (QProcess& copy : copies) {
      copy.waitForFinished(60000);
      for (const QByteArray& line : copy.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 2) continue;
        (words[0] == "saved" ? saved : failed) << QString::fromUtf8(words[1]);
      }
    }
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
      ok &= check(kept.contains(id),
                  QStringLiteral("tour %1 : %2 dit enregistré, perdu").arg(round).arg(id));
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
      "%d tours, %d enregistrements dits réussis, tous retrouvés ; aucun fichier temporaire "
      "laissé.\n",
      kRounds, savedInAll);
  return 0;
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
