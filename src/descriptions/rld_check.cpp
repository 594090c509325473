#include "descriptions/rld_check.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "descriptions/description_limits.h"
#include "descriptions/ext_parser.h"
#include "descriptions/rld_parser.h"

namespace descriptions {
namespace {

constexpr size_t kMaxQuoted = 72;

bool IsTypeLetter(char c) {
  return c == 'a' || c == 'b' || c == 'f' || c == 's' || c == 'u' || c == 'x';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsIdChar(char c) {
  return static_cast<uint8_t>(c) >= 0x20 && static_cast<uint8_t>(c) <= 0x7F;
}

// The line with its TABs as [TAB] and other ASCII controls as \xNN, cut, but not inside a
// UTF-8 sequence. Bytes from 0x80 stay: the caller escapes what a terminal must not get.
std::string Quote(std::string_view line) {
  std::string out = "\"";
  size_t take = std::min(line.size(), kMaxQuoted);
  for (int back = 0; back < 3 && take > 0 && take < line.size() &&
                     (static_cast<uint8_t>(line[take]) & 0xC0) == 0x80;
       ++back)
    --take;
  for (size_t i = 0; i < take; ++i) {
    const auto c = static_cast<uint8_t>(line[i]);
    if (c == '\t') {
      out += "[TAB]";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  if (take < line.size()) out += "...";
  return out + "\"";
}

// Text from the file inside a report line: control characters escaped as tavrel-dump
// writes them, C0 and DEL as \xNN, C1 (U+0080..U+009F in UTF-8) as \u00NN, so that an
// escape names one thing.
std::string Escaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) >= 0x80 &&
                    static_cast<uint8_t>(text[i + 1]) < 0xA0;
    if (c < 0x20 || c == 0x7F || c1) {
      char hex[8];
      if (c1)
        std::snprintf(hex, sizeof hex, "\\u%04X",
                      static_cast<unsigned>(static_cast<uint8_t>(text[++i])));
      else
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// Whether a line would be a field or chunk line if its spaces were TABs: the first word,
// then spaces, then more. `chunk` tells which it would be.
bool SpacedLikeALine(std::string_view line, bool& chunk) {
  size_t word = 0;
  while (word < line.size() && line[word] != ' ' && line[word] != '\t') ++word;
  if (word >= line.size() || line[word] != ' ') return false;
  size_t rest = word;
  while (rest < line.size() && line[rest] == ' ') ++rest;
  if (rest >= line.size()) return false;
  const std::string_view first = line.substr(0, word);
  // A type: a letter the format has and up to two digits, or "a" alone.
  if (first.size() <= 3 && IsTypeLetter(first[0]) &&
      std::all_of(first.begin() + 1, first.end(), IsDigit) && (first.size() > 1 || first == "a")) {
    chunk = false;
    return true;
  }
  // A chunk id of four characters (or three and a space, as "fmt ").
  if ((first.size() == 4 || (first.size() == 3 && rest - word >= 2)) &&
      std::all_of(first.begin(), first.end(), IsIdChar)) {
    chunk = true;
    return true;
  }
  return false;
}

// The reason a line that fits no classic form is skipped; `mistake` when it looks meant
// as one. `nextIsField` tells whether field lines follow it.
std::string Explain(std::string_view line, bool nextIsField, bool& mistake) {
  mistake = true;
  const auto at = [&](size_t i) { return i < line.size() ? line[i] : '\0'; };
  if (!line.empty() && line[0] == ' ') {
    size_t s = 0;
    while (s < line.size() && line[s] == ' ') ++s;
    const std::string_view rest = line.substr(s);
    const size_t tab = rest.find('\t');
    if (tab != std::string_view::npos && tab >= 1 && tab <= 4)
      return "spaces before the line: only TABs may indent a chunk or field line";
  }
  if (IsExtendedDirective(line))
    return "the #extended directive counts only as the first line after the list's name";
  if (!line.empty() && line[0] == '#') {
    mistake = false;
    return "skipped (not a chunk or field line)";
  }
  const size_t tab = line.find('\t');
  if (tab == 4) {
    if (line.find('\t') < 4 || at(3) == '\t' || at(2) == '\t' || at(1) == '\t')
      return "a TAB as the fifth character makes this a chunk line, and its id holds a TAB";
    return "a chunk id must be four characters from 0x20 to 0x7F";
  }
  if (tab != std::string_view::npos && tab >= 1 && tab <= 3) {
    const char letter = line[0];
    std::string number(line.substr(1, tab - 1));
    if (at(4) == '\t')
      return "a TAB as the fifth character makes this a chunk line, and its id holds a TAB";
    if (letter >= 'A' && letter <= 'Z' && IsTypeLetter(static_cast<char>(letter - 'A' + 'a')))
      return "type letters are lower case";
    if (!IsTypeLetter(letter))
      return std::string("no type letter '") + letter + "' (a, b, f, s, u, x)";
    const char* takes = letter == 'a'   ? "any number but 0, or none"
                        : letter == 'x' ? "8, 16, 32, 64"
                        : letter == 'f' ? "32, 64"
                                        : "8, 16, 32";
    return std::string("a number the letter does not take: ") + letter + " takes " + takes +
           (number.empty() ? " (no number given)" : ", not " + number);
  }
  bool chunk = false;
  if (tab == std::string_view::npos && SpacedLikeALine(line, chunk) && (!chunk || nextIsField))
    return chunk ? "spaces instead of a TAB after the chunk id"
                 : "spaces instead of a TAB after the type";
  // A line of the extended format in a classic file.
  {
    DescriptionTables scratch;
    ExtParser ext(scratch);
    ext.OnChunk(0);
    if (ext.OnLine(line).kind == ExtLineResult::Kind::kRead)
      return "an extended line in a file without the #extended directive";
  }
  mistake = false;
  return "skipped (not a chunk or field line)";
}

}  // namespace

bool CheckDescription(std::string_view text, std::ostream& out) {
  DescriptionTables tables;
  tables.defText.assign(text.begin(), text.end());
  tables.defText.push_back(0);
  tables.defText.resize(tables.defText.size() + text.size());
  tables.listDefs[tables.numListDefs++] = {0, 0};
  std::vector<LineNote> notes;
  ParseDescriptionBlock(tables, 0, static_cast<uint32_t>(text.size()),
                        [&](const LineNote& note) { notes.push_back(note); });

  // Line numbers as an editor counts them: CR LF, LF and CR each end one line.
  std::vector<uint32_t> lineStarts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') lineStarts.push_back(static_cast<uint32_t>(i + 1));
  }
  const auto lineOf = [&](uint32_t offset) {
    return static_cast<size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) -
                               lineStarts.begin());
  };

