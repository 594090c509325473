// tavrel-dump's two formats: indentation, depth numbers, JSON and escaping.
#include "dump/dump_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "riff/header_check.h"
#include "riff/walk.h"
#include "support/description_text.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

std::string Dump(const Bytes& file, bool json, const std::string& description = "") {
  descriptions::DescriptionTables tables;
  if (!description.empty()) AddDescription(tables, description, 0x65766177);  // "wave"
  riff::MemorySource source(file);
  riff::ChunkTree tree;
  riff::ParseChunks(source, 0, riff::TopLevelLength(riff::CheckHeader(source).size), tree);
  std::ostringstream out;
  dump::DumpOptions options;
  options.json = json;
  dump::WriteDump(out, source, tree, tables, options);
  return out.str();
}

const std::string kDescription =
    "Wave \"form\"\ntext\tQuoted\na\tValue\nnums\tNumbers\nf32\tGain\n";

TEST(DumpWriter, TextFormat) {
  const Bytes file = List("RIFF", "WAVE", {Chunk("nums", Le32(0x3FC00000)), Chunk("\x1B[2J", {})});
  EXPECT_EQ(Dump(file, false, kDescription),
            "RIFF(WAVE)  File Offset: 0  List Offset: n/a  Chunk Size: 20  Subchunks: 2  (Wave "
            "\"form\")\n"
            "  nums  File Offset: 12  List Offset: 0  Chunk Size: 4  Subchunks: n/a  (Numbers)\n"
            "    Gain = 1.5000000\n"
            "  \\x1B[2J  File Offset: 24  List Offset: 12  Chunk Size: 0  Subchunks: n/a\n");
}

TEST(DumpWriter, JsonFormat) {
  const Bytes file = List("RIFF", "WAVE", {Chunk("text", Raw("say \"hi\"\n\\"))}, 18);
  EXPECT_EQ(
      Dump(file, true, kDescription),
      "[\n"
      "{\"depth\":0,\"text\":\"RIFF(WAVE)\",\"offset\":\"0\",\"listOffset\":\"n/a\","
      "\"size\":\"14\",\"subchunks\":\"1\",\"title\":\"Wave \\\"form\\\"\",\"fields\":[]},\n"
      "{\"depth\":1,\"text\":\"text\",\"offset\":\"12\",\"listOffset\":\"0\",\"size\":\"10\","
      "\"subchunks\":\"n/a\",\"title\":\"Quoted\",\"fields\":[{\"name\":\"Value\","
      "\"value\":\"say \\\"hi\\\"\\u000a\\\\\"}]},\n"
      "{\"depth\":0,\"text\":\"Error\",\"offset\":\"0\",\"listOffset\":\"n/a\",\"size\":\"14\","
      "\"subchunks\":\"0\",\"title\":\"Wave \\\"form\\\"\",\"fields\":[]}\n"
      "]\n");
}

TEST(DumpWriter, DeepNodesCarryTheirDepth) {
  constexpr uint32_t kDepth = 70;
  Bytes file;
  for (uint32_t i = 0; i <= kDepth; ++i)
    file = Cat({file, Raw(i == 0 ? "RIFF" : "LIST"), Le32((kDepth - i) * 12 + 4), Raw("deep")});
  std::istringstream lines(Dump(file, false));
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_EQ(all.size(), kDepth + 1);
  EXPECT_EQ(all[64].substr(0, 129), std::string(128, ' ') + "L");
  EXPECT_EQ(all[65].substr(0, 13), "65 LIST(deep)");
  EXPECT_EQ(all[70].substr(0, 13), "70 LIST(deep)");
}

TEST(DumpWriter, MinimalFileInJson) {
  EXPECT_EQ(Dump(List("RIFF", "WAVE", {}), true),
            "[\n{\"depth\":0,\"text\":\"RIFF(WAVE)\",\"offset\":\"0\",\"listOffset\":\"n/"
            "a\",\"size\":\"0\",\"subchunks\":\"0\",\"title\":\"unknown\",\"fields\":[]}\n]\n");
}

}  // namespace
