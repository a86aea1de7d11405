#pragma once
// Where month files live. A copy of the program in a folder its user may
// write to keeps them beside itself, as it always has. An installed program
// cannot write beside itself, so its user's month files go to the user's own
// data folder instead, the place a desktop gives each user for a program's
// files.

#include <QString>

class QTextDocument;

namespace dodurada {

struct MonthFolders {
  QString program;  // the program file's folder, ends in "/"
  QString data;     // the user's data folder, ends in "/"; empty: none
};

// Saves the document as the month file `name`: beside the program when the
// file can be created there, else in the data folder, created on first use.
// Returns the path written. Throws what saveMonthFile throws, for the last
// place tried; a failed save leaves any old file whole.
QString saveInMonthFolder(const QTextDocument& document, const MonthFolders& folders,
                          const QString& name);

// The month file `name` a load reads: the one in the folder saves go to, or
// when there is none there, the one in the other folder, so a file an
// administrator put beside an installed program still loads. A file found
// first but unusable is not passed over for an older one elsewhere; a folder
// at the file's name, which sent the save elsewhere, is.
QString monthFileToLoad(const MonthFolders& folders, const QString& name);

}  // namespace dodurada
