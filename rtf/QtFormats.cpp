/*
 * Translates RTF character and paragraph properties into Qt formats. A character format is built
 * on the first request for its set of properties and then served from a map, so a later change to
 * the fonts, colours or settings it was built from shows only after forget().
 */
#include "rtf/QtFormats.hpp"

#include <QFont>
#include <QStringList>
#include <array>
#include <utility>

#include "rtf/PictureResources.hpp"

namespace dodurada::rtf {

namespace {

constexpr std::array<std::pair<Alignment, Qt::Alignment>, 4> kAlignments = {{
    {Alignment::Left, Qt::AlignLeft},
    {Alignment::Right, Qt::AlignRight},
    {Alignment::Centre, Qt::AlignHCenter},
    {Alignment::Justify, Qt::AlignJustify},
}};

}  // namespace

// The reference stays valid while other formats are added, since std::map does not move its
// entries, but not after forget().
const QTextCharFormat& QtFormats::charFormat(const CharProps& props) {
  const auto found = formats_.find(props);
  if (found != formats_.end()) return found->second;
  return formats_.emplace(props, make(props)).first->second;
}

QTextCharFormat QtFormats::make(const CharProps& props) const {
  QTextCharFormat format;
  // The default font is looked up here, when the format is made, not when the text was read.
  const FontEntry* font =
      fonts_.find(props.font == kDocumentDefaultFont ? settings_.defaultFont : props.font);
  if (font != nullptr && !font->family.isEmpty()) {
    format.setFontFamilies(QStringList{font->family});
  }
  // Half points keep sizes such as 25, which is 12.5 points.
  format.setFontPointSize(props.halfPoints / 2.0);
  format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(props.italic);
  format.setFontUnderline(props.underline);
  format.setFontStrikeOut(props.strike);
  // A colour the table does not hold is left unset, so the view's own applies.
  if (const QColor* colour = colours_.find(props.colour)) format.setForeground(*colour);
  if (const QColor* colour = colours_.find(props.background)) format.setBackground(*colour);
  if (props.vertical == Vertical::Super) {
    format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  } else if (props.vertical == Vertical::Sub) {
    format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  }
  return format;
}

QTextBlockFormat QtFormats::blockFormat(const ParaProps& para, bool inList) {
  QTextBlockFormat block;
  if (!inList) {
    // 300 twips are 20 pixels; a zero indent leaves the property unset.
    if (para.left != 0) block.setLeftMargin(para.left / double{kTwipsPerPixel});
    if (para.first != 0) block.setTextIndent(para.first / double{kTwipsPerPixel});
  }
  if (para.right != 0) block.setRightMargin(para.right / double{kTwipsPerPixel});
  for (const auto& [alignment, qt] : kAlignments) {
    if (para.alignment == alignment) block.setAlignment(qt);
  }
  return block;
}

}  // namespace dodurada::rtf
