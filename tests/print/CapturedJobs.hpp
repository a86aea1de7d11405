#pragma once
// The jobs the test queue's backend kept: job-<id>.pdf and job-<id>.title in
// one folder.

#include <QString>
#include <optional>

namespace dodurada::test {

struct CapturedJob {
  QString pdf;    // path of the document as the queue received it
  QString title;  // the job title the queue gave the backend
};

int capturedJobCount(const QString& folder);

// Waits, at most a minute, for the job after the first countBefore ones.
std::optional<CapturedJob> waitForCapturedJob(const QString& folder, int countBefore,
                                              QString* error);

}  // namespace dodurada::test
