/*
 * Finds print jobs in a folder by polling for their PDF files and pairs each with its title file.
 * Callers take capturedJobCount before printing and hand that number to waitForCapturedJob, which
 * returns the first job beyond it. This holds only while earlier files stay in the folder.
 */
#include "CapturedJobs.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace dodurada::test {
namespace {

QFileInfoList documents(const QString& folder) {
  QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::NoSort);
  // Job ids grow, so ordering by id orders by arrival.
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    // mid(4) drops "job-" and the rest compares as a number, so job-9 comes before job-10.
    return a.completeBaseName().mid(4).toInt() < b.completeBaseName().mid(4).toInt();
  });
  return files;
}

}  // namespace

int capturedJobCount(const QString& folder) { return static_cast<int>(documents(folder).size()); }

std::optional<CapturedJob> waitForCapturedJob(const QString& folder, int countBefore,
                                              QString* error) {
  const QDeadlineTimer deadline(60'000);
  QFileInfoList files = documents(folder);
  while (files.size() <= countBefore && !deadline.hasExpired()) {
    QThread::msleep(100);
    files = documents(folder);
  }
  // Tests the count again, since the last look may have found the job just as time ran out.
  if (files.size() <= countBefore) {
    *error = QStringLiteral("no job reached the printer's backend within 60 s");
    return std::nullopt;
  }
  // The list is sorted, so index countBefore is the first new job even if several arrived.
  const QFileInfo document = files.at(countBefore);
  QFile title(document.absolutePath() + QLatin1Char('/') + document.completeBaseName() +
              QStringLiteral(".title"));
  if (!title.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("the backend kept no title for %1").arg(document.fileName());
    return std::nullopt;
  }
  return CapturedJob{document.absoluteFilePath(), QString::fromUtf8(title.readAll()).trimmed()};
}

}  // namespace dodurada::test
