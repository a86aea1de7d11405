#pragma once
// Whole files read and written by the tests.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dodurada::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file now holds exactly `data`.
[[nodiscard]] inline bool writeFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

#ifdef DODURADA_TEST_DATA
// An RTF file of the tests' data (tests/data/rtf); a missing one stops the test.
inline QByteArray fixture(const QString& name) {
  QFile file(QStringLiteral(DODURADA_TEST_DATA "/rtf/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return file.readAll();
}
#endif

}  // namespace dodurada::test
