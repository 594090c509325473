// tavrel-dump's two formats: indentation, depth numbers, JSON keys and numbers, escaping
// and the decimal separator.
#include "dump/dump_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dump/escape.h"
#include "riff/header_check.h"
#include "riff/walk.h"
#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// CheckHeader reads the size field, TopLevelLength turns it into the length to walk, ParseChunks
// fills the tree from offset 0, and WriteNodes writes the tree through an OutBuffer that gathers
// all of it into one string. The separator is handed in, not taken from a locale, so a comma needs
// no installed locale.
std::string Dump(const Bytes& file, bool json, const std::string& description = "",
                 const std::string& separator = ".") {
  descriptions::DescriptionTables tables;
  if (!description.empty()) AddDescription(tables, description, 0x65766177);  // "wave"
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, riff::TopLevelLength(riff::CheckHeader(source).size), tree);
  std::string text;
  // The smallest buffer, so that the writer fills and flushes it over and over.
  dump::OutBuffer out(
      [&](std::string_view part) {
        // Returning true accepts the part; after a false return the buffer writes nothing more, as
        // the OutBuffer tests show.
        text.append(part);
        return true;
      },
      dump::OutBuffer::kMinCapacity);
  dump::DumpOptions options;
  options.json = json;
  options.decimalSeparator = separator;
  dump::WriteNodes(out, source, tree, tables, options);
  // Whatever is still held in the buffer reaches text only through this Flush.
  out.Flush();
  return text;
}

// The form title holds quotes, which JSON must escape, and "nums" declares one f32 and one f64
// field.
const std::string kDescription =
    "Wave \"form\"\ntext\tQuoted\na\tValue\nnums\tNumbers\nf32\tGain\nf64\tLevel\n";

// The RIFF size 20 is the 12 bytes of "nums" (header plus 4 data bytes) plus the 8 of the empty
// second chunk. "nums" has room only for Gain, so Level is not shown, and the undescribed chunk
// gets no title.
TEST(DumpWriter, TextFormat) {
  const Bytes file = List("RIFF", "WAVE", {Chunk("nums", Le32(0x3FC00000)), Chunk("\x1B[2J", {})});
  EXPECT_EQ(Dump(file, false, kDescription),
            "RIFF(WAVE)  File Offset: 0  List Offset: n/a  Chunk Size: 20  Subchunks: 2  (Wave "
            "\"form\")\n"
            "  nums  File Offset: 12  List Offset: 0  Chunk Size: 4  Subchunks: n/a  (Numbers)\n"
            "    Gain = 1.5000000\n"
            "  \\x1B[2J  File Offset: 24  List Offset: 12  Chunk Size: 0  Subchunks: n/a\n");
}

TEST(DumpWriter, JsonNodes) {
  const Bytes file = List(
      "RIFF", "WAVE",
      {Chunk("text", Raw("say \"hi\"\n\\")), List("LIST", std::string_view("ab\0\0", 4), {})}, 30);
  EXPECT_EQ(
      Dump(file, true, kDescription),
      "{\"depth\":0,\"parent\":null,\"text\":\"RIFF(WAVE)\",\"id\":\"RIFF\",\"listType\":\"WAVE\","
      "\"offset\":0,\"listOffset\":null,\"size\":26,\"subchunks\":2,\"sizeField\":30,"
      "\"dataOffset\":12,"
      "\"title\":\"Wave \\\"form\\\"\",\"fields\":[]},"
      "{\"depth\":1,\"parent\":0,\"text\":\"text\",\"id\":\"text\",\"listType\":null,\"offset\":12,"
      "\"listOffset\":0,\"size\":10,\"subchunks\":null,\"sizeField\":10,\"dataOffset\":20,"
      "\"title\":\"Quoted\",\"fields\":[{\"name\":\"Value\",\"type\":\"text\","
      "\"value\":\"say \\\"hi\\\"\\u000a\\\\\",\"text\":\"say \\\"hi\\\"\\u000a\\\\\"}]},"
      "{\"depth\":1,\"parent\":0,\"text\":\"LIST(ab\",\"id\":\"LIST\",\"listType\":"
      "\"ab\\u0000\\u0000\","
      "\"offset\":30,\"listOffset\":18,\"size\":0,\"subchunks\":0,\"sizeField\":4,"
      "\"dataOffset\":42,\"title\":\"unknown\",\"fields\":[]},"
      // The "Error" node shows the chunk at offset 0, as the window does.
      "{\"depth\":0,\"parent\":null,\"text\":\"Error\",\"id\":null,\"listType\":null,\"offset\":0,"
      "\"listOffset\":null,\"size\":26,\"subchunks\":0,\"sizeField\":30,\"dataOffset\":12,"
      "\"title\":\"Wave \\\"form\\\"\",\"fields\":[]}");
}

