#include "inspector/display_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayText, Utf8KeptElseWindows1252) {
  EXPECT_EQ(inspector::ToDisplayText("fmt "), "fmt ");
  EXPECT_EQ(inspector::ToDisplayText("K\xC3\xB6ln"), "K\xC3\xB6ln");
  EXPECT_EQ(inspector::ToDisplayText("K\xF6ln"), "K\xC3\xB6ln");
  EXPECT_EQ(inspector::ToDisplayText("\x80\x81"), "\xE2\x82\xAC\xC2\x81");
  EXPECT_EQ(inspector::ToDisplayText("\xC0\x80"), "\xC3\x80\xE2\x82\xAC");  // overlong: not UTF-8
  EXPECT_EQ(inspector::Cp1252ToUtf8("\xC3\xB6"), "\xC3\x83\xC2\xB6");
}

// Sequences a strict decoder refuses are read as Windows-1252, byte for byte.
TEST(DisplayText, MalformedUtf8ReadAsWindows1252) {
  const struct {
    const char* name;
    const char* bytes;
    const char* shown;
  } cases[] = {
      {"overlong three bytes", "\xE0\x80\x80", "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"overlong four bytes", "\xF0\x80\x80\x80", "\xC3\xB0\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
      {"truncated", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inspector::ToDisplayText(c.bytes), c.shown);
  }
  // The highest code points that are still valid stay as they are.
  EXPECT_EQ(inspector::ToDisplayText("\xF4\x8F\xBF\xBF"), "\xF4\x8F\xBF\xBF");
  EXPECT_EQ(inspector::ToDisplayText("\xED\x9F\xBF"), "\xED\x9F\xBF");
}

}  // namespace
