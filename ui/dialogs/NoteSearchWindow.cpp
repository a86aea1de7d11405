/*
 * Searches the notes while the user types and hands the chosen one to a callback. A change in the
 * field runs search(), which starts search_; its finished signal brings the results to
 * showResults(), which replaces hits_ and the list's rows together. Rows carry an index into
 * hits_, read back by openRow(). Enter or Down pressed during a run is remembered in a flag that
 * showResults() acts on and a new search drops.
 */
#include "ui/dialogs/NoteSearchWindow.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

#include "ui/widgets/FocusRing.hpp"

namespace dodurada {

namespace {

// The row of a refused file: listed, never opened.
constexpr int kNoHit = -1;

}  // namespace

// Without notes the months are not mentioned. Only the "note" part changes with the number, as
// "mois" is the same in singular and plural.
QString hitCountText(int notes, int months) {
  if (notes == 0) return QStringLiteral("Aucune note trouvée.");
  return QStringLiteral("%1 %2 dans %3 mois")
      .arg(notes)
      .arg(notes == 1 ? QStringLiteral("note trouvée") : QStringLiteral("notes trouvées"))
      .arg(months);
}

// Both callbacks are called without a test, so they must be set. The widgets are created without a
// parent and get this window as theirs through the layout.
NoteSearchWindow::NoteSearchWindow(Query query, Open open, QWidget* parent)
    : QWidget(parent, Qt::Window), query_(std::move(query)), open_(std::move(open)) {
  setObjectName(QLatin1String(kNoteSearchWindow));
  setWindowTitle(QStringLiteral("Rechercher dans les notes"));

  auto* fieldCaption = new QLabel(QStringLiteral("&Mots à rechercher :"));
  field_ = new QLineEdit;
  field_->setObjectName(QLatin1String(kNoteSearchField));
  field_->setAccessibleName(QStringLiteral("Mots à rechercher"));
  field_->setAccessibleDescription(
      QStringLiteral("Les jours dont les notes contiennent tous ces mots, sans tenir compte des "
                     "majuscules ni des accents. Flèche bas pour aller aux résultats."));
  field_->setClearButtonEnabled(true);
  fieldCaption->setBuddy(field_);

  auto* listCaption = new QLabel(QStringLiteral("&Résultats :"));
  list_ = new QListWidget;
  list_->setObjectName(QLatin1String(kNoteSearchResults));
  list_->setAccessibleName(QStringLiteral("Résultats"));
  list_->setAccessibleDescription(QStringLiteral("Entrée montre la note sur la feuille."));
  list_->setUniformItemSizes(true);
  list_->setMinimumSize(560, 300);
  listCaption->setBuddy(list_);

  count_ = new QLabel;
  count_->setObjectName(QLatin1String(kNoteSearchCount));
  count_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  count_->setFocusPolicy(Qt::NoFocus);

  close_ = new QPushButton(QStringLiteral("&Fermer"));
  close_->setObjectName(QLatin1String(kNoteSearchClose));
  close_->setAccessibleName(QStringLiteral("Fermer"));
  close_->setAutoDefault(false);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(count_, 1);
  bottom->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fieldCaption);
  layout->addWidget(field_);
  layout->addWidget(listCaption);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);
  // Comes after the layout is filled: setTabOrder() needs both widgets in the same window, and
  // before that they have no parent.
  setTabOrder(field_, list_);
  setTabOrder(list_, close_);

  connect(field_, &QLineEdit::textChanged, this, &NoteSearchWindow::search);
  connect(&search_, &search::NoteSearch::finished, this, &NoteSearchWindow::showResults);
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { openRow(list_->row(item)); });
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  // Ctrl+F here too goes back to the words, as it does from the sheet.
  auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  connect(find, &QShortcut::activated, this, &NoteSearchWindow::focusField);
  // The filter sees the keys before the field and the list do, which lets Down, Enter and Up move
  // between them.
  field_->installEventFilter(this);
  list_->installEventFilter(this);
  // The list's own mark of its current row is faint in some styles.
  (new FocusRing(this))->watch(*list_, list_->viewport());
}

