// The fields of an ID3v1 tag after the chunks, as taggers write them.
#include "inspector/id3v1_rows.h"

#include <gtest/gtest.h>

#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// "TAG", then the fields padded to their widths: title, artist, album (30 each), year
// (4), comment (30, or 28, a NUL and the track), genre.
Bytes Tag(std::string_view title, std::string_view year, const Bytes& comment, uint8_t genre) {
  // Fills `width` bytes with `pad` and copies the text to the front. The title is padded with
  // spaces, and its expected row shows them trimmed: "Title  " becomes "Title".
  auto field = [](std::string_view text, size_t width, uint8_t pad = 0) {
    Bytes f(width, pad);
    std::copy(text.begin(), text.end(), f.begin());
    return f;
  };
  Bytes c = comment;
  c.resize(30, 0);
  // 3 + 30*3 + 4 + 30 + 1 = 128 bytes, as the loop asserts. The artist byte 0xE9 shows up as the
  // UTF-8 "\xC3\xA9".
  return Cat({Raw("TAG"), field(title, 30, ' '), field("Art\xE9", 30), field("", 30),
              field(year, 4), c, Bytes{genre}});
}

std::string Rows(const Bytes& bytes) {
  riff::MemorySource source(bytes);
  auto rows = inspector::MakeId3v1Rows(source, 0);
  std::string out;
  for (uint64_t i = 0; i < rows->size(); ++i) {
    const inspector::FieldItem item = rows->Row(i);
    // "?" marks a row without a value. The row's type follows in brackets.
    out += item.name + "=" + item.value.value_or("?") + " [" + item.type + "];";
  }
  return out;
}

// A zero at comment byte 28 with a nonzero byte 29 yields a Track row. The second case fills byte
// 29 with 'd', so the whole 30 bytes stay comment. Genre 255 gets no name.
TEST(Id3v1, Fields) {
  const struct {
    const char* name;
    Bytes tag;
    std::string rows;
  } cases[] = {
      {"ID3v1.1: a NUL and a track number end the comment",
       Tag("Title  ", "1999", Cat({Raw("Comment"), Bytes(21, 0), Bytes{0, 7}}), 17),
       "Title=Title [text];Artist=Art\xC3\xA9 [text];Album= [text];Year=1999 [text];"
       "Comment=Comment [text];Track=7 [u8];Genre=17 (Rock) [u8];"},
      {"ID3v1.0: 30 bytes of comment, no track",
       Tag("T", "", Cat({Raw(std::string(29, 'c')), Raw("d")}), 191),
       "Title=T [text];Artist=Art\xC3\xA9 [text];Album= [text];Year= [text];"
       "Comment=" +
           std::string(29, 'c') + "d [text];Genre=191 (Psybient) [u8];"},
      {"genre 255: none named", Tag("", "2020", {}, 255),
       "Title= [text];Artist=Art\xC3\xA9 [text];Album= [text];Year=2020 [text];"
       "Comment= [text];Genre=255 [u8];"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.tag.size(), 128u);
    EXPECT_EQ(Rows(c.tag), c.rows);
  }
}

}  // namespace
