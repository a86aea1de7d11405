#pragma once
// "Rechercher dans les notes": a window beside the sheet, never modal, with
// the words to look for, the days whose notes hold them all (newest month
// first) and their count. Results come while the user types; Enter or a
// double click on one shows it on the sheet, and the window stays for the
// next.

#include <QWidget>
#include <functional>
#include <vector>

#include "search/NoteSearch.hpp"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dodurada {

// Object names, by which tests know the window and its parts.
inline constexpr char kNoteSearchWindow[] = "noteSearchWindow";
inline constexpr char kNoteSearchField[] = "noteSearchField";
inline constexpr char kNoteSearchResults[] = "noteSearchResults";
inline constexpr char kNoteSearchCount[] = "noteSearchCount";
inline constexpr char kNoteSearchClose[] = "noteSearchClose";

// "3 notes trouvées dans 2 mois", "1 note trouvée dans 1 mois", "Aucune note trouvée.".
QString hitCountText(int notes, int months);

class NoteSearchWindow : public QWidget {
  Q_OBJECT

 public:
  // `query` gives the folders, the date pattern and the sheet on screen, on
  // this thread, when a search starts; `open` shows a result, with the text
  // searched for.
  using Query = std::function<search::SearchQuery()>;
  using Open = std::function<void(const search::NoteHit&, const QString&)>;

  NoteSearchWindow(Query query, Open open, QWidget* parent);

  // Searches again with the words in the field: the notes may have changed.
  void refresh();
  // The caret in the field, its words selected, ready to be typed over.
  void focusField();
  // True while a search runs.
  bool searching() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void search();
  void showResults(const search::SearchResults& results);
  void openRow(int row);
  void enterResults();

  Query query_;
  Open open_;
  search::NoteSearch search_;
  std::vector<search::NoteHit> hits_;
  QString searched_;  // the words the results are for
  bool openWhenFound_ = false;
  bool enterResultsWhenFound_ = false;  // Down came before the results
  QLineEdit* field_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace dodurada
