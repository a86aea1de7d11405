#pragma once
// Where month files live. A copy of the program in a folder its user may
// write to keeps them beside itself, as it always has. An installed program
// cannot write beside itself, so its user's month files go to the user's own
// data folder instead, the place a desktop gives each user for a program's
// files. Save and load both ask monthFileHome, so they never part.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "store/MonthFile.hpp"

namespace dodurada {

// The month file of `month` (1 … 12) of `year`, as save, load and search
// name it: "Dodurada_5_2024.rtf", the month without a leading zero.
QString monthFileName(int month, int year);

struct MonthOfFile {
  int month = 0;  // 1 … 12
  int year = 0;
  friend bool operator==(const MonthOfFile&, const MonthOfFile&) = default;
};
// The month and year a month file's name stands for, as monthFileName writes
// it ("Dodurada_5_2024.rtf"); nothing for any other name ("Dodurada_05_2024.rtf",
// "Dodurada_13_2024.rtf", "dodurada_5_2024.rtf").
std::optional<MonthOfFile> monthOfFileName(QStringView name);

struct MonthFolders {
  QString program;  // the program file's folder, ends in "/"
  QString data;     // the user's data folder, ends in "/"; empty: none
};

// The folder of the month file `name`: the data folder when the program's
// folder refuses new files, or when a folder stands at the file's name
// there; else the program's folder. A month file the user made read-only
// keeps its home: the save then fails, it never moves.
QString monthFileHome(const MonthFolders& folders, const QString& name);

// Saves the document as the month file `name` in its home, the data folder
// created on first use, as saveMonthFile does with `origin` and `guard`.
// Throws what saveMonthFile throws; a failed save leaves any old file whole.
MonthFileSave saveInMonthFolder(const QTextDocument& document, const MonthFolders& folders,
                                const QString& name, const MonthFileOrigin& origin = {},
                                SaveGuard guard = SaveGuard::Replace);

// The month file `name` a load reads: the one in its home or, when there is
// none there, the one in the other folder, so that a file an administrator
// put beside an installed program still loads (the next save writes to the
// home). A file at home that is refused is reported, never passed over for
// another.
QString monthFileToLoad(const MonthFolders& folders, const QString& name);

// Every month file a load would read, from both folders: for each month file
// name found in either, the path monthFileToLoad picks, the program's folder
// asked once for all.
QStringList monthFilesToLoad(const MonthFolders& folders);

}  // namespace dodurada
