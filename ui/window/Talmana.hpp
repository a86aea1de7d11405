#pragma once
// The main window: the month sheet in a rich text view, the bars, the date
// picker and the month grid that choose its month, and the commands around it.
//
// The controls keep the names of the window's described design, and each
// control's object name is that same name: the tests, the screen reader's
// walk and the desktop scripts find the controls by it (findChild). So the
// names stay; this is what each one is, as the window shows them (top left
// to bottom right):
//
//   the sheet      RichEdit1        the month sheet, where notes are typed (SheetView)
//   the font       Label11          caption "Police de caratères choisie ="
//                  lafonte          the chosen font's name and size
//   commands       leapropo         "A propos": the About box
//                  lquitter         "Quitter"; Quitter1 is the menu bar's item (Ctrl+Q)
//   month files    lenregistrer     "Enregistrer le mois courant" (Ctrl+S)
//                  lirelemois       "Lire le mois courant" (Ctrl+O)
//                                   (the "Mois" menu holds both, the versions, the PDF
//                                   export and printing: Talmana_menu.cpp)
//   year           lannee           caption "Année = "
//                  Labelan          the year shown
//                  ScrollBar1       the year bar, 2008 … 2058 (yearPosition())
//   month          lmois            caption "Mois = "
//                  lesmois          the month's number shown
//                  ScrollBar2       the month bar, 1 … 12 (monthPosition())
//                  Label9           green note "souligner la police pour avoir un trait"
//   print, colour  Panel1           the green panel of the three picture buttons:
//   and font                        pourimprimer  printing (caption Label4 "Imprimer")
//                                   boutoncouleur the sheet's main colour (captions Label5,
//                                                 Label6), through ColorDialog1
//                                   latailleimpress the sheet's font and print size
//                                                 (captions Label7, Label8), through
//                                                 FontDialog1
//   date           Panel2           the grey panel of the date controls:
//                                   DateTimePicker1 the date picker (DatePicker)
//                                   Calendar1     the month grid (MonthGrid)
//   the feasts     Panel3           the cyan panel inside Panel2, caption then date:
//                                   Label13, Label1  Pâques (Easter)
//                                   Label14, Label2  Pentecôte
//                                   Label16, Label3  Ascension
//   never shown    misenform        hidden button whose handler draws the sheet
//                  fetes            hidden button whose handler works out the feasts
//
// One class, its definitions by concern, each in ui/window/ (the questions and
// dialogs it opens are in ui/dialogs/, each behind the ModalRunner seam):
//   Talmana.cpp             creation, the handlers' wiring, quitting, the About box, read-outs
//   Talmana_layout.cpp      the controls: kinds, places as the window grows and
//                           shrinks (ClientLayout), texts, keyboard order
//   Talmana_navigation.cpp  the month shown: bars, picker, grid, and drawing its sheet
//   Talmana_colours.cpp     the colour and font commands
//   Talmana_files.cpp       saving and loading the month file
//   Talmana_joins.cpp       what a join did, and the notes it kept twice marked
//                           until settled: conflictBar above the sheet, its count
//                           conflictCount, and garderCeluiCi, garderAutre,
//                           garderLesDeux, conflitSuivant
//   Talmana_reload.cpp      the month file changed on the disk shown again
//   Talmana_versions.cpp    the kept versions brought back
//   Talmana_print.cpp       printing, the print dialog, the preview and the PDF export
//   Talmana_menu.cpp        the "Mois" menu
//   Talmana_unsaved.cpp     the question before unsaved notes are dropped
//   Talmana_recovery.cpp    the recovery of unsaved notes, the ending signals
//   Talmana_conflicts.cpp   the conflict copies file-sync tools leave, joined
//   Talmana_calendars.cpp   the "Calendriers" folder's events on the sheet
//   Talmana_search.cpp      the search window, and a result shown on the sheet
//   Talmana_accessible.cpp  names and descriptions for screen readers
//   Talmana_keyboard.cpp    focus marks and Enter on buttons
//
// Handlers and state that keep the design's names too:
//   touteladate     the date picker's handler: shows the picked date's month
//   nomdumois       the French name of the month, the sheet's heading
//   repertoire      the program's folder, where month files go first
//   lacouleur       the sheet's main colour

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "calendar/CalendarFolder.hpp"
#include "core/month_sheet.hpp"
#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFolders.hpp"
#include "store/NoteConflicts.hpp"
#include "store/Recovery.hpp"
#include "store/SharedDays.hpp"
#include "store/SheetJoin.hpp"
#include "store/SheetNotes.hpp"
#include "ui/Preferences.hpp"
#include "ui/desktop/EndingSignals.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/printing/PrintChoices.hpp"
#include "ui/printing/PrintedMonth.hpp"

