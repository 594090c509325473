// Texts made safe for their reader: JSON string literals, and lines for a terminal in
// which no byte of a file may start a control sequence or turn the text around.
#pragma once

#include <string>
#include <string_view>

#include "dump/out_buffer.h"

namespace dump {

enum class Escape {
  kJson,      // '"' and '\' escaped; controls, bidi controls, U+2028/9 as \uXXXX
  kTerminal,  // C0 controls and DEL as \xNN; C1, bidi controls, U+2028/9 as \uNNNN
};

// Appends a UTF-8 text with its control characters (U+0000..U+001F, U+007F and the C1
// controls U+0080..U+009F), the bidirectional controls (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069) and the line and paragraph separators (U+2028,
// U+2029) escaped. For kJson the text is not quoted.
void AppendEscaped(OutBuffer& out, std::string_view text, Escape escape);

// The same as a string, without quotes.
std::string Escaped(std::string_view text, Escape escape);
// A JSON string literal of a UTF-8 text, quotes included.
std::string JsonString(std::string_view text);
// A text for a terminal.
std::string TerminalSafe(std::string_view text);

// A file name as given on the command line, any bytes, written so that it can be told
// from every other name and its bytes recovered:
// - for a terminal, escaped as TerminalSafe does, with '\' doubled and every byte that
//   is not part of valid UTF-8 as \xNN;
// - as a JSON string literal (quotes included), exactly the name when it is valid UTF-8,
//   and every byte that is not part of valid UTF-8 as the lone surrogate \udcNN (as
//   Python's "surrogateescape" reads it: os.fsencode gives the bytes back).
std::string TerminalName(std::string_view name);
std::string JsonName(std::string_view name);
// The keys that name a file in a JSON record: "file" as JsonName gives it and, where the
// name is not valid UTF-8 (so that a reader such as jq may replace what it cannot read),
// "fileHex" with its bytes as hexadecimal pairs. Each after a comma.
std::string JsonFileKeys(std::string_view name);

// A text of any bytes (what is read of a description file) for a terminal: valid UTF-8
// kept whole with TerminalSafe's escapes, every other byte as \xNN.
std::string TerminalBytes(std::string_view bytes);

}  // namespace dump
