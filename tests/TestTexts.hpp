#pragma once
// The texts of documents and pages, as the tests compare them.

#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace dodurada::test {

// The text of every block, in order.
inline QStringList blockTexts(const QTextDocument& document) {
  QStringList texts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    texts << block.text();
  }
  return texts;
}

// The lines that hold more than spaces, each with its spaces simplified: how
// a page's text compares with the sheet's, whatever the PDF reader's spacing.
inline QStringList nonBlankLines(const QStringList& lines) {
  QStringList kept;
  for (const QString& line : lines) {
    if (!line.simplified().isEmpty()) kept << line.simplified();
  }
  return kept;
}

}  // namespace dodurada::test
