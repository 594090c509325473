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

}  // namespace
