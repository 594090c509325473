#include "descriptions/rld_parser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "descriptions/description_limits.h"
#include "descriptions/ext_parser.h"
#include "riff/fourcc.h"

namespace descriptions {
namespace {

constexpr uint8_t kTab = '\t';

bool IsLineBreak(uint8_t c) {
  return c == '\r' || c == '\n';
}
bool IsNumberSpace(uint8_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsChunkIdChar(uint8_t c) {
  return c >= 0x20 && c <= 0x7F;
}

enum class LineKind { kUnmatched, kChunk, kField };

struct Classified {
  LineKind kind = LineKind::kUnmatched;
  uint8_t letter = 0;
  uint8_t size = 0;
};

bool TypeTakes(uint8_t letter, int32_t n) {
  switch (letter) {
    case 'a':
    case 'x':
      return n == 8 || n == 16 || n == 32 || n == 64;
    case 'b':
    case 's':
    case 'u':
      return n == 8 || n == 16 || n == 32;
    case 'f':
      return n == 32 || n == 64;
    default:
      return false;
  }
}

class Parser {
 public:
  Parser(DescriptionTables& tables, uint32_t textStart, uint32_t textLength,
         const LineObserver* observer)
      : observer_(observer),
        t_(tables),
        p_(textStart),
        end_(textStart + textLength),
        record_(textStart + textLength + 1),
        blockEnd_(textStart + 2 * textLength + 1),
        length_(textLength) {}

  // How many bytes of the text were read, when the cost limit stopped the parse.
  std::optional<uint32_t> Run() {
    Note(p_, LineNote::Kind::kListName, "list name");
    EndLine();  // the first line is the list's name, whatever it looks like
    uint32_t directive = end_;
    {
      const uint32_t q = NextLineStart(p_);
      if (IsExtendedDirective(Line(q))) {
        directive = q;
        ext_ = std::make_unique<ExtParser>(t_);
      }
    }
    while (p_ < end_) {
      p_ = NextLineStart(p_);
      if (p_ >= end_) break;
      if (t_.Cost() > kMaxDescriptionCost) {
        cutAt_ = p_;
        break;
      }
      const uint32_t lineStart = p_;
      const Classified line = Classify();
      if (line.kind == LineKind::kChunk) {
        if (t_.numChunkDefs >= kMaxDefs) break;  // the table is full: stop reading this file
        t_.chunkDefs[t_.numChunkDefs++] = {Word(p_), p_ + 5, record_, 0};
        fileHasChunk_ = true;
        std::string closed = ext_ ? ext_->OnChunk(t_.numChunkDefs - 1) : std::string();
        if (observer_)
          Note(p_, LineNote::Kind::kChunk,
               "chunk \"" + std::string(Line(p_).substr(0, 4)) + "\": \"" +
                   std::string(Line(p_).substr(5)) + "\"" +
                   (closed.empty() ? std::string() : " (" + closed + ")"));
      } else if (line.kind == LineKind::kField && fileHasChunk_) {
        while (Byte(p_) != kTab) ++p_;  // the TAB is one of the next three bytes
        ++p_;
        WriteRecord(p_, line);
        if (ext_ || observer_) FieldNote(lineStart, line);
      } else if (line.kind == LineKind::kField) {
        Note(p_, LineNote::Kind::kMistake, "a field line before the first chunk line");
      } else if (p_ == directive) {
        Note(p_, LineNote::Kind::kDirective, "extended descriptions");
      } else if (ext_) {
        const ExtLineResult r = ext_->OnLine(Line(p_));
        Note(p_, KindOf(r), r.detail);
      } else {
        Note(p_, LineNote::Kind::kIgnored, std::string());
      }
      EndLine();
      if (ext_) t_.parsedCost += kExtendedLineCost + (p_ - lineStart);
    }
    if (ext_) ext_->Finish();
    if (cutAt_) {
      Note(*cutAt_, LineNote::Kind::kNotRead,
           std::string(kTooLarge) + "the descriptions of one file may take " +
               std::to_string(kMaxDescriptionCost >> 20) + " MiB in all; the rest is not read");
    } else if (observer_) {
      // Whatever a full chunk table left unread.
      while (p_ < end_) {
        p_ = NextLineStart(p_);
        if (p_ >= end_) break;
        Note(p_, LineNote::Kind::kNotRead, "not read: 256 chunk descriptions are loaded already");
        EndLine();
      }
    }
    t_.defText.resize(std::max(blockEnd_, record_));
    if (!cutAt_) return std::nullopt;
    return *cutAt_ - (end_ - length_);
  }

 private:
  uint8_t Byte(uint32_t p) const { return t_.defText[p]; }

  // Lines start at a printable ASCII byte: line breaks, other control bytes and bytes
  // past ASCII between lines are passed over.
  uint32_t NextLineStart(uint32_t p) const {
    while (p < end_ && (Byte(p) < 0x20 || Byte(p) >= 0x80)) ++p;
    return p;
  }

  // The line at p without its line break, as it stands now.
  std::string_view Line(uint32_t p) const {
    uint32_t q = p;
    while (q < end_ && !IsLineBreak(Byte(q))) ++q;
    return {reinterpret_cast<const char*>(t_.defText.data()) + p, static_cast<size_t>(q - p)};
  }

  void Note(uint32_t p, LineNote::Kind kind, std::string detail) {
    if (!observer_) return;
    const std::string_view line = Line(p);
    (*observer_)({p, static_cast<uint32_t>(line.size()), kind, std::move(detail)});
  }

  static LineNote::Kind KindOf(const ExtLineResult& r) {
    switch (r.kind) {
      case ExtLineResult::Kind::kRead:
        return LineNote::Kind::kExtension;
      case ExtLineResult::Kind::kComment:
        return LineNote::Kind::kComment;
      case ExtLineResult::Kind::kWarning:
        return LineNote::Kind::kWarning;
      default:
        return LineNote::Kind::kMistake;
    }
  }

  // The field just recorded: its name starts at p_.
  void FieldNote(uint32_t lineStart, const Classified& line) {
    const std::string_view name = Line(p_);
    if (ext_) {
      const ExtLineResult r = ext_->OnClassicField(line.letter, line.size, name);
      Note(lineStart,
           r.kind == ExtLineResult::Kind::kRead      ? LineNote::Kind::kField
           : r.kind == ExtLineResult::Kind::kWarning ? LineNote::Kind::kWarning
                                                     : LineNote::Kind::kMistake,
           r.detail);
      return;
    }
    std::string type(1, static_cast<char>(line.letter));
    std::string width;
    if (line.letter == 'a') {
      if (line.size) type += std::to_string(line.size);
      width = line.size == 0    ? "text up to its first NUL"
              : line.size < 128 ? "text of " + std::to_string(line.size + 1) + " characters"
                                : "text, size " + std::to_string(line.size);
    } else {
      type += std::to_string(line.size);
      width = std::to_string(line.size / 8) + (line.size == 8 ? " byte" : " bytes");
    }
    Note(lineStart, LineNote::Kind::kField,
         "field " + type + ", " + width + ": \"" + std::string(name) + "\"");
  }
  // Classification may look past the end of the text; those places read as NUL.
  uint8_t At(uint32_t p) const { return p < end_ ? t_.defText[p] : 0; }
  uint32_t Word(uint32_t p) const {
    return riff::MakeFourCC(static_cast<char>(Byte(p)), static_cast<char>(Byte(p + 1)),
                            static_cast<char>(Byte(p + 2)), static_cast<char>(Byte(p + 3)));
  }

  void EndLine() {
    while (p_ < end_ && !IsLineBreak(Byte(p_))) ++p_;
    if (p_ >= end_) return;
    t_.defText[p_++] = 0;
    while (p_ < end_ && IsLineBreak(Byte(p_))) ++p_;
  }

  Classified Classify() {
    const uint8_t c0 = At(p_), c1 = At(p_ + 1), c2 = At(p_ + 2), c3 = At(p_ + 3), c4 = At(p_ + 4);
    if (c4 == kTab) {
      const bool id =
          IsChunkIdChar(c0) && IsChunkIdChar(c1) && IsChunkIdChar(c2) && IsChunkIdChar(c3);
      return {id ? LineKind::kChunk : LineKind::kUnmatched, 0, 0};
    }
    if (c2 == kTab || c3 == kTab) {
      const int32_t n = ReadNumber(p_ + 1);
      if (TypeTakes(c0, n) || (c0 == 'a' && n != 0))
        return {LineKind::kField, c0, static_cast<uint8_t>(n & 0xFF)};
      return {};
    }
    if (c1 == kTab && c0 == 'a') return {LineKind::kField, c0, 0};
    return {};
  }

  // Optional white space, an optional sign and decimal digits, as a 32-bit integer that
  // wraps on overflow. The text at and after `from` is unchanged since the parse began
  // (names are cut only behind the cursor), so the last scan is remembered: a file of
  // many lines that share one long run of spaces or digits stays linear.
  int32_t ReadNumber(uint32_t from) {
    uint32_t q;
    if (from >= spaceFrom_ && from <= spaceTo_) {
      q = spaceTo_;
    } else {
      q = from;
      while (IsNumberSpace(At(q))) ++q;
      spaceFrom_ = from;
      spaceTo_ = q;
    }
    if (q == numberAt_) return numberValue_;
    uint32_t r = q;
    const bool negative = At(r) == '-';
    if (At(r) == '+' || At(r) == '-') ++r;
    uint32_t value = 0;
    while (At(r) >= '0' && At(r) <= '9') value = value * 10 + static_cast<uint32_t>(At(r++) - '0');
    numberAt_ = q;
    numberValue_ = static_cast<int32_t>(negative ? 0u - value : value);
    return numberValue_;
  }

  void WriteRecord(uint32_t nameOfs, const Classified& line) {
    if (record_ + kFieldRecordSize > t_.defText.size()) {
      // More field lines than the record area has room for: the block grows.
      t_.defText.resize(t_.defText.size() + std::max<size_t>(t_.defText.size() / 2, 64));
    }
    uint8_t* out = t_.defText.data() + record_;
    std::memcpy(out, &nameOfs, 4);
    out[4] = line.letter;
    out[5] = line.size;
    record_ += kFieldRecordSize;
    ++t_.chunkDefs[t_.numChunkDefs - 1].fieldCount;
  }

  const LineObserver* observer_;
  DescriptionTables& t_;
  std::unique_ptr<ExtParser> ext_;
  uint32_t p_;
  const uint32_t end_;
  uint32_t record_;
  const uint32_t blockEnd_;
  const uint32_t length_;
  std::optional<uint32_t> cutAt_;
  bool fileHasChunk_ = false;
  uint32_t spaceFrom_ = 1, spaceTo_ = 0;  // empty
  uint32_t numberAt_ = UINT32_MAX;
  int32_t numberValue_ = 0;
};

}  // namespace

std::optional<uint32_t> ParseDescriptionBlock(DescriptionTables& tables, uint32_t textStart,
                                              uint32_t textLength) {
  return Parser(tables, textStart, textLength, nullptr).Run();
}

std::optional<uint32_t> ParseDescriptionBlock(DescriptionTables& tables, uint32_t textStart,
                                              uint32_t textLength, const LineObserver& observer) {
  return Parser(tables, textStart, textLength, observer ? &observer : nullptr).Run();
}

}  // namespace descriptions
