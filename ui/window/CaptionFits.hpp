#pragma once
// The pixel size and stretch each of the window's captions was fitted to,
// kept between starts in the user's cache folder. Fitting a caption tries
// fonts, and every font tried is one the font system matches and loads: at
// start that costs more than the rest of the window's controls. A start on
// an unchanged machine takes the kept fits instead.
//
// The file holds the fits made under one font setup (fontSetupKey); each fit
// is found by the caption's text, base font and box. A file that is missing,
// unreadable, damaged or made under another setup holds nothing: the
// captions are fitted again and the file written anew, never a word to the
// user. A file whose folder is not the user's own is neither read nor
// written.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <optional>

namespace dodurada {

struct CaptionFit {
  int pixelSize = 0;
  int stretch = 0;  // 0: the face's own width

  friend bool operator==(const CaptionFit&, const CaptionFit&) = default;
};

class CaptionFits {
 public:
  // The fits `file` keeps for `setup`; `file` empty, or in a folder not the
  // user's: none, and none kept.
  CaptionFits(QString file, const QByteArray& setup);

  // The fit kept for a caption of `text` in `font`, fitted into `box`.
  std::optional<CaptionFit> find(const QString& text, const QFont& font, QSize box);
  // A caption fitted now; the file is written again by save().
  void add(const QString& text, const QFont& font, QSize box, CaptionFit fit);
  // Writes the file, private to the user, when a caption was fitted: the
  // fits found and added, those of captions no longer asked for left out.
  // False when it could not be written (the next start fits again).
  bool save();

 private:
  QString file_;
  QByteArray setup_;
  QHash<QByteArray, CaptionFit> kept_;  // read from the file
  QHash<QByteArray, CaptionFit> used_;  // found or added by this start
  bool changed_ = false;
};

}  // namespace dodurada