TEST(DumpWriter, JsonNumbersOutsideTheIntRange) {
  // A list of size 0 shows -4 (and reads the next bytes as its list type); a leaf's size
  // field of 2^32 - 1 stays unsigned.
  const std::string list =
      Dump(List("RIFF", "WAVE", {Chunk("LIST", {}, 0), Chunk("big ", {})}), true);
  // dataOffset 24 is the offset 12 plus 8 for the header and 4 for the list type that was read.
  EXPECT_NE(list.find("\"text\":\"LIST(big )\",\"id\":\"LIST\",\"listType\":\"big \",\"offset\":12,"
                      "\"listOffset\":0,\"size\":-4,\"subchunks\":0,\"sizeField\":0,"
                      "\"dataOffset\":24"),
            std::string::npos)
      << list;
  const std::string big = Dump(List("RIFF", "WAVE", {Chunk("big ", {}, 0xFFFFFFFFu)}), true);
  EXPECT_NE(big.find("\"size\":4294967295,\"subchunks\":null,\"sizeField\":4294967295,"
                     "\"dataOffset\":20"),
            std::string::npos)
      << big;
}

TEST(DumpWriter, DecimalSeparatorFollowsTheLocaleInTextOnly) {
  // 1.5 as a single and 0.25 as a double.
  const Bytes file =
      List("RIFF", "WAVE", {Chunk("nums", Cat({Le32(0x3FC00000), Le32(0), Le32(0x3FD00000)}))});
  // Gain keeps seven decimals and Level fifteen, and only the text format uses the comma.
  const std::string text = Dump(file, false, kDescription, ",");
  EXPECT_NE(text.find("Gain = 1,5000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Level = 0,250000000000000\n"), std::string::npos) << text;
  const std::string json = Dump(file, true, kDescription, ",");
  EXPECT_NE(json.find("\"value\":1.5,\"text\":\"1.5000000\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"value\":0.25,\"text\":\"0.250000000000000\""), std::string::npos) << json;
}

// Each size field counts 12 bytes (8 header plus 4 type) for every list inside, plus its own
// 4-byte type. So the innermost list, i = 70, says 4, and the one around it says 16.
TEST(DumpWriter, DeepNodesCarryTheirDepth) {
  constexpr uint32_t kDepth = 70;
  Bytes file;
  for (uint32_t i = 0; i <= kDepth; ++i)
    file = Cat({file, Raw(i == 0 ? "RIFF" : "LIST"), Le32((kDepth - i) * 12 + 4), Raw("deep")});
  std::istringstream lines(Dump(file, false));
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // Lists carry no fields, so there is exactly one line per list.
  ASSERT_EQ(all.size(), kDepth + 1);
  // Depth 64 is indented by 128 spaces, two per level. From depth 65 on, as rows 65 and 70 show,
  // the line starts with the depth number instead.
  EXPECT_EQ(all[64].substr(0, 129), std::string(128, ' ') + "L");
  EXPECT_EQ(all[65].substr(0, 13), "65 LIST(deep)");
  EXPECT_EQ(all[70].substr(0, 13), "70 LIST(deep)");
}

