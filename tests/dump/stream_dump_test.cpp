// The streamed dump (two walks, no stored node per chunk) against the dump of the stored
// tree: the same bytes in text, JSON and JSON node lines, and the same faults, on files
// made to take every odd road of the walk.
#include "dump/stream_dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dump/decimal.h"
#include "dump/quick_line.h"
#include "inspector/open_riff.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

struct Shape {
  bool json;
  bool nodes;
};
constexpr Shape kShapes[] = {{false, false}, {true, false}, {true, true}};

dump::DumpOptions OptionsOf(Shape shape) {
  dump::DumpOptions options;
  options.json = shape.json;
  options.jsonNodes = shape.nodes;
  options.nodeLineHead = "{\"file\":\"f\"";
  options.decimalSeparator = ",";
  return options;
}

std::string Problems(const std::vector<riff::Problem>& problems) {
  std::string text;
  for (const riff::Problem& p : problems) text += std::to_string(p.offset) + " " + p.text + "\n";
  return text;
}

// Writes through the smallest buffer, so that lines cross its end.
template <typename Write>
std::string Collect(Write write) {
  std::string text;
  dump::OutBuffer out(
      [&](std::string_view part) {
        text.append(part);
        return true;
      },
      dump::OutBuffer::kMinCapacity);
  write(out);
  out.Flush();
  return text;
}

// The whole output of both roads for one shape, with the faults after it and whether the
// walk stopped.
struct Outputs {
  std::string tree, streamed;
};

Outputs DumpBoth(const std::string& path, Shape shape) {
  const dump::DumpOptions options = OptionsOf(shape);
  Outputs outputs;
  {
    descriptions::DescriptionTables tables;
    inspector::OpenedRiff opened = inspector::OpenRiff(path, TAVREL_RLD_DIR, tables);
    if (opened.outcome != inspector::OpenOutcome::kShown) return {"refused", "refused"};
    outputs.tree = Collect([&](dump::OutBuffer& out) {
      dump::WriteNodes(out, *opened.file, opened.tree, tables, options);
    });
    outputs.tree += Problems(opened.tree.problems());
    outputs.tree += opened.tree.errorIndex() >= 0 ? "stopped\n" : "whole\n";
  }
  {
    descriptions::DescriptionTables tables;
    dump::SubchunkCounter counted;
    inspector::OpenedRiff opened =
        inspector::OpenRiff(riff::FileSource::Open(path), inspector::DirectoryOf(path),
                            TAVREL_RLD_DIR, tables, "", counted);
    outputs.streamed = Collect([&](dump::OutBuffer& out) {
      dump::StreamNodes(out, *opened.file, opened.fileSize, counted, tables, options);
    });
    outputs.streamed += Problems(counted.problems());
    outputs.streamed += counted.stopped() ? "stopped\n" : "whole\n";
  }
  return outputs;
}

Bytes Cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

Bytes Le64(uint64_t v) {
  return Cat({Le32(uint32_t(v)), Le32(uint32_t(v >> 32))});
}

Bytes Rf64(std::string_view id, uint64_t dataSize) {
  const Bytes ds64 = Cat(
      {Le64(dataSize + 58), Le64(dataSize), Le64(dataSize / 2), Le32(1), Raw("big "), Le64(70000)});
  return Cat({Raw(id), Le32(0xFFFFFFFF), Raw("WAVE"), Chunk("ds64", ds64),
              Chunk("data", Bytes(4, 7), 0xFFFFFFFF), Chunk("big ", Bytes(2, 1), 0xFFFFFFFF)});
}

// A stream header of a type, and a format chunk whose layout chooses by it.
Bytes Strh(std::string_view type) {
  Bytes data = Raw(type);
  data.resize(56, 3);
  return Chunk("strh", data);
}
Bytes Strf(size_t size) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = uint8_t(i * 7 + 1);
  return Chunk("strf", data);
}