  size_t chunks = 0, fields = 0, skipped = 0, mistakes = 0, warnings = 0;
  bool extended = false;
  for (size_t i = 0; i < notes.size(); ++i) {
    const LineNote& n = notes[i];
    const std::string_view line = text.substr(n.offset, n.length);
    std::string what;
    bool mistake = false, warning = false;
    switch (n.kind) {
      case LineNote::Kind::kListName:
        what = "list name " + Quote(line);
        break;
      case LineNote::Kind::kDirective:
        what = "#extended: the extended lines below are read";
        extended = true;
        break;
      case LineNote::Kind::kChunk:
        ++chunks;
        what = Escaped(n.detail);
        if (extended && line.size() >= 4 && line.substr(0, 4).find(':') != std::string_view::npos) {
          warning = true;
          what = "WARNING: a TAB after the colon makes this a chunk line with the id " +
                 Quote(line.substr(0, 4)) + "; write a space after the colon of a field";
        }
        if (line.size() >= 4 && IsTypeLetter(line[0]) &&
            std::all_of(line.begin() + 1, line.begin() + 4, IsDigit))
          what += " (a type with a number of three digits is read as a chunk line)";
        break;
      case LineNote::Kind::kField:
        ++fields;
        what = "  " + Escaped(n.detail);
        break;
      case LineNote::Kind::kExtension:
        if (n.detail.rfind("field", 0) == 0 || n.detail.rfind("bit field", 0) == 0) ++fields;
        what = "  " + Escaped(n.detail);
        break;
      case LineNote::Kind::kWarning:
        warning = true;
        what = "WARNING: " + Escaped(n.detail) + ": " + Quote(line);
        break;
      case LineNote::Kind::kComment:
        what = "comment";
        break;
      case LineNote::Kind::kMistake: {
        mistake = true;
        bool chunk = false;
        const bool spaced = line.find('\t') == std::string_view::npos &&
                            line.find(':') == std::string_view::npos &&
                            SpacedLikeALine(line, chunk) && !chunk;
        what =
            "SKIPPED: " +
            (spaced ? std::string("spaces instead of a colon after the type") : Escaped(n.detail)) +
            ": " + Quote(line);
        break;
      }
      case LineNote::Kind::kNotRead:
        mistake = true;
        what = "SKIPPED: " +
               (n.detail.rfind(kTooLarge, 0) == 0
                    ? n.detail
                    : "beyond 256 chunk descriptions, the rest of the file is not read") +
               ": " + Quote(line);
        break;
      case LineNote::Kind::kIgnored: {
        const bool nextIsField =
            i + 1 < notes.size() && (notes[i + 1].kind == LineNote::Kind::kField ||
                                     notes[i + 1].kind == LineNote::Kind::kMistake);
        const std::string reason = Explain(line, nextIsField, mistake);
        what = (mistake ? "SKIPPED: " : "") + reason + ": " + Quote(line);
        break;
      }
    }
    if (n.kind != LineNote::Kind::kField && n.kind != LineNote::Kind::kExtension &&
        n.kind != LineNote::Kind::kWarning && n.kind != LineNote::Kind::kChunk &&
        n.kind != LineNote::Kind::kListName && n.kind != LineNote::Kind::kDirective &&
        n.kind != LineNote::Kind::kComment)
      ++skipped;
    if (mistake) ++mistakes;
    if (warning) ++warnings;
    out << "line " << lineOf(n.offset) << ": " << what << '\n';
  }
  out << (extended ? "extended description: " : "description: ") << chunks
      << (chunks == 1 ? " chunk, " : " chunks, ") << fields
      << (fields == 1 ? " field, " : " fields, ") << skipped
      << (skipped == 1 ? " line skipped" : " lines skipped");
  if (mistakes) out << ", " << mistakes << " of them look meant as lines of the format";
  if (warnings) out << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
  out << '\n';
  return mistakes == 0 && warnings == 0;
}

}  // namespace descriptions