class QAbstractUndoItem;
class QAction;
class QCalendarWidget;
class QColorDialog;
class QDateEdit;
class QFileSystemWatcher;
class QFontDialog;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class QTimer;
class QTextDocument;
class QTextEdit;
class QToolButton;

namespace dodurada {

class CaptionFits;
class CaptionLabel;

class Talmana : public QMainWindow {
  Q_OBJECT

 public:
  // The years the year bar offers.
  static constexpr int kFirstYear = 2008;
  static constexpr int kLastYear = 2058;
  // The window's size with the window manager's frame.
  static constexpr QSize kOuterSize{835, 749};

  explicit Talmana(Environment environment, QWidget* parent = nullptr);
  ~Talmana() override;

  // Handlers. Connected ones run guarded: an error ends in the error report.
  void FormCreate();
  void ScrollBar1Change();
  void ScrollBar2Change();
  void touteladate();
  void misenformClick();
  void fetesClick();
  void boutoncouleurClick();
  void latailleimpressClick();
  void lquitterClick();
  void Quitter1Click();
  void leapropoClick();
  // The next and the previous month (Ctrl+Page Down, Ctrl+Page Up), across
  // the year's end, within the year bar's years.
  void moissuivantClick();
  void moisprecedentClick();
  // Shows the month of `firstDay` as the date picker would, asking first
  // about unsaved notes: true when the sheet now shows that month.
  bool showMonth(QDate firstDay);
  // The notes of the sheet on screen, day by day.
  SheetNotes sheetNotes() const;
  // Month files and printing live in their own files.
  void lenregistrerClick();
  void lirelemoisClick();
  // The sheet's month file, or its folder, changed on the disk (another
  // computer's sync, an editor, cp): once the file has been still a moment,
  // and no dialog is open nor a character being composed, a sheet with no
  // unsaved notes shows the new file, the caret on the same day and place;
  // a file a load refuses, or one lacking day lines the sheet has, is not
  // shown; unsaved notes are left for the save, which joins. Conflict copies
  // that appeared are offered then.
  void sheetFileMayHaveChanged();
  // What a check of the changed file did.
  enum class ReloadOutcome {
    Shown,     // the sheet shows the file as it is now
    Kept,      // the sheet stays: unchanged, unsaved notes, refused, or half written
    Deferred,  // a dialog is open or a character composed: checked again soon
  };
  Q_ENUM(ReloadOutcome)
  void pourimprimerClick();
  // "Imprimer…": the system's print dialog with Dodurada's own choices
  // (the months, fitting, the sheet or the grid), remembered between prints.
  void imprimerClick();
  // "Aperçu avant impression…": the pages those choices give, with a way on
  // to the print dialog.
  void apercuClick();
  // The "Mois" menu's own commands: the kept versions of the month file, and
  // the sheet as a PDF.
  void versionsprecedentesClick();
  void preferencesClick();
  // "Anniversaires…" and "Calendriers…": the birthdays list and the
  // calendars of the "Calendriers" folder (Talmana_calendars.cpp).
  void anniversairesClick();
  void calendriersClick();
  // "Exporter en iCalendar…": the month's or the year's notes as all-day events.
  void exporterIcalendarClick();
  void exporterpdfClick();
  // "Rechercher dans les notes…": opens the search window, or raises it.
  void rechercherClick();
  // Saves the sheet on screen as the month file of `month` of `year`. When
  // that file holds notes the sheet does not show, asks first: false when the
  // user keeps the file. Throws when it cannot save.
  bool saveMonth(int month, int year);