// "next" must return to depth 1 once the nested lists have closed.
TEST(DumpWriter, DepthComesBackAfterASubtree) {
  const Bytes file =
      List("RIFF", "WAVE",
           {List("LIST", "outr", {List("LIST", "innr", {Chunk("leaf", {})})}), Chunk("next", {})});
  std::istringstream lines(Dump(file, false));
  std::string line;
  std::vector<std::string> starts;
  while (std::getline(lines, line)) starts.push_back(line.substr(0, line.find("  File")));
  EXPECT_EQ(starts, (std::vector<std::string>{"RIFF(WAVE)", "  LIST(outr)", "    LIST(innr)",
                                              "      leaf", "  next"}));
}

// An empty RIFF with size field 4 has size 0, and with nothing wrong there is no Error node.
TEST(DumpWriter, MinimalFileInJson) {
  EXPECT_EQ(Dump(List("RIFF", "WAVE", {}), true),
            "{\"depth\":0,\"parent\":null,\"text\":\"RIFF(WAVE)\",\"id\":\"RIFF\","
            "\"listType\":\"WAVE\",\"offset\":0,\"listOffset\":null,\"size\":0,\"subchunks\":0,"
            "\"sizeField\":4,"
            "\"dataOffset\":12,\"title\":\"unknown\",\"fields\":[]}");
}

struct EscapeCase {
  const char* name;
  std::string text;  // UTF-8, as the window shows it
  std::string terminal, json;
};

