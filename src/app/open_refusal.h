// What the error box says when a file is not shown: the refusal itself as its text, and
// below it the file's name and, for a file that could not be opened, the system's reason.
#pragma once

#include <QString>
#include <string_view>

#include "inspector/open_riff.h"

std::string_view RefusalText(inspector::OpenOutcome outcome);
QString RefusalDetails(const QString& shownPath, inspector::OpenOutcome outcome, int openError);
