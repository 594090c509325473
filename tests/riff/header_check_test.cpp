/*
 * Tests two header functions. CheckHeader sorts a source's first eight bytes into too short, RIFF,
 * big-endian or not RIFF, and only an exact upper-case "RIFF" or "RIFX" id counts. TopLevelLength
 * widens a header's 32-bit size into an int64_t length.
 */
#include "riff/header_check.h"

#include <gtest/gtest.h>

#include "support/riff_builder.h"

namespace {

using namespace testing_support;
using namespace std::literals;

TEST(HeaderCheck, Outcomes) {
  const struct {
    const char* name;
    Bytes bytes;
    riff::HeaderKind kind;
  } cases[] = {
      {"empty", {}, riff::HeaderKind::kTooShort},
      {"seven bytes", Raw("RIFF\4\0\0"sv), riff::HeaderKind::kTooShort},
      {"riff", Cat({Raw("RIFF"), Le32(4)}), riff::HeaderKind::kRiff},
      {"rifx", Cat({Raw("RIFX"), Le32(4)}), riff::HeaderKind::kBigEndian},
      {"lower-case riff", Cat({Raw("riff"), Le32(4)}), riff::HeaderKind::kNotRiff},
      {"list", Cat({Raw("LIST"), Le32(4)}), riff::HeaderKind::kNotRiff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    riff::MemorySource source(c.bytes);
    EXPECT_EQ(riff::CheckHeader(source).kind, c.kind);
  }
}

// The length is the header's size plus its 8 header bytes. For example, 4 becomes 12.
TEST(HeaderCheck, TopLevelLengthIsWidened) {
  EXPECT_EQ(riff::TopLevelLength(4), 12);
  // 0xFFFFFFF8 plus 8 is exactly 2^32, so the sum must be made in 64 bits or it would wrap to 0.
  EXPECT_EQ(riff::TopLevelLength(0xFFFFFFF8u), int64_t(0x100000000));
  EXPECT_GT(riff::TopLevelLength(0x7FFFFFF8u), 0);
}

}  // namespace
