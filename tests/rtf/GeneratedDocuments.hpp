#pragma once
// Documents made at random from a seed: paragraphs of runs in varied formats,
// alignments and indents, lists, tables and pictures, in the shapes the view
// can hold.

#include <QtGlobal>

class QTextDocument;

namespace dodurada::test {

void fillGeneratedDocument(QTextDocument& document, quint32 seed);

}  // namespace dodurada::test
