#include "app/open_refusal.h"

#include "riff/header_check.h"

std::string_view RefusalText(inspector::OpenOutcome outcome) {
  // A file under eight bytes would otherwise look as if it had opened with nothing in it.
  if (outcome == inspector::OpenOutcome::kTooShort) return riff::kTooShortForRiff;
  return inspector::OutcomeText(outcome);
}

QString RefusalDetails(const QString& shownPath, inspector::OpenOutcome outcome, int openError) {
  if (outcome != inspector::OpenOutcome::kCannotOpen) return shownPath;
  return shownPath + "\n" + QString::fromLocal8Bit(inspector::OpenFailureReason(openError));
}
