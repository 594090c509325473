// Decoding described fields from chunk bytes.
#include "inspector/field_decoder.h"

#include <gtest/gtest.h>

#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;
using namespace std::literals;

// Tables holding one chunk description "test" with the given field lines.
descriptions::DescriptionTables Describe(const std::string& fieldLines) {
  return Described("n\ntest\tTest\n" + fieldLines);
}

// "name=value" per item, or "name" alone for an item without a value.
std::string Decode(const std::string& fieldLines, const Bytes& data, int64_t size = -1) {
  const auto t = Describe(fieldLines);
  riff::MemorySource source(Chunk("test", data, size));
  const auto items = inspector::DecodeFields(
      source, 8, t, t.chunkDefs[0], size < 0 ? uint32_t(data.size()) : uint32_t(size), ".");
  std::string out;
  for (const auto& item : items) out += item.name + (item.value ? "=" + *item.value : "") + ";";
  return out;
}

struct DecodeCase {
  const char* name;
  std::string fields;
  Bytes data;
  int64_t size;
  std::string items;
};

TEST(DecodeFields, Table) {
  const DecodeCase cases[] = {
      {"byte FF four ways",
       "u8\tu\ns8\ts\nx8\tx\nb8\tb\n",
       {0xFF, 0xFF, 0xFF, 0xFF},
       -1,
       "u=255;s=-1;x=FF;b=True;"},
      {"00 80",
       "s16\ts\nu16\tu\nx16\tx\n",
       {0, 0x80, 0, 0x80, 0, 0x80},
       -1,
       "s=-32768;u=32768;x=8000;"},
      {"FF FF FF FF", "s32\ts\nu32\tu\nx32\tx\n", Bytes(12, 0xFF), -1,
       "s=-1;u=4294967295;x=FFFFFFFF;"},
      {"x64", "x64\tx\n", {1, 2, 3, 4, 5, 6, 7, 8}, -1, "x=0807060504030201;"},
      {"false and true", "b16\tz\nb32\tnz\n", {0, 0, 0, 0, 0, 1}, -1, "z=False;nz=True;"},
      {"floats", "f64\td\nf32\tf\n", Cat({{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, {0, 0, 0x10, 0xC0}}), -1,
       "d=1.500000000000000;f=-2.2500000;"},
      {"size 0 shows the first field only", "u8\ta\nu8\tb\nu8\tc\n", {7, 8, 9, 0}, 0, "a=7;"},
      {"six bytes stop after u32", "u16\ta\nu32\tb\nu8\tc\n", {1, 0, 2, 0, 0, 0}, -1, "a=1;b=2;"},
      {"field reads the pad byte after the chunk", "u32\ta\n", {1, 2, 3}, -1, "a=197121;"},
      {"past the file is incomplete", "u32\ta\n", {}, 2, "a=(incomplete);"},
      {"text up to NUL", "a\tt\n", Raw("Hello\0"sv), -1, "t=Hello;"},
      {"text n+1 bytes", "a4\tt\n", Raw("Hello\0"sv), -1, "t=Hello;"},
      {"text NUL as space", "a5\tt\n", Raw("Hello\0"sv), -1, "t=Hello ;"},
      {"text of empty chunk", "a\tt\n", Raw("xyz"), 0, "t=;"},
      {"text in Windows-1252", "a\tt\n", Raw("K\xF6ln"), -1, "t=K\xC3\xB6ln;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.fields, c.data, c.size), c.items);
  }
}

TEST(DecodeFields, TextCapsTheLimitAt255) {
  Bytes data(1000, 'A');
  data[300] = 0;
  // The text reads 255 bytes; the next field comes after them; the loop ends once the
  // running count reaches the lowered limit of 255 (a255 counts 31 bytes per field).
  std::string fields = "a\tt\nu8\tafter\n";
  for (int i = 0; i < 10; ++i) fields += "a-1\tlong\n";
  const std::string items = Decode(fields, data);
  EXPECT_EQ(items.substr(0, 2 + 255 + 1), "t=" + std::string(255, 'A') + ";");
  EXPECT_NE(items.find("after=65;"), std::string::npos);
  size_t longs = 0;
  for (size_t at = items.find("long="); at != std::string::npos; at = items.find("long=", at + 1))
    ++longs;
  EXPECT_EQ(longs, 9u);  // 1 byte, then 8 x 31: 249 < 255; the 9th reaches it and is shown
}

TEST(DecodeFields, TextWithoutNulShowsAll255Bytes) {
  EXPECT_EQ(Decode("a\tt\n", Bytes(400, 'z')), "t=" + std::string(255, 'z') + ";");
}

}  // namespace
