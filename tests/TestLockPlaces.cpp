// Linked into every test program that may save a month file: the saves'
// locks go into the test's own folder, never into the user's cache. The
// program finds its lock folder from the password database alone (a copy's
// environment must not part it from another's), so the test's HOME cannot
// move it; the variable below, which only tests read, does. Its children
// (the same program started again) inherit it and share the test's locks.
#include <QByteArray>
#include <QFile>
#include <cstdlib>

#include "store/MonthFileLock.hpp"

namespace {
const bool kPlacesSet = [] {
  const char* folder = std::getenv("DODURADA_TEST_LOCKS");
  if (folder == nullptr || *folder == '\0') return false;
  const QString root = QFile::decodeName(QByteArray(folder));
  // No runtime folder there: the locks go to "<root>/.cache/Dodurada".
  dodurada::setLockPlaces({root + QStringLiteral("/no-runtime"), root, root});
  return true;
}();
}  // namespace
