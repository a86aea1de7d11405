// The floor under any reader that builds a QTextDocument through QTextCursor:
// the same paragraphs and runs the reader places, prepared beforehand and
// inserted alone, timed in the same way as rtf_read_cli times the reader.
//   rtf_insert_floor FILE    prints the paragraph count and the insertion time
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cstdio>
#include <vector>

#include "rtf/RtfReader.hpp"

namespace {

struct Piece {
  QString text;
  QTextCharFormat format;
};

struct Block {
  QTextBlockFormat format;
  QTextCharFormat mark;
  std::vector<Piece> pieces;
};

std::vector<Block> blocksOf(const QTextDocument& document) {
  std::vector<Block> blocks;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    Block& into = blocks.emplace_back(Block{block.blockFormat(), block.charFormat(), {}});
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      into.pieces.push_back(Piece{it.fragment().text(), it.fragment().charFormat()});
    }
  }
  return blocks;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QFile file(app.arguments().value(1));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "usage: rtf_insert_floor FILE\n");
    return 2;
  }
  QTextDocument read;
  if (!dodurada::rtf::readRtf(file.readAll(), read)) {
    std::fprintf(stderr, "not RTF\n");
    return 1;
  }
  const std::vector<Block> blocks = blocksOf(read);

  QTextDocument document;
  QElapsedTimer timer;
  timer.start();
  document.setUndoRedoEnabled(false);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  bool first = true;
  for (const Block& block : blocks) {
    if (first) {
      cursor.setBlockFormat(block.format);
      cursor.setBlockCharFormat(block.mark);
      first = false;
    } else {
      cursor.insertBlock(block.format, block.mark);
    }
    for (const Piece& piece : block.pieces) cursor.insertText(piece.text, piece.format);
  }
  cursor.endEditBlock();
  std::printf("%d paragraphs, %lld ms\n", document.blockCount(), timer.elapsed());
  return 0;
}
