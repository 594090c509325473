/*
 * Searches a byte source for a pattern block by block, wrapping around the file in either
 * direction. Scanner reads each block into a buffer longer than the block by the pattern's length
 * less one, so a match that starts in one block and runs into the next is found in the first.
 * Before every read it asks Control whether to stop, and after the read it adds the block's start
 * count to Control. FindBytes clamps the start and runs one scan from it, then, unless cancelled,
 * a second scan over the rest.
 */
#include "search/byte_search.h"

#include <cstring>

namespace search {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A pattern's starts within [begin, end) of the file, read block by block.
class Scanner {
 public:
  // For example, a 4 MiB block and a 4-byte pattern give a buffer of 4 MiB plus 3 bytes.
  Scanner(riff::ByteSource& source, uint64_t fileSize, const std::vector<uint8_t>& pattern,
          Control& control, size_t blockSize)
      : source_(source),
        fileSize_(fileSize),
        pattern_(pattern),
        control_(control),
        block_(blockSize),
        buffer_(blockSize + pattern.size() - 1) {}

  // The first start in [begin, end); none when there is none, or when cancelled.
  std::optional<uint64_t> First(uint64_t begin, uint64_t end) {
    for (uint64_t at = begin; at < end; at += block_) {
      const uint64_t starts = std::min<uint64_t>(block_, end - at);
      const size_t got = Read(at, starts);
      if (got == kStop) return std::nullopt;
      const uint8_t* hit = Find(buffer_.data(), got);
      // A hit at or past `starts` begins in the next block, which starts exactly there, so it is
      // found again in that block.
      if (hit && static_cast<uint64_t>(hit - buffer_.data()) < starts)
        return at + static_cast<uint64_t>(hit - buffer_.data());
      // FindBytes passes ends of at most lastStart + 1, so the request always lies in the file and
      // fewer bytes means the read came short.
      if (got < starts + pattern_.size() - 1) return std::nullopt;  // the file ended early
    }
    return std::nullopt;
  }

  // The last start in [begin, end).
  std::optional<uint64_t> Last(uint64_t begin, uint64_t end) {
    // Blocks are taken from the end backward, so the first block that holds any match has the last
    // one.
    for (uint64_t stop = end; stop > begin;) {
      const uint64_t at = stop - std::min<uint64_t>(block_, stop - begin);
      const uint64_t starts = stop - at;
      const size_t got = Read(at, starts);
      if (got == kStop) return std::nullopt;
      std::optional<uint64_t> last;
      for (const uint8_t* p = buffer_.data();
           (p = Find(p, got - static_cast<size_t>(p - buffer_.data())));) {
        if (static_cast<uint64_t>(p - buffer_.data()) >= starts) break;
        last = at + static_cast<uint64_t>(p - buffer_.data());
        // Stepping one byte past a match finds overlapping ones: "AA" in "AAA" starts at 0 and
        // again at 1.
        ++p;
      }
      if (last) return last;
      stop = at;
    }
    return std::nullopt;
  }

  bool cancelled() const { return cancelled_; }

 private:
  static constexpr size_t kStop = static_cast<size_t>(-1);

  // Reads the bytes of `starts` start positions from `at` (and the tail a match there
  // needs, within the file); kStop when cancelled.
  size_t Read(uint64_t at, uint64_t starts) {
    if (control_.Cancelled()) {
      cancelled_ = true;
      return kStop;
    }
    // The tail is cut at the file's end, where no match can run.
    const uint64_t want = std::min<uint64_t>(starts + pattern_.size() - 1, fileSize_ - at);
    const size_t got = source_.ReadAt(at, buffer_.data(), static_cast<size_t>(want));
    // Counts start positions, so the overlapping tail is not counted twice.
    control_.Add(starts);
    return got;
  }

  const uint8_t* Find(const uint8_t* from, size_t length) const {
    return static_cast<const uint8_t*>(memmem(from, length, pattern_.data(), pattern_.size()));
  }

  riff::ByteSource& source_;
  uint64_t fileSize_;
  const std::vector<uint8_t>& pattern_;
  Control& control_;
  size_t block_;
  std::vector<uint8_t> buffer_;
  bool cancelled_ = false;
};

}  // namespace

// `high` holds a pending first digit. A separator between two digits of a pair, as in "5 2", makes
// the whole pattern invalid, while "52-49" gives 0x52 0x49.
std::optional<std::vector<uint8_t>> ParseHexPattern(std::string_view text) {
  std::vector<uint8_t> bytes;
  int high = -1;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '-' || c == ',') {
      if (high >= 0) return std::nullopt;  // a lone digit
      continue;
    }
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  // An odd count of digits or no digits at all gives none.
  if (high >= 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<uint8_t>> TextPattern(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::vector<uint8_t>(text.begin(), text.end());
}

BytesFound FindBytes(riff::ByteSource& source, uint64_t fileSize,
                     const std::vector<uint8_t>& pattern, uint64_t from, Direction direction,
                     Control& control, size_t blockSize) {
  // An empty pattern, one longer than the file, or a zero block size finds nothing.
  if (pattern.empty() || pattern.size() > fileSize || blockSize == 0) return {};
  // Starts past this one leave too few bytes for the pattern.
  const uint64_t lastStart = fileSize - pattern.size();
  // For example, a 10-byte file and a `from` of 50 start at 9.
  from = std::min(from, fileSize - 1);
  Scanner scan(source, fileSize, pattern, control, blockSize);
  std::optional<uint64_t> hit;
  if (direction == Direction::kForward) {
    hit = scan.First(from, lastStart + 1);
    // Wraps to the starts before `from`, so each start is looked at once.
    if (!hit && !scan.cancelled()) hit = scan.First(0, std::min(from, lastStart + 1));
  } else {
    // For example, a 10-byte file and a 4-byte pattern give a lastStart of 6; a `from` of 9 scans
    // [0, 7), and the second pass is skipped.
    hit = scan.Last(0, std::min(from, lastStart) + 1);
    if (!hit && !scan.cancelled() && from < lastStart) hit = scan.Last(from + 1, lastStart + 1);
  }
  // A cancelled scan returns no hit and reports offset 0.
  if (scan.cancelled()) return {Outcome::kCancelled, 0};
  if (!hit) return {};
  return {Outcome::kFound, *hit};
}

}  // namespace search
