#pragma once
// The pixel size and stretch each of the window's captions was fitted to,
// kept between starts in the user's cache folder. Fitting a caption tries
// fonts, and every font tried is one the font system matches and loads: at
// start that costs more than the rest of the window's controls. A start on
// an unchanged machine takes the kept fits instead.
//
// A caption's font is still loaded to draw it, so each fitted caption is
// also kept as drawn: its picture, taken once the window has drawn it, in a
// second file beside the first ("caption-pictures"). A start that finds a
// caption's picture sizes it from the picture and draws the picture for as
// long as the caption looks as it did then (CaptionLabel::look), so no font
// of a caption is matched or loaded.
//
// The files hold the fits and pictures made under one font setup
// (fontSetupKey); each is found by the caption's text, base font and box. A
// file that is missing, unreadable, damaged or made under another setup
// holds nothing: the captions are fitted (or drawn) again and the file
// written anew, never a word to the user. A file whose folder is not the
// user's own is neither read nor written.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace dodurada {

struct CaptionFit {
  int pixelSize = 0;
  int stretch = 0;  // 0: the face's own width

  friend bool operator==(const CaptionFit&, const CaptionFit&) = default;
};

// A caption as the screen shows it: its text over the colour beneath it.
struct CaptionPicture {
  QByteArray look;  // CaptionLabel::look() when it was taken
  QSize size;       // the caption's, in the window's pixels
  QImage image;     // in the screen's pixels, its device pixel ratio set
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
  // The picture kept of a caption of `text` in `font`, fitted into `box`.
  std::optional<CaptionPicture> findPicture(const QString& text, const QFont& font, QSize box);
  // A caption's picture taken now; the file is written again by save().
  void addPicture(const QString& text, const QFont& font, QSize box, CaptionPicture picture);
  // Whether fits and pictures are kept at all.
  bool keeps() const { return !file_.isEmpty(); }

  // Writes each file, private to the user, when something was added to it:
  // what was found and added, what no caption asked for left out. False
  // when one could not be written (the next start fits or draws again).
  bool save();

 private:
  // What `kept` holds for the caption, noted in `used` for the next save.
  template <typename Kept>
  std::optional<Kept> take(const QHash<QByteArray, Kept>& kept, QHash<QByteArray, Kept>& used,
                           const QString& text, const QFont& font, QSize box) const;

  QString file_;
  QByteArray setup_;
  QHash<QByteArray, CaptionFit> kept_;  // read from the file
  QHash<QByteArray, CaptionFit> used_;  // found or added by this start
  bool changed_ = false;
  QString picturesFile_;
  QHash<QByteArray, CaptionPicture> keptPictures_;
  QHash<QByteArray, CaptionPicture> usedPictures_;
  bool picturesChanged_ = false;
};

}  // namespace dodurada