Bytes ManyJunk(size_t count) {
  Bytes out;
  for (size_t i = 0; i < count; ++i) {
    const Bytes c = Chunk("JUNK", Bytes(2, uint8_t(i)));
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

// `count` chunks of one id and size in a row.
Bytes EqualChunks(std::string_view id, size_t size, size_t count) {
  const Bytes one = Chunk(id, Bytes(size, 5));
  Bytes out;
  for (size_t i = 0; i < count; ++i) out.insert(out.end(), one.begin(), one.end());
  return out;
}

// An animation frame: its 16-byte header, then the chunks its data holds.
Bytes Anmf(const Bytes& held) {
  return Chunk("ANMF", Cat({Bytes(16, 0), held}));
}

const Bytes kWave =
    List("RIFF", "WAVE",
         {Chunk("fmt ", Cat({Le16(1), Le16(2), Le32(44100), Le32(176400), Le16(4), Le16(16)})),
          Chunk("data", Bytes(6, 2))});

struct Case {
  const char* name;
  Bytes file;
};

TEST(StreamDump, SameAsTheStoredTree) {
  const Case cases[] = {
      {"plain wave with described chunks", kWave},
      {"empty RIFF", List("RIFF", "WAVE", {})},
      {"nested lists with a list after its sibling list",
       List("RIFF", "AVI ",
            {List("LIST", "hdrl", {Chunk("avih", Bytes(56, 1)), List("LIST", "odml", {})}),
             List("LIST", "movi",
                  {List("LIST", "rec ", {Chunk("00dc", Bytes(3)), Chunk("01wb", Bytes(2))}),
                   List("LIST", "rec ", {Chunk("00dc", Bytes(1))})}),
             Chunk("idx1", Bytes(16, 4))})},
      {"deeper than the indentation goes", DeepNest(70)},
      {"last chunk cut short", Cut(kWave, 46)},
      {"cut inside a header: Error", Cut(kWave, 30)},
      {"odd list without pad byte, then a list",
       List("RIFF", "sfbk",
            {List("LIST", "sdta", {Chunk("smpl", Bytes(3), -1, false)}),
             List("LIST", "pdta", {Chunk("phdr", Bytes(2))})})},
      {"odd subchunks without pad bytes",
       List("RIFF", "WAVE",
            {List("LIST", "INFO",
                  {Chunk("IART", Raw("a"), -1, false), Chunk("INAM", Raw("b"), -1, false)})})},
      {"a chunk past its list",
       List("RIFF", "WAVE",
            {List("LIST", "INFO", {Chunk("INAM", Bytes(8), 12)}), Chunk("data", Bytes(2))})},
      {"chunks after the RIFF chunk, a second RIFF, trailing bytes",
       Cat({kWave, Chunk("id3 ", Raw("ID3")),
            List("RIFF", "AVIX", {List("LIST", "movi", {Chunk("00dc", Bytes(2))})}),
            Bytes{1, 2, 3}})},
      {"zeros after the RIFF chunk", Cat({kWave, Bytes(10, 0)})},
      {"a fault after the RIFF chunk", Cat({kWave, Chunk("JUNK", Bytes(4), 40)})},
      {"RF64 with a ds64 table, cut short", Rf64("RF64", 5ull << 30)},
      {"RF64 without ds64", Cat({Raw("RF64"), Le32(16), Raw("WAVE"), Chunk("fmt ", Bytes(4))})},
      {"ids and list types to escape",
       List("RIFF", std::string_view("W\0VE", 4),
            {Chunk("\x1B[2J", Bytes(2)), List("LIST", "\"q\\\x7F", {Chunk("\xE2\x80\xAE", {})})})},
      {"stream formats that choose by the stream header before them",
       List("RIFF", "AVI ",
            {List("LIST", "hdrl",
                  {List("LIST", "strl", {Strh("vids"), Strf(40)}),
                   List("LIST", "strl", {Strh("auds"), Chunk("JUNK", Bytes(2)), Strf(18)}),
                   List("LIST", "strl", {Strf(18), Strh("auds")}),
                   List("LIST", "strl", {Strh("auds"), Strh("vids"), Strf(40)})})})},
      {"animation frames holding chunks, one whose bytes form no chunks after its own",
       List("RIFF", "WEBP",
            {Chunk("VP8X", Bytes(10, 0)), Chunk("ANIM", Bytes(6, 0)),
             Anmf(Cat({Chunk("ALPH", Bytes(3, 1)), Chunk("VP8L", Bytes(5, 2))})),
             Anmf(Cat({Chunk("VP8 ", Bytes(4, 1)), Bytes(3, 9)})), Anmf(Chunk("VP8 ", Bytes(2, 1))),
             List("LIST", "INFO", {Anmf(Chunk("VP8 ", Bytes(2, 1)))})})},
      {"a stream header too far back to choose by",
       List("RIFF", "AVI ",
            {List("LIST", "hdrl",
                  {List("LIST", "strl", {Strh("auds"), ManyJunk(1023), Strf(18)}),
                   List("LIST", "strl", {Strh("auds"), ManyJunk(1024), Strf(18)})})})},
      {"an ID3v1 tag after the RIFF chunk",
       Cat({kWave, Raw("TAG"), Raw("Title"), Bytes(25, 0), Raw("Artist"), Bytes(24 + 30 + 4, 0),
            Raw("Comment"), Bytes(21, 0), Bytes{0, 3, 17}})},
      {"RF64 cut inside a header: the Error node shows its 64-bit size",
       Cut(Rf64("RF64", 5ull << 30), 64)},
      {"an animation frame cut inside the chunk it holds",
       Cut(List("RIFF", "WEBP", {Chunk("VP8X", Bytes(10, 0)), Anmf(Chunk("VP8L", Bytes(20, 2)))}),
           60)},
      {"a missing pad byte at the end of the file, an odd RIFF size",
       List("RIFF", "WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("data", Bytes(5, 1), -1, false)})},
      // Lines of equal chunks are written from the line before: offsets that carry into
      // their leading digits or gain one, list offsets below 1000, runs broken by another
      // kind, another size, a list, and lists after the RIFF chunk.
      {"long runs of equal chunks",
       Cat({List("RIFF", "AVI ",
                 {List("LIST", "movi",
                       {EqualChunks("00dc", 8, 1500), EqualChunks("00dc", 7, 40),
                        EqualChunks("01wb", 4, 30),
                        Cat({EqualChunks("00dc", 8, 1), EqualChunks("01wb", 8, 1),
                             EqualChunks("00dc", 8, 1)}),
                        List("LIST", "rec ", {EqualChunks("00dc", 8, 700)}),
                        EqualChunks("00dc", 8, 700), EqualChunks("JUNK", 200, 600)})}),
            List("RIFF", "AVIX", {List("LIST", "movi", {EqualChunks("00dc", 8, 1200)})})})},
      // Ids that are escaped take the same road: zeros read as chunks of a NUL id, and
      // runs of ids with control bytes, quotes and bytes past ASCII.
      {"runs of ids that are escaped",
       List("RIFF", "ZERO",
            {EqualChunks(std::string_view("\x01\0\0\0", 4), 0, 1300), EqualChunks("a\"b\\", 2, 20),
             EqualChunks("\x1B[2J", 4, 3), EqualChunks("\xE9t\xE9\xFF", 6, 20),
             Bytes(8 * 1200, 0)})},
  };
  const std::string dir = std::filesystem::temp_directory_path().string() + "/stream_dump_" +
                          std::to_string(getpid()) + "/";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "file.riff";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
    for (const Shape shape : kShapes) {
      SCOPED_TRACE(shape.nodes ? "JSON node lines" : shape.json ? "JSON" : "text");
      const Outputs outputs = DumpBoth(path, shape);
      EXPECT_EQ(outputs.streamed, outputs.tree);
    }
  }
  std::filesystem::remove_all(dir);
}

// The case table above would pass on two equally wrong roads; these are the values the
// second walk must take from the first.
TEST(StreamDump, CountsComeFromTheFirstWalk) {
  const Bytes file = List("RIFF", "WAVE",
                          {List("LIST", "INFO", {Chunk("INAM", Raw("ab")), Chunk("ICMT", {})}),
                           Chunk("data", Bytes(2))});
  riff::MemorySource source(file);
  dump::SubchunkCounter counted;
  riff::WalkFile(source, file.size(), counted);
  EXPECT_EQ(counted.counts(), (std::vector<uint32_t>{2, 2}));
  const descriptions::DescriptionTables tables;
  const std::string text = Collect([&](dump::OutBuffer& out) {
    dump::StreamNodes(out, source, file.size(), counted, tables, {});
  });
  EXPECT_EQ(text,
            "RIFF(WAVE)  File Offset: 0  List Offset: n/a  Chunk Size: 40  Subchunks: 2  "
            "(unknown)\n"
            "  LIST(INFO)  File Offset: 12  List Offset: 0  Chunk Size: 18  Subchunks: 2  "
            "(unknown)\n"
            "    INAM  File Offset: 24  List Offset: 0  Chunk Size: 2  Subchunks: n/a\n"
            "    ICMT  File Offset: 34  List Offset: 10  Chunk Size: 0  Subchunks: n/a\n"
            "  data  File Offset: 42  List Offset: 30  Chunk Size: 2  Subchunks: n/a\n");
}

// Numbers moved forward by their digits read the same as numbers formatted afresh:
// carries into the leading digits, a digit more, going back, large steps.
// Quick lines of every length their copies are made in pieces for: JSON objects of up to
// 300 bytes (the titles make them longer) and text lines up to 60 levels deep, each
// written anew and then again with its offsets moved on, as the line formatted in full.
TEST(QuickLines, EveryLengthReadsAsFormattedInFull) {
  const uint32_t id = riff::MakeFourCC('0', '0', 'd', 'c');
  auto json = [&](size_t depth, const std::string& title, uint64_t offset, uint32_t size,
                  bool afterRiff) {
    return ",{\"depth\":" + std::to_string(depth) + ",\"parent\":7,\"text\":\"00dc\",\"id\":" +
           "\"00dc\",\"listType\":null,\"offset\":" + std::to_string(offset) +
           ",\"listOffset\":" + std::to_string(offset - 1000 - 12) +
           ",\"size\":" + std::to_string(size) +
           ",\"subchunks\":null,\"sizeField\":" + std::to_string(size) +
           ",\"dataOffset\":" + std::to_string(offset + 8) + ",\"title\":\"" + title +
           "\",\"fields\":[]" + (afterRiff ? ",\"afterRiff\":true" : "") + "}";
  };
  auto text = [&](size_t depth, const std::string& title, uint64_t offset, uint32_t size) {
    return std::string(depth * 2, ' ') + "00dc  File Offset: " + std::to_string(offset) +
           "  List Offset: " + std::to_string(offset - 1000 - 12) +
           "  Chunk Size: " + std::to_string(size) + "  Subchunks: n/a" +
           (title.empty() ? "" : "  (" + title + ")") + "\n";
  };
  const uint64_t first = 123456789012ull;
  for (const bool asJson : {true, false}) {
    for (size_t depth : {1, 12, 31, 32, 33, 60}) {
      for (size_t length = 0; length <= 120; ++length) {
        const std::string title(length, 't');
        SCOPED_TRACE((asJson ? "JSON, depth " : "text, depth ") + std::to_string(depth) +
                     ", title of " + std::to_string(length));
        const int kind = 0;
        const std::string written = Collect([&](dump::OutBuffer& out) {
          dump::QuickLines lines(asJson);
          lines.Write(out, &kind, title, first, id, 4, depth, 7, 1000, asJson);
          lines.Write(out, &kind, title, first + 12, id, 4, depth, 7, 1000, asJson);
          EXPECT_TRUE(lines.WriteNext(out, &kind, 7, first + 24, 4, asJson));
        });
        std::string expected;
        for (uint64_t at : {first, first + 12, first + 24})
          expected += asJson ? json(depth, title, at, 4, true) : text(depth, title, at, 4);
        EXPECT_EQ(written, expected);
      }
    }
  }
}

TEST(Decimal, ReadsAsFormattedAfresh) {
  const std::vector<uint64_t> sequences[] = {
      {0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10001},
      {9990, 9999, 10000, 19999, 20000, 99999, 100000, 100016},
      {99999984, 100000000, 100000016, 199999999, 200000000},
      {12, 28, 44, 60, 9996, 10012, 10028, 99996, 100012},
      {5000000000, 4999999999, 0, 1099511627776, 2199023255552, 2199023255553},
      {UINT64_MAX - 20000, UINT64_MAX - 10000, UINT64_MAX - 1, UINT64_MAX},
      {10000, 10000, 10000},
  };
  for (const auto& sequence : sequences) {
    dump::Decimal decimal;
    for (const uint64_t value : sequence) {
      SCOPED_TRACE(value);
      decimal.To(value);
      char text[dump::Decimal::kRoom];
      const char* end = decimal.CopyTo(text);
      EXPECT_EQ(std::string(text, size_t(end - text)), std::to_string(value));
    }
  }
}

// A number moved on by a step in its last four digits reads as formatted afresh, for
// every last four digits and steps that carry through one digit, several, or none.
TEST(Decimal, StepsInTheLastDigitsReadAsFormattedAfresh) {
  if (!dump::Decimal::kStepsDigits) GTEST_SKIP() << "steps are taken on little-endian words";
  const uint64_t leads[] = {0, 7, 123456789};
  const uint32_t steps[] = {1, 9, 16, 99, 208, 1001, 4999, 9999};
  for (const uint64_t lead : leads) {
    for (const uint32_t step : steps) {
      SCOPED_TRACE(std::to_string(lead) + " step " + std::to_string(step));
      const uint32_t digits = dump::Decimal::StepDigits(step);
      dump::Decimal decimal;
      uint64_t value = lead * 10000 + 1000;
      decimal.To(value);
      int mismatches = 0;
      while (value % 10000 + step < 10000 && mismatches < 5) {
        ASSERT_TRUE(decimal.AddToLow(step, digits));
        value += step;
        char text[dump::Decimal::kRoom];
        const std::string shown(text, size_t(decimal.CopyTo(text) - text));
        if (shown != std::to_string(value)) {
          ADD_FAILURE() << shown << " for " << value;
          ++mismatches;
        }
      }
      // Past the last four digits the step is refused, and the number stays as it was.
      EXPECT_FALSE(decimal.AddToLow(step, digits));
      EXPECT_EQ(decimal.value(), value);
    }
  }
  // Fewer than four digits written: refused, so that a line's digits never shift.
  dump::Decimal small;
  small.To(999);
  EXPECT_FALSE(small.AddToLow(1, dump::Decimal::StepDigits(1)));
}

}  // namespace
