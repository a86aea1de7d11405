/*
 * Measures a finished document against the month file limits and words the first one passed as a
 * French reason, and hands the reader the limits it can apply while it still reads. Counts over
 * the whole document are tested first, then a single walk over the blocks tests what depends on
 * one paragraph or adds up across them. Each test uses "greater than", so a document that stands
 * exactly at a limit passes.
 */
#include "store/MonthFileLimits.hpp"

#include <QLocale>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "rtf/PictureResources.hpp"

namespace dodurada {

namespace {

QString number(qsizetype value) { return frenchNumber(value); }

// Both exceptions count as spaces for QChar, yet no line may break at them: words they join are
// one stretch.
bool isBreakingSpace(QChar ch) { return ch.isSpace() && ch != QChar::Nbsp && ch != u'\u202F'; }

// The longest stretch of the text the view cannot break into lines but by
// force. Stretches between spaces are checked first; only an overlong one is
// searched for the other line breaks Unicode allows (after hyphens, between
// ideographs …).
qsizetype longestUnbreakable(const QString& text) {
  qsizetype longest = 0;
  qsizetype start = 0;
  const qsizetype size = text.size();
  // Runs one step past the end so that the last stretch is closed as well: "ab cde" closes at 2
  // and at 6, giving lengths 2 and 3.
  for (qsizetype i = 0; i <= size; ++i) {
    if (i < size && !isBreakingSpace(text.at(i))) continue;
    if (i - start > kMaxUnbreakableCharacters) {
      QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.constData() + start, i - start);
      qsizetype previous = 0;
      // Boundaries count from the start of the stretch, and -1 ends the search.
      for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        longest = std::max(longest, at - previous);
        previous = at;
      }
      // What follows the last boundary; nothing when the finder reported the end itself.
      longest = std::max(longest, i - start - previous);
    } else {
      longest = std::max(longest, i - start);
    }
    start = i + 1;
  }
  return longest;
}

// Paragraphs of the tables in `frame` and the frames within.
qsizetype tableParagraphs(const QTextDocument& document, const QTextFrame& frame) {
  // A table answers for its whole range at once and its child frames are not visited, so nested
  // tables are not counted twice. First block 10 and last block 13 make 4.
  if (qobject_cast<const QTextTable*>(&frame) != nullptr) {
    // Its blocks, those of the tables within included.
    return document.findBlock(frame.lastPosition()).blockNumber() -
           document.findBlock(frame.firstPosition()).blockNumber() + 1;
  }
  qsizetype paragraphs = 0;
  for (const QTextFrame* child : frame.childFrames()) {
    paragraphs += tableParagraphs(document, *child);
  }
  return paragraphs;
}

}  // namespace

// The limits on a single paragraph (length, runs, longest word) are not passed here;
// monthFileLimitExceeded tests them.
rtf::ReadLimits monthFileReadLimits() {
  rtf::ReadLimits limits;
  limits.characters = kMaxMonthFileCharacters;
  limits.paragraphs = kMaxMonthFileParagraphs;
  limits.listParagraphs = kMaxListParagraphs;
  limits.tableParagraphs = kMaxTableParagraphs;
  limits.pictures = kMaxPictures;
  return limits;
}

QString frenchNumber(qint64 value) { return QLocale(QLocale::French).toString(value); }

std::optional<QString> monthFileLimitExceeded(const QTextDocument& document) {
  if (document.characterCount() > kMaxMonthFileCharacters) {
    return QStringLiteral("le texte dépasse %1 caractères").arg(number(kMaxMonthFileCharacters));
  }
  if (document.blockCount() > kMaxMonthFileParagraphs) {
    return QStringLiteral("le texte dépasse %1 paragraphes").arg(number(kMaxMonthFileParagraphs));
  }
  if (tableParagraphs(document, *document.rootFrame()) > kMaxTableParagraphs) {
    return QStringLiteral("les tableaux dépassent %1 paragraphes").arg(number(kMaxTableParagraphs));
  }
  if (rtf::picturePixels(document) > rtf::kMaxPicturePixels) {
    return QStringLiteral("les images dépassent %1 millions de pixels")
        .arg(rtf::kMaxPicturePixels / 1'000'000);
  }
  // These two add up over the document, while `runs` starts again in each block.
  qsizetype listParagraphs = 0;
  qsizetype pictures = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.textList() != nullptr && ++listParagraphs > kMaxListParagraphs) {
      return QStringLiteral("les listes dépassent %1 paragraphes").arg(number(kMaxListParagraphs));
    }
    if (block.length() > kMaxParagraphCharacters) {
      return QStringLiteral("un paragraphe dépasse %1 caractères")
          .arg(number(kMaxParagraphCharacters));
    }
    qsizetype runs = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      ++runs;
      // Neighbouring pictures of the same format share one fragment, one character each: a
      // fragment of length 3 is three pictures.
      if (it.fragment().charFormat().isImageFormat()) pictures += it.fragment().length();
    }
    if (pictures > kMaxPictures) {
      return QStringLiteral("le texte dépasse %1 images").arg(number(kMaxPictures));
    }
    if (runs > kMaxParagraphRuns) {
      return QStringLiteral("un paragraphe change de format plus de %1 fois")
          .arg(number(kMaxParagraphRuns));
    }
    // The cheap length test comes first: a paragraph this short cannot hold an overlong word, so
    // its text is neither built nor scanned.
    if (block.length() > kMaxUnbreakableCharacters &&
        longestUnbreakable(block.text()) > kMaxUnbreakableCharacters) {
      return QStringLiteral("un mot dépasse %1 caractères").arg(number(kMaxUnbreakableCharacters));
    }
  }
  return std::nullopt;
}

}  // namespace dodurada
