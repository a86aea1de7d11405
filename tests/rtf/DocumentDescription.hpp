#pragma once
// A document as the view shows it, one line a paragraph, run, table cell or
// picture: what round trips must keep. Formats are described resolved against
// the document's default font, so an explicit and an inherited family compare
// equal.

#include <QStringList>

class QTextDocument;

namespace dodurada::test {

QStringList describeDocument(const QTextDocument& document);

}  // namespace dodurada::test
