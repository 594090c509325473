// Explains how a description file is read, line by line, for people writing one.
#pragma once

#include <ostream>
#include <string_view>

namespace descriptions {

// Writes one line per line of `text` (a whole description file) that the parse looks at:
// the list's name, chunk lines, fields with their type and width, extended lines, and
// every skipped line with the reason. Returns false when a line that looks meant as a
// field, chunk or extended line was skipped.
bool CheckDescription(std::string_view text, std::ostream& out);

}  // namespace descriptions