  // True while the sheet holds changes the user made since it was last
  // drawn, loaded or saved.
  bool holdsUnsavedNotes() const;
  // The desktop session is ending: asks about unsaved notes as a quit does,
  // when the session manager lets the program ask (`mayInteract` asks it,
  // and only when there is something to ask). False: the session should not
  // end.
  bool mayEndSession(const std::function<bool()>& mayInteract);
  // SIGTERM or SIGHUP from outside: the first SIGTERM closes the window as
  // the user would (with the question about unsaved notes); SIGHUP, another
  // SIGTERM, or one while a question is open keeps the notes in the
  // recovery and ends the program at once.
  void endingSignal(EndingSignal signal);
  // At start: offers back, oldest first, the notes of copies of the program
  // that ended without saving them.
  void offerRecoveries();
  // When a month is shown: offers, oldest first, to join the notes of the
  // conflict copies that file-sync tools left beside its file. A copy goes
  // to the old versions at the save that writes all its notes.
  void offerConflictCopies();
  // Writes the recovery of the unsaved notes now, on this thread, when there
  // are any; false when they could not be written.
  bool writeRecoveryNow();
  // The month file the sheet was last read from or saved to, as it was.
  const MonthFileOrigin& sheetOrigin() const { return origin_; }
  // The texts of the notes a join kept twice, marked until settled, both
  // texts of each: [start, end) each.
  QList<QPair<int, int>> conflictMarks() const;
  // Whose is the conflicting text at `position` ("Votre texte", "Texte de
  // l'autre ordinateur, 12 juin 10:42"); empty when none is there.
  QString conflictTextAt(int position) const;
  // The bar's buttons, for the conflict whose text holds the caret: keep
  // that text (the other erased), keep the other, keep both as two notes.
  // One step of the undo history each.
  enum class Settling { KeepThis, KeepOther, KeepBoth };
  void settleConflict(Settling how);
  // "Suivant": the caret to the next conflict, after the last the first.
  void goToNextConflict();

  QTextEdit* richEdit() const;
  QString programFolder() const;

 signals:
  // After each check of the sheet's changed month file.
  void sheetFileChecked(dodurada::Talmana::ReloadOutcome outcome);

 public:
  int yearPosition() const;
  int monthPosition() const;
  // The main colour of the sheet's lines (Sundays are red whatever it is).
  QColor mainColour() const;
  // The year of the sheet on screen, whose holidays and feasts it shows.
  std::uint16_t sheetYear() const;

  // The About box that leapropo shows; the window does not own it.
  void setAboutBox(QWidget* box);
  // Or what makes it when it is first asked for, so the start does not pay
  // for a box the user may never open.
  void setAboutBoxMaker(std::function<QWidget*()> make);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Says what a join did and marks the notes it kept twice.
  void showJoin(const SheetJoinSummary& summary);
  // The conflicts' bar above the sheet, and the marks of the conflicts the
  // sheet shows, drawn again from the record; the grid's signs with them.
  void buildConflictBar();
  void showConflictMarks();
  void showConflictAtCaret();
  void markConflictDays();
  QString whoseText(const ConflictText& side) const;
  const ConflictPlace* conflictPlaceAt(int position, bool* first = nullptr) const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void buildControls();
  // A caption of the window: fitted into its box and drawn from its kept
  // picture when there is one (CaptionFits).
  CaptionLabel* makeCaption(QWidget* parent, const char* name, const QRect& box,
                            const QString& text, const QFont& font);
  // Takes the picture of each caption drawn from its text, and keeps them.
  void keepCaptionPictures();
  // Sizes the sheet and places the controls beside it for the room the
  // client area has.
  void placeControls(QWidget& client, QSize room);
  void buildMenu();
  // The "Mois" menu: the month file and printing commands with their keys.
  void buildMonthMenu();
  // Puts the kept version at `version` of the shown month's file on the
  // sheet, as unsaved changes, after the question about unsaved notes. False
  // when the sheet stays: the user cancelled.
  bool restoreVersion(const QString& version);
  void setTabChain();
  void connectHandlers();
  // Names and descriptions a screen reader gives the controls.
  void describeControls();
  // The sheet's name follows the month it shows.
  void nameSheet();
  // Focus marks and Enter on the controls whose own do not serve the keyboard.
  void serveKeyboard();