bool NoteSearchWindow::searching() const { return search_.running(); }

// The rows are replaced when the results come, so the current row goes back to the first.
void NoteSearchWindow::refresh() { search(); }

void NoteSearchWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  focusField();
}

void NoteSearchWindow::focusField() {
  // The user has gone back to the words: results arriving later must not pull the focus into the
  // list.
  enterResultsWhenFound_ = false;
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void NoteSearchWindow::enterResults() {
  enterResultsWhenFound_ = false;
  // With nothing to enter, the focus stays in the field, where the words can be changed.
  if (list_->count() == 0) return;
  // A move by key: the focus marks show, as after Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
  list_->setFocus(Qt::TabFocusReason);
  if (list_->currentRow() < 0) list_->setCurrentRow(0);
}

void NoteSearchWindow::search() {
  // A key pressed for the earlier words does not count for the new ones.
  openWhenFound_ = false;
  enterResultsWhenFound_ = false;
  searched_ = field_->text();
  // Text without a word to look for starts no search: the earlier run is cancelled and the list
  // emptied.
  if (search::searchWords(searched_).empty()) {
    search_.cancel();
    showResults({});
    // After showResults(), which has just written "Aucune note trouvée." for a search that never
    // took place.
    count_->clear();
    return;
  }
  // Asked for at each start, so the search works on the state of that moment; only the text is
  // filled in here.
  search::SearchQuery query = query_();
  query.text = searched_;
  search_.start(std::move(query));
}

void NoteSearchWindow::showResults(const search::SearchResults& results) {
  // Replaced along with the rows, whose indexes would otherwise point into the old hits.
  hits_ = results.hits;
  list_->clear();
  for (std::size_t i = 0; i < hits_.size(); ++i) {
    auto* item = new QListWidgetItem(hits_[i].line, list_);
    item->setData(Qt::AccessibleTextRole, hits_[i].line);
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  for (const QString& refused : results.refused) {
    auto* item = new QListWidgetItem(refused, list_);
    item->setData(Qt::AccessibleTextRole, refused);
    // Refused files come after the hits: two hits and one refusal give rows holding 0, 1 and -1.
    // Row 0 is thus a hit whenever there is one.
    item->setData(Qt::UserRole, kNoHit);
    item->setForeground(palette().color(QPalette::PlaceholderText));
  }
  if (list_->count() > 0) list_->setCurrentRow(0);
  count_->setText(hitCountText(static_cast<int>(hits_.size()), results.months));
  // The flag is cleared before the row is opened, since opening may start another search. With
  // only refused files listed, nothing opens.
  if (std::exchange(openWhenFound_, false) && !hits_.empty()) openRow(list_->currentRow());
  // The focus moves only if it is still in the field; a user who has gone elsewhere meanwhile is
  // left there.
  if (enterResultsWhenFound_ && field_->hasFocus()) enterResults();
}

void NoteSearchWindow::openRow(int row) {
  const QListWidgetItem* item = list_->item(row);
  // item() gives null for row -1, so Enter on an empty list does nothing.
  if (item == nullptr) return;
  const int hit = item->data(Qt::UserRole).toInt();
  if (hit == kNoHit || hit >= static_cast<int>(hits_.size())) return;
  // Copied: showing the month may start another search, which replaces hits_.
  const search::NoteHit chosen = hits_[static_cast<std::size_t>(hit)];
  open_(chosen, searched_);
}

bool NoteSearchWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down) {
      // Down before the results came goes to them once they come.
      if (searching()) {
        enterResultsWhenFound_ = true;
      } else {
        enterResults();
      }
      // True keeps the key from the field itself.
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter before the results came opens the first once they come.
      if (searching()) {
        openWhenFound_ = true;
      } else {
        openRow(list_->currentRow());
      }
      return true;
    }
  }
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain Up on the first row, or with no current row, leaves the list; elsewhere the
    // list moves its row as usual.
    if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier &&
        list_->currentRow() <= 0) {
      field_->setFocus(Qt::BacktabFocusReason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dodurada
