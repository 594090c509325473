// tavrel-dump --help lists every key its JSON output has: the keys are read from real
// records (a described WAV with repeated groups and named values and a chunk after the RIFF
// chunk, a damaged file, a refused one), not from a list kept beside the help.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "dump/run_dump.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;
using namespace dump_testing;

// The keys of every object in a JSON text: each string followed by a colon.
std::set<std::string> KeysOf(const std::string& json) {
  std::set<std::string> keys;
  size_t i = 0;
  while (i < json.size()) {
    if (json[i] != '"') {
      ++i;
      continue;
    }
    std::string text;
    for (++i; i < json.size() && json[i] != '"'; ++i) {
      if (json[i] == '\\') ++i;
      if (i < json.size()) text += json[i];
    }
    ++i;  // the closing quote
    size_t next = i;
    while (next < json.size() && json[next] == ' ') ++next;
    if (next < json.size() && json[next] == ':') keys.insert(text);
  }
  return keys;
}

// The names a help section lists: the "key": of its shape lines, and the first words of
// its key lines ("  size    the file's size", "  group, index, field").
std::set<std::string> ListedIn(const std::string& section) {
  std::set<std::string> listed = KeysOf(section);
  std::istringstream lines(section);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '{' || line[start] == '"') continue;
    std::string head = line.substr(start, line.find("  ", start) - start);
    std::istringstream names(head);
    std::string name;
    while (std::getline(names, name, ',')) {
      name.erase(0, name.find_first_not_of(' '));
      listed.insert(name);
    }
  }
  return listed;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DumpHelp, ListsEveryKeyOfTheJsonOutput) {
  TempDir dir;
  // tone.wav has an "fmt " chunk with a named format tag and cue points as a repeated
  // group; the JUNK chunk after it is marked afterRiff.
  const Bytes junk = Chunk("JUNK", Bytes{0, 0, 0, 0});
  dir.Write("tone.wav",
            ReadAll(TAVREL_SAMPLES_DIR "tone.wav") + std::string(junk.begin(), junk.end()));
  dir.Write("damaged.wav", List("RIFF", "WAVE", {Chunk("fmt ", Le32(1))}, 100));
  dir.Write("refused.wav", std::string("RIFX\4\0\0\0WAVE", 12));
  RunOptions options;
  options.dir = dir.dir();
  const std::vector<std::string> files = {"tone.wav", "damaged.wav", "refused.wav"};

  std::vector<std::string> records = {"--json"}, nodeLines = {"--json-nodes"};
  records.insert(records.end(), files.begin(), files.end());
  nodeLines.insert(nodeLines.end(), files.begin(), files.end());
  std::set<std::string> keys = KeysOf(RunDump(records, options).out);
  const std::set<std::string> nodeKeys = KeysOf(RunDump(nodeLines, options).out);
  keys.insert(nodeKeys.begin(), nodeKeys.end());
  // The files reach every kind of key: a group row, a named value, a problem, afterRiff.
  for (const char* key : {"group", "enum", "problems", "afterRiff", "index", "size"})
    ASSERT_TRUE(keys.count(key)) << key;

  const std::string help = RunDump({"--help"}, options).out;
  const size_t start = help.find("JSON output (--json)");
  const size_t end = help.find("\nExample:", start);
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::set<std::string> listed = ListedIn(help.substr(start, end - start));
  for (const std::string& key : keys) EXPECT_TRUE(listed.count(key)) << key;
}

}  // namespace