  // Before an action replaces or ends the sheet: when it holds unsaved notes,
  // asks whether to save them. False when the sheet must stay: the user
  // cancelled, or the save failed and the error report said why. Given
  // `join`, the question offers Réunir too, and `*join` says it was chosen.
  bool maySheetGo(bool* join = nullptr);
  // Ends the program now, the unsaved notes kept in the recovery.
  void endNow();
  // The recovery follows the sheet: written soon after the user pauses (and
  // at least every few seconds of typing), gone when nothing is unsaved.
  void keepRecovery();
  void recoverySoon();
  void writeRecoveryLater();
  QByteArray recoveryOfSheet() const;
  // Shows the month of `date` in the bars, the grid, the picker and the
  // labels without drawing its sheet.
  void showMonthWithoutDrawing(QDate date);
  // Offers the conflict copies once the handler that showed the month has
  // ended: a start or a picked date draws a month more than once.
  void offerConflictCopiesSoon();
  // Offers the copies not yet asked about on this sheet: one that appeared
  // while the program runs is offered when it appears.
  void offerNewConflictCopies();
  // The folder looked at every two seconds for copies its watch missed.
  void lookForCopies();
  void copiesLooked();
  // Whether the copy at `copy`, as it is now, was joined into the sheet (a
  // join not undone): the next save puts it away.
  bool copyJoined(const QString& copy) const;
  // "Ignorer cette copie": into the old versions, unjoined; an error said.
  void ignoreConflictCopy(const QString& monthFile, const QString& copy);
  // The sheet's origin changed with its last edit (a join, a reload): that
  // edit undone brings back the origin `before`, redone `after`.
  void followOriginInHistory(const MonthFileOrigin& before, const MonthFileOrigin& after);
  // A restored version: unsaved changes over the month file the sheet last
  // showed, not over the file as it is now.
  void sheetRestoredFrom();
  // The question takes the mouse and the keys: what still holds them lets go.
  void releaseHeldControls();
  // How the sheet writes its day lines: the user's date pattern and choices.
  SheetForm sheetForm() const;
  // The user's choices (Talmana_preferences.cpp): read at the start, kept
  // whenever one changes, applied to the grid and the picker.
  void readPreferences();
  void keepPreferences();
  void applyGridPreferences();
  // `chosen` in force: kept, and applied to the grid (not to the sheet).
  void takePreferences(const Preferences& chosen);
  // The grid names the holidays of the month it shows.
  void markHolidays();
  // The sheet of the displayed month as the almanac writes it.
  MonthSheet composeSheet(QDate first) const;
  // Shows the displayed month's file, as "Lire le mois courant" reads it,
  // without a word when it is read: false when there is none, or it was
  // refused (said once, with the reason).
  bool showMonthFile();
  // Draws the sheet's lines again in the main colour and the view's font,
  // keeping the notes, as one change that one undo takes back (the font
  // `fontBefore` with it). Notes in the font `fontBefore` or the colour
  // `colourBefore` take the new ones; the user's own formatting stays.
  // `alongside`, a change outside the text, is undone and redone with it.
  void redrawKeepingNotes(const QFont& fontBefore, const QColor& colourBefore,
                          QAbstractUndoItem* alongside = nullptr);
  // Asks for a colour and draws the sheet again in it.
  void chooseColour(const QFont& fontBefore);
  // Puts on the sheet the notes its neighbour months' files hold for the
  // days it shares with them, and keeps what it took for the next save.
  // `stillShown`: the sheet was not drawn again since its days were last shown.
  void showSharedDaysOfSheet(bool stillShown = false);
  // The grid marks the days whose notes the sheet holds: read afresh, or
  // followed through an edit of the sheet.
  void markDaysWithNotes();
  void sheetChanged(int position, int removed, int added);
  void showMarks();
  // The month folders are watched, and the sheet's own file, so a month
  // file changed there is seen, whether renamed over or rewritten in place.
  void watchMonthFolders();
  void watchSheetFile();
  // The month file the sheet shows, or would show.
  QString sheetFilePath() const;
  // A check of the changed file, once still; the reload it may make.
  void reloadWhenStill();
  ReloadOutcome reloadSheetFile();
  // A character is being composed in an input method.
  bool composing() const;
  // Puts the bars, the picker and the grid back on the sheet's month without
  // running their handlers; the sheet itself is left alone.
  void showSheetMonthAgain();