TEST(Escape, Table) {
  const EscapeCase cases[] = {
      {"plain", "fmt ", "fmt ", "\"fmt \""},
      {"C0 and DEL", "a\x1B[2J\x7F", "a\\x1B[2J\\x7F", "\"a\\u001b[2J\\u007f\""},
      {"quote and backslash", "\"\\", "\"\\", "\"\\\"\\\\\""},
      {"C1 OSC and ST",
       "\xC2\x9D"
       "0;title\xC2\x9C",
       "\\u009D0;title\\u009C", "\"\\u009d0;title\\u009c\""},
      {"C1 first and last", "\xC2\x80\xC2\x9F", "\\u0080\\u009F", "\"\\u0080\\u009f\""},
      {"printable Latin-1 kept", "\xC2\xA0\xC2\xBF\xC3\xA9", "\xC2\xA0\xC2\xBF\xC3\xA9",
       "\"\xC2\xA0\xC2\xBF\xC3\xA9\""},
      {"euro kept", "\xE2\x82\xAC", "\xE2\x82\xAC", "\"\xE2\x82\xAC\""},
      {"lead byte at the end", "a\xC2", "a\xC2", "\"a\xC2\""},
      {"right-to-left override",
       "a\xE2\x80\xAE"
       "gpj.exe",
       "a\\u202Egpj.exe", "\"a\\u202egpj.exe\""},
      {"every bidi control",
       "\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD"
       "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
       "\\u061C\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069",
       "\"\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d\\u2066\\u2067\\u2068\\u2069\""},
      {"line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a\\u2028b\\u2029", "\"a\\u2028b\\u2029\""},
      {"neighbours kept: U+200D, U+2027, U+202F, U+2065, U+206A, U+061B, U+2030",
       "\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B\xE2\x80\xB0",
       "\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B\xE2\x80\xB0",
       "\"\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B\xE2\x80\xB0\""},
      {"cut-off sequences kept", "\xE2\x80", "\xE2\x80", "\"\xE2\x80\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump::TerminalSafe(c.text), c.terminal);
    EXPECT_EQ(dump::JsonString(c.text), c.json);
  }
}

struct NameCase {
  const char* name;
  std::string bytes;  // as given on the command line
  std::string terminal, json;
};

// Every name comes out as a text no other name gives, from which its bytes come back.
TEST(Escape, FileNames) {
  const NameCase cases[] = {
      {"UTF-8 as given", "caf\xC3\xA9.wav", "caf\xC3\xA9.wav", "\"caf\xC3\xA9.wav\""},
      {"Latin-1 byte", "caf\xE9.wav", "caf\\xE9.wav", "\"caf\\udce9.wav\""},
      {"a name that spells the escape", "caf\\xE9.wav", "caf\\\\xE9.wav", "\"caf\\\\xE9.wav\""},
      {"backslash", "a\\b", "a\\\\b", "\"a\\\\b\""},
      {"control",
       "a\x1B"
       "b",
       "a\\x1Bb", "\"a\\u001bb\""},
      {"C1 byte alone", "a\x9D", "a\\x9D", "\"a\\udc9d\""},
      {"C1 character", "a\xC2\x9D", "a\\u009D", "\"a\\u009d\""},
      {"bidi override",
       "\xE2\x80\xAE"
       "vaw",
       "\\u202Evaw", "\"\\u202evaw\""},
      {"overlong NUL", "\xC0\x80", "\\xC0\\x80", "\"\\udcc0\\udc80\""},
      {"surrogate in UTF-8", "\xED\xA0\x80", "\\xED\\xA0\\x80", "\"\\udced\\udca0\\udc80\""},
      {"cut-off sequence at the end", "a\xE2\x82", "a\\xE2\\x82", "\"a\\udce2\\udc82\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump::TerminalName(c.bytes), c.terminal);
    EXPECT_EQ(dump::JsonName(c.bytes), c.json);
  }
}

// What --check-description prints of a description: any bytes, UTF-8 kept whole.
TEST(Escape, DescriptionBytes) {
  // Invalid bytes and controls are escaped as in TerminalName, but backslashes are left single.
  const struct {
    const char* name;
    std::string bytes, terminal;
  } cases[] = {
      {"UTF-8 kept whole", "\xE2\x82\xAC \xC3\xA9", "\xE2\x82\xAC \xC3\xA9"},
      {"escape sequence", "\x1B]0;x\x07", "\\x1B]0;x\\x07"},
      {"C1 byte alone",
       "\x9B"
       "2J",
       "\\x9B2J"},
      {"C1 character",
       "\xC2\x9B"
       "2J",
       "\\u009B2J"},
      {"bidi",
       "\xE2\x81\xA6"
       "x",
       "\\u2066x"},
      {"Latin-1 byte", "caf\xE9", "caf\\xE9"},
      {"backslashes as they are", "a\\x41", "a\\x41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump::TerminalBytes(c.bytes), c.terminal);
  }
}

TEST(DumpWriter, C1BytesOfAChunkIdAreEscaped) {
  // 0x9D is not UTF-8; read as Windows-1252 it is U+009D, which opens an OSC.
  const Bytes file = List("RIFF", "WAVE",
                          {Chunk("a\x9D"
                                 "0;",
                                 {})});
  const std::string text = Dump(file, false);
  EXPECT_NE(text.find("\n  a\\u009D0;  File Offset: 12"), std::string::npos) << text;
  EXPECT_EQ(text.find("\xC2\x9D"), std::string::npos);
  const std::string json = Dump(file, true);
  EXPECT_NE(json.find("\"text\":\"a\\u009d0;\",\"id\":\"a\\u009d0;\""), std::string::npos) << json;
}

// DEL is ASCII but no printable character: an id or list type holding it leaves the
// plain road and is escaped like any other control.
TEST(DumpWriter, DelInAnIdIsEscaped) {
  const struct {
    const char* name;
    Bytes file;
    const char* text;
    const char* json;
  } cases[] = {
      {"id",
       List("RIFF", "WAVE",
            {Chunk("a\x7F"
                   "b ",
                   {})}),
       "\n  a\\x7Fb   File Offset: 12",
       "\"text\":\"a\\u007fb \",\"id\":\"a\\u007fb \",\"listType\":null"},
      {"list type", List("RIFF", "WAVE", {List("LIST", "ab\x7F ", {})}),
       "\n  LIST(ab\\x7F )  File Offset: 12",
       "\"text\":\"LIST(ab\\u007f )\",\"id\":\"LIST\",\"listType\":\"ab\\u007f \""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Dump(c.file, false);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    // The raw DEL byte must not survive anywhere, in either format.
    EXPECT_EQ(text.find('\x7F'), std::string::npos) << text;
    const std::string json = Dump(c.file, true);
    EXPECT_NE(json.find(c.json), std::string::npos) << json;
    EXPECT_EQ(json.find('\x7F'), std::string::npos) << json;
  }
}

TEST(DumpWriter, IdsThatNeedEscapingInJson) {
  // Quotes and backslashes in an id and a list type, written through the escaping road.
  const Bytes file = List("RIFF", "WAVE", {List("LIST", "q\"\\ ", {Chunk("a\"b\\", {})})});
  const std::string json = Dump(file, true);
  EXPECT_NE(json.find("\"text\":\"LIST(q\\\"\\\\ )\",\"id\":\"LIST\",\"listType\":\"q\\\"\\\\ \""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"text\":\"a\\\"b\\\\\",\"id\":\"a\\\"b\\\\\",\"listType\":null"),
            std::string::npos)
      << json;
}

// The text format escapes the controls in both titles but keeps the quotes, and JSON escapes all
// of them in lower case.
TEST(DumpWriter, TitlesAreEscapedForEachFormat) {
  const std::string description = "Form \x1B]0;x\x07\nnums\tC1 \xC2\x9D\"q\"\nu8\tByte\n";
  const Bytes file = List("RIFF", "WAVE", {Chunk("nums", Raw("\x01"))});
  const std::string text = Dump(file, false, description);
  EXPECT_NE(text.find("(Form \\x1B]0;x\\x07)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("(C1 \\u009D\"q\")\n"), std::string::npos) << text;
  const std::string json = Dump(file, true, description);
  EXPECT_NE(json.find("\"title\":\"Form \\u001b]0;x\\u0007\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"title\":\"C1 \\u009d\\\"q\\\"\""), std::string::npos) << json;
}

// Once the sink returns false it is never called again, so later appends, numbers and flushes are
// dropped and failed() stays true. Only "first" was written, in a single call.
TEST(OutBuffer, SinkFailureDropsTheRest) {
  std::string written;
  int calls = 0;
  dump::OutBuffer out(
      [&](std::string_view part) {
        ++calls;
        written.append(part);
        return false;
      },
      dump::OutBuffer::kMinCapacity);
  out.Append("first");
  EXPECT_FALSE(out.Flush());
  out.Append(std::string(3000, 'x'));
  out.PutNumber(uint64_t(18446744073709551615u));
  EXPECT_FALSE(out.Flush());
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(written, "first");
  EXPECT_EQ(calls, 1);
}

TEST(OutBuffer, LongTextsAndNumbersCrossTheBufferEnd) {
  std::string written;
  dump::OutBuffer out(
      [&](std::string_view part) {
        written.append(part);
        return true;
      },
      dump::OutBuffer::kMinCapacity);
  const std::string longText(3000, 'y');
  out.Append("ab");
  out.Append(longText);
  // The value is written as a subtraction because 9223372036854775808 does not fit a 64-bit signed
  // literal. Both extreme values must come out whole.
  out.PutNumber(int64_t(-9223372036854775807 - 1));
  out.Put(',');
  out.PutNumber(uint64_t(18446744073709551615u));
  out.Flush();
  EXPECT_EQ(written, "ab" + longText + "-9223372036854775808,18446744073709551615");
}

}  // namespace
