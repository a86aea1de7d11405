#include "store/MonthFolders.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include "store/MonthFile.hpp"

namespace dodurada {

QString monthFileName(int month, int year) {
  return QStringLiteral("Dodurada_%1_%2.rtf").arg(month).arg(year);
}

std::optional<MonthOfFile> monthOfFileName(QStringView name) {
  const QStringView prefix = u"Dodurada_";
  const QStringView suffix = u".rtf";
  if (!name.startsWith(prefix) || !name.endsWith(suffix)) return std::nullopt;
  const QStringView middle =
      name.sliced(prefix.size(), name.size() - prefix.size() - suffix.size());
  const qsizetype separator = middle.indexOf(u'_');
  if (separator < 0) return std::nullopt;
  // Digits only, without a leading zero: the one name monthFileName writes.
  const auto number = [](QStringView digits) -> std::optional<int> {
    if (digits.isEmpty() || digits.size() > 4 || digits.front() == u'0') return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + (c.unicode() - u'0');
    }
    return value;
  };
  const std::optional<int> month = number(middle.first(separator));
  const std::optional<int> year = number(middle.sliced(separator + 1));
  if (!month || !year || *month > 12) return std::nullopt;
  return MonthOfFile{*month, *year};
}

namespace {

// Whether the system lets this user create a file in the folder. Asked by
// creating one, not guessed from the folder's mode: root may write anywhere,
// and a read-only mount refuses even root. The probe is removed at once.
bool acceptsNewFiles(const QString& folder) {
  QTemporaryFile probe(folder + QStringLiteral(".Dodurada-XXXXXX"));
  return probe.open();
}

bool hasDataFolder(const MonthFolders& folders) {
  return !folders.data.isEmpty() && folders.data != folders.program;
}

}  // namespace

QString monthFileHome(const MonthFolders& folders, const QString& name) {
  if (!hasDataFolder(folders)) return folders.program;
  if (QFileInfo(folders.program + name).isDir() || !acceptsNewFiles(folders.program)) {
    return folders.data;
  }
  return folders.program;
}

MonthFileSave saveInMonthFolder(const QTextDocument& document, const MonthFolders& folders,
                                const QString& name, const MonthFileOrigin& origin,
                                SaveGuard guard) {
  const QString home = monthFileHome(folders, name);
  // When the folder cannot be made, the save below reports why.
  if (home == folders.data) QDir().mkpath(home);
  return saveMonthFile(document, home + name, origin, guard);
}

QString monthFileToLoad(const MonthFolders& folders, const QString& name) {
  const QString home = monthFileHome(folders, name);
  const QString atHome = home + name;
  if (!hasDataFolder(folders) || QFileInfo::exists(atHome)) return atHome;
  const QString elsewhere = (home == folders.data ? folders.program : folders.data) + name;
  return QFileInfo(elsewhere).isFile() ? elsewhere : atHome;
}

QStringList monthFilesToLoad(const MonthFolders& folders) {
  // Each folder's month file names; names only, so no file is measured.
  const auto listed = [](const QString& folder) {
    QSet<QString> names;
    if (folder.isEmpty()) return names;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
      if (monthOfFileName(entry)) names.insert(entry);
    }
    return names;
  };
  const QSet<QString> program = listed(folders.program);
  if (!hasDataFolder(folders)) {
    QStringList paths;
    for (const QString& name : program) paths << folders.program + name;
    return paths;
  }
  const QSet<QString> data = listed(folders.data);
  const bool programAccepts = acceptsNewFiles(folders.program);

  QStringList paths;
  // As monthFileHome and monthFileToLoad decide, from the listings.
  const auto add = [&](const QString& name) {
    const bool homeIsData =
        !programAccepts || (program.contains(name) && QFileInfo(folders.program + name).isDir());
    const QString& home = homeIsData ? folders.data : folders.program;
    const QString& other = homeIsData ? folders.program : folders.data;
    const bool atHome = (homeIsData ? data : program).contains(name);
    const bool inOther = (homeIsData ? program : data).contains(name);
    // An entry at home that leads nowhere (a broken link) gives way to the
    // other folder's file, as monthFileToLoad decides; asked only then.
    if (atHome && (!inOther || QFileInfo::exists(home + name))) {
      paths << home + name;
    } else if (QFileInfo(other + name).isFile()) {
      paths << other + name;
    } else if (atHome) {
      paths << home + name;
    }
  };
  for (const QString& name : program) add(name);
  for (const QString& name : data) {
    if (!program.contains(name)) add(name);
  }
  return paths;
}

}  // namespace dodurada