  // The calendars' lines on the sheet (Talmana_calendars.cpp): the folder
  // read and watched, its lines put under their days, and checked again
  // when paragraphs come or go.
  void watchCalendars();
  bool readCalendars();
  std::vector<CalendarLine> calendarLinesOf(QDate first) const;
  void showCalendarLines(bool undoable = false);
  void calendarLinesSoon();

  // Printing (Talmana_print.cpp). The status bar says where a job went.
  // `leftOut` (from paintChoices) follows on the same line.
  void tellWherePrintWent(const QString& printer, const QString& leftOut = {});
  void printWithDialog(const PrintChoices& remembered);
  // Paints the months the choices name: the month on screen as the sheet
  // shows it, the others as their sheets would (month file, or afresh, with
  // the next month's first days), read off-screen. A month whose file is
  // refused is left out; returns one French line naming each month left out
  // and why, empty when none was. Throws when every month is left out.
  QString paintChoices(QPrinter& printer, const PrintChoices& choices) const;
  // The month's sheet; nothing, and the reason in `refusal`, when its month
  // file is refused.
  std::unique_ptr<QTextDocument> sheetOffScreen(QDate first, QString& refusal) const;
  PrintedMonth printedMonth(QDate first, const QTextDocument& sheet) const;
  // The sheet of any month, in the French names, as a rendering draws it.
  MonthSheet composeSheetOf(QDate first) const;

  // The colour and font choosers, made when first asked for: building them
  // (every installed font family listed, a colour field drawn) would cost the
  // start more than anything the window shows. They then live for the run.
  QColorDialog& colourDialog();
  QFontDialog& fontDialog();

  QDate gridDate() const;
  // Beside the program, and the user's data folder for when that is closed.
  MonthFolders monthFolders() const;
  // Sets the displayed month and day; the grid only lets the user pick days
  // of that month.
  void setGridDate(QDate date);
  void setGridYear(int year);
  void setGridMonth(int month);
  void setGridDay(int day);
  void setPickerDate(QDate date);
  void setLabelText(QLabel* label, const QString& text);

  Environment environment_;
  Preferences preferences_;
  bool centred_ = false;
  QPointer<QWidget> aboutBox_;
  // The search window, made when first asked for; it lives with the window.
  QPointer<QWidget> searchWindow_;
  std::function<QWidget*()> makeAboutBox_;
  // The font last confirmed in the font dialog; the dialog reopens on it.
  QFont chosenFont_;

