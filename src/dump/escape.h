// Texts made safe for their reader: JSON string literals, and lines for a terminal in
// which no byte of a file may start a control sequence.
#pragma once

#include <string>
#include <string_view>

#include "dump/out_buffer.h"

namespace dump {

enum class Escape {
  kJson,      // '"' and '\' escaped; controls as \u00XX
  kTerminal,  // C0 controls and DEL as \xNN, C1 controls as \uNNNN
};

// Appends a UTF-8 text with its control characters (U+0000..U+001F, U+007F and the C1
// controls U+0080..U+009F) escaped. For kJson the text is not quoted.
void AppendEscaped(OutBuffer& out, std::string_view text, Escape escape);

// The same as a string, without quotes.
std::string Escaped(std::string_view text, Escape escape);
// A JSON string literal of a UTF-8 text, quotes included.
std::string JsonString(std::string_view text);
// A text for a terminal.
std::string TerminalSafe(std::string_view text);

}  // namespace dump
