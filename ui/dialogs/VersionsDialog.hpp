#pragma once
// The dialog that lists the kept versions of a month file, newest first,
// shows the chosen one read-only as a load reads it, and hands it back to be
// restored.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "store/MonthFileVersions.hpp"

class QFont;
class QListWidget;
class QLocale;
class QPushButton;
class QTextEdit;

namespace dodurada {

// Object names, by which tests know the dialog and its parts.
inline constexpr char kVersionsDialog[] = "versionsDialog";
inline constexpr char kVersionsList[] = "versionsList";
inline constexpr char kVersionPreview[] = "versionPreview";
inline constexpr char kRestoreVersion[] = "restoreVersion";
inline constexpr char kCloseVersions[] = "closeVersions";

// "lundi 10 juin 2024 à 10:31:02 (12,5 Ko)"; a kept conflict copy with its
// name first: "« Dodurada_6_2024-PC-MARIE.rtf », lundi 10 juin 2024 à …".
QString versionLabel(const KeptVersion& version, const QLocale& locale);
// "845 octets", "12,5 Ko", "1,2 Mo", with the locale's decimal mark.
QString fileSizeText(qint64 bytes, const QLocale& locale);

class VersionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Restores the version at the path; true when the sheet took it, and the
  // dialog then closes.
  using Restore = std::function<bool(const QString&)>;

  // `ofMonth` names the month file's month for the title: "de juin 2024". The
  // preview uses the sheet's font.
  VersionsDialog(std::vector<KeptVersion> versions, const QString& ofMonth, const QLocale& locale,
                 const QFont& sheetFont, Restore restore, QWidget* parent = nullptr);

 private:
  void showVersion(int row);
  void restoreChosen();

  std::vector<KeptVersion> versions_;
  Restore restore_;
  QListWidget* list_ = nullptr;
  QTextEdit* preview_ = nullptr;
  QPushButton* restoreButton_ = nullptr;
};

}  // namespace dodurada