  // Shared state of the handlers.
  // The sheet's main colour (mainColour()).
  QColor lacouleur{Qt::black};
  // The French name of the bars' month, for the sheet's heading.
  QString nomdumois;
  QString datepaques;
  QString datepentecote;
  QString dateascension;
  // The program's folder, where the month files go first.
  QString repertoire;
  // The first day of the month the sheet on screen shows, set when it is
  // drawn: the one source of the sheet's year and month. The question about
  // unsaved notes names it and its Enregistrer saves to its file, whatever
  // the bars have moved to meanwhile; the button Enregistrer saves to the
  // bars' month, which the handlers put back on the sheet's month whenever
  // the sheet stays.
  QDate sheetMonth_;
  // Set while an action the user let replace the sheet runs, so the handlers
  // it runs in turn do not ask again.
  bool replacing_ = false;
  // While a month is drawn: its days' marks are read once it is whole.
  bool drawingSheet_ = false;
  // The month file the sheet came from; none for a sheet drawn afresh.
  MonthFileOrigin origin_;
  // What the sheet took from the files of the months it shares days with.
  SharedDays shared_;
  // Month files found refused while drawing, each said once: path, size and
  // change time.
  QSet<QString> refusalsSaid_;
  // The days of the sheet that hold notes.
  DayNoteMarks noteMarks_;
  // The conflict copies offered on this sheet (path, size and time): a copy
  // that appears later is offered when it appears.
  QSet<QString> copiesAsked_;
  // The copies joined into the sheet (path, size and time), until the save
  // that puts them away or an undo of their join.
  QSet<QString> copiesJoined_;
  // The copies seen at the last look at the folder, and its timer.
  QSet<QString> copiesSeen_;
  QTimer* copyLook_ = nullptr;
  // The conflicts the sheet shows, and the bar that settles them.
  std::vector<ConflictPlace> conflictPlaces_;
  QFrame* conflictBar_ = nullptr;
  QLabel* conflictCount_ = nullptr;
  QPushButton* keepThis_ = nullptr;
  QPushButton* keepOther_ = nullptr;
  QPushButton* keepBoth_ = nullptr;
  QPushButton* nextConflict_ = nullptr;
  QFileSystemWatcher* folderWatcher_ = nullptr;
  // The "Calendriers" folder, its watch and the pause before a change is read.
  std::unique_ptr<CalendarFolder> calendars_;
  QFileSystemWatcher* calendarWatcher_ = nullptr;
  QTimer* calendarPause_ = nullptr;
  bool placingCalendarLines_ = false;
  bool calendarCheckQueued_ = false;
  int calendarBlocks_ = 0;  // the sheet's paragraphs when its lines were placed
  // The pause before a changed file is read, and the file's stamp when it
  // began: read once two stamps a pause apart agree.
  QTimer* reloadPause_ = nullptr;
  fs::FileStamp reloadStamp_;
  bool conflictsOffered_ = false;  // an offer waits for the event loop
  // This copy's recovery of unsaved notes, and its timers: the pause after
  // typing, and the longest wait while typing goes on.
  std::unique_ptr<RecoveryFile> recovery_;
  QTimer* recoveryPause_ = nullptr;
  QTimer* recoveryDeadline_ = nullptr;
  // Questions open now: an ending signal meanwhile asks no other.
  int asking_ = 0;
  // A SIGTERM came: another ends the program.
  bool terminating_ = false;
  // The program is ending: nothing asks, nothing replaces the sheet.
  bool ending_ = false;

  QAction* Quitter1 = nullptr;
  QColorDialog* ColorDialog1 = nullptr;
  QFontDialog* FontDialog1 = nullptr;

  QLabel* Label11 = nullptr;
  QLabel* lafonte = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QPushButton* leapropo = nullptr;
  QPushButton* lquitter = nullptr;
  QPushButton* lenregistrer = nullptr;
  QPushButton* lirelemois = nullptr;
  QLabel* lannee = nullptr;
  QLabel* Labelan = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QLabel* lmois = nullptr;
  QLabel* lesmois = nullptr;
  QScrollBar* ScrollBar2 = nullptr;
  QLabel* Label9 = nullptr;
  QFrame* Panel1 = nullptr;
  QToolButton* pourimprimer = nullptr;
  QLabel* Label4 = nullptr;
  QToolButton* boutoncouleur = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QToolButton* latailleimpress = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QFrame* Panel2 = nullptr;
  QDateEdit* DateTimePicker1 = nullptr;
  QCalendarWidget* Calendar1 = nullptr;
  QFrame* Panel3 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* misenform = nullptr;
  QPushButton* fetes = nullptr;
  // The controls on the sheet's right, at their places at the default size.
  std::vector<std::pair<QWidget*, QPoint>> columnPlaces_;
  // The captions' fits and pictures, and what finds each caption in them.
  struct Caption {
    CaptionLabel* label = nullptr;
    QString text;
    QFont font;
    QSize box;
  };
  std::unique_ptr<CaptionFits> captionFits_;
  std::vector<Caption> captions_;
  bool captionPicturesWanted_ = false;
};

}  // namespace dodurada
