// "Rechercher dans les notes": the search window, and a result shown on the
// sheet, its month reached as the date picker reaches it.

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "core/date.hpp"
#include "search/NoteInDocument.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/dialogs/NoteSearchWindow.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

void Talmana::rechercherClick() {
  if (searchWindow_ == nullptr) {
    const auto makeQuery = [this] {
      search::SearchQuery query;
      query.folders = monthFolders();
      query.form = sheetForm();
      query.firstYear = kFirstYear;
      query.lastYear = kLastYear;
      // The sheet counts as it is on the screen when it holds notes of the
      // user's: unsaved ones, or those of the file it was read from.
      if (holdsUnsavedNotes() || origin_.isSet()) {
        query.sheet = search::SheetOnScreen{sheetMonth_.month(), sheetMonth_.year(),
                                            search::paragraphsOf(*RichEdit1->document())};
      }
      return query;
    };
    const auto open = [this](const search::NoteHit& hit, const QString& words) {
      guarded(this, [&] {
        const QDate first(hit.year, hit.month, 1);
        // The month is drawn with its file's notes.
        if (!showMonth(first)) return;
        const search::NoteMatch match =
            search::noteMatch(*RichEdit1->document(),
                              encodeDate(static_cast<unsigned>(first.year()),
                                         static_cast<unsigned>(first.month()), 1U),
                              sheetForm(), hit.day, words);
        // The words found, selected; the view keeps showing the selection
        // while the search window holds the keys.
        QTextCursor cursor(RichEdit1->document());
        cursor.setPosition(std::max(match.start, 0));
        if (match.start >= 0) cursor.setPosition(match.end, QTextCursor::KeepAnchor);
        RichEdit1->setTextCursor(cursor);
        RichEdit1->ensureCursorVisible();
      });
    };
    searchWindow_ = new NoteSearchWindow(makeQuery, open, this);
  }
  searchWindow_->show();
  searchWindow_->raise();
  searchWindow_->activateWindow();
  if (auto* window = qobject_cast<NoteSearchWindow*>(searchWindow_.data())) {
    // Raised, it keeps the focus it had: the words are what the user types next.
    window->focusField();
    window->refresh();
  }
}

}  // namespace dodurada
