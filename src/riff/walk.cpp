#include "riff/walk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "riff/block_reader.h"
#include "riff/fourcc.h"
#include "riff/walk_chunks.h"

namespace riff {
namespace walk_detail {

std::string Quoted(uint32_t id) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about "..." + a temporary.
  std::string text(1, '"');
  text += FourCCText(id);
  text += '"';
  return text;
}

std::string At(uint64_t offset) {
  return " at offset " + std::to_string(offset);
}

std::string Bytes(uint64_t n) {
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

bool SubchunksFill(BlockReader& reader, uint64_t first, uint64_t dataEnd) {
  constexpr int kMaxLooked = 4096;
  uint64_t pos = first;
  for (int n = 0; n < kMaxLooked && pos < dataEnd; ++n) {
    uint8_t h[kHeaderSize];
    if (dataEnd - pos < kHeaderSize || reader.ReadAt(pos, h, kHeaderSize) < kHeaderSize)
      return false;
    const uint32_t id = ReadLe32(h);
    if (!PlausibleId(id) || IsContainer(id)) return false;
    pos += kHeaderSize + EvenSize(ReadLe32(h + 4));
    if (pos == dataEnd || pos == ((dataEnd + 1) & ~static_cast<uint64_t>(1))) return true;
  }
  return false;
}

}  // namespace walk_detail

namespace {

constexpr uint32_t kDs64 = MakeFourCC('d', 's', '6', '4');
// A hostile ds64 table could name millions of chunks; real ones name a few.
constexpr uint32_t kMaxWideEntries = 1024;

using walk_detail::At;
using walk_detail::kWideSizeMark;
using walk_detail::PlausibleId;
using walk_detail::Quoted;

}  // namespace

int32_t TreeSink::Found(const FoundChunk& chunk, int32_t parent) {
  if (chunk.subchunksAt)
    return tree_.AppendHolder(chunk.offset, chunk.id, chunk.size, parent, *chunk.subchunksAt);
  const int32_t index =
      tree_.Append(chunk.offset, chunk.id, chunk.listType, chunk.size, parent, chunk.list);
  if (chunk.wide) tree_.SetWideSize(index, chunk.dataSize);
  return index;
}

void TreeSink::Fault(Problem problem) {
  try {
    tree_.AddProblem(std::move(problem));
  } catch (const std::bad_alloc&) {
    // The tree shows what it holds; the sentence is what is lost.
  }
}

WalkResult WalkChunks(ByteSource& source, uint64_t start, int64_t length, ChunkSink& sink,
                      const WalkContext& context) {
  return WalkChunksFor(source, start, length, sink, context);
}

WalkResult ChunkSink::Walk(ByteSource& source, uint64_t start, int64_t length,
                           const WalkContext& context) {
  return WalkChunks(source, start, length, *this, context);
}

WalkResult ParseChunks(ByteSource& source, uint64_t start, int64_t length, ChunkTree& tree,
                       const ListTypeSeen& onListType, const SubchunksRule& subchunksIn) {
  TreeSink sink(tree);
  WalkContext context;
  context.onListType = onListType;
  context.subchunksIn = subchunksIn;
  const WalkResult result = WalkChunks(source, start, length, sink, context);
  if (!result.complete) tree.AppendError();
  return result;
}

namespace {

// The ds64 chunk that follows an RF64 or BW64 header; none when it is missing.
std::optional<WideSizes> ReadDs64(ByteSource& source) {
  uint8_t h[kHeaderSize + 28];
  if (source.ReadAt(kListHeaderSize, h, sizeof h) < sizeof h) return std::nullopt;
  if (ReadLe32(h) != kDs64) return std::nullopt;
  const uint32_t size = ReadLe32(h + 4);
  if (size < 28) return std::nullopt;
  auto le64 = [](const uint8_t* p) {
    return static_cast<uint64_t>(ReadLe32(p)) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32;
  };
  WideSizes wide;
  wide.riffSize = le64(h + 8);
  wide.dataSize = le64(h + 16);
  const uint32_t entries = std::min({ReadLe32(h + 32), (size - 28) / 12, kMaxWideEntries});
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t e[12];
    if (source.ReadAt(kListHeaderSize + kHeaderSize + 28 + static_cast<uint64_t>(i) * 12, e, 12) <
        12)
      break;
    wide.byId.try_emplace(ReadLe32(e), le64(e + 4));
  }
  return wide;
}

// Whether `length` bytes at `offset` are all zero; only looked at up to a bound, past
// which the answer is no.
bool AllZero(ByteSource& source, uint64_t offset, uint64_t length) {
  constexpr uint64_t kMaxLooked = 1 << 20;
  if (length > kMaxLooked) return false;
  std::vector<uint8_t> bytes(length);
  if (source.ReadAt(offset, bytes.data(), bytes.size()) < bytes.size()) return false;
  for (uint8_t b : bytes)
    if (b != 0) return false;
  return true;
}

// Whether a header after the first RIFF chunk, with `room` bytes of file from it on, starts
// a chunk: a printable id, and a size that fits the file. A chunk cut by the end of the
// file counts as well, unless its size field is four printable characters too: text there
// is far likelier than a chunk that large.
bool ChunkAfterRiff(const uint8_t* header, uint64_t room) {
  if (!PlausibleId(ReadLe32(header))) return false;
  const uint32_t size = ReadLe32(header + 4);
  return kHeaderSize + uint64_t{size} <= room || !PlausibleId(size);
}

// An ID3v1 tag: "TAG" and 125 bytes of fields, written as the file's last 128 bytes.
constexpr uint64_t kId3v1Size = 128;
bool IsId3v1(ByteSource& source, uint64_t offset, uint64_t length) {
  uint8_t tag[3];
  return length == kId3v1Size && source.ReadAt(offset, tag, 3) == 3 && tag[0] == 'T' &&
         tag[1] == 'A' && tag[2] == 'G';
}

// The bytes from `offset` to the end of the file, which form no chunk: one node and a
// warning, for nothing of the chunks is lost.
void Trail(ByteSource& source, ChunkSink& sink, uint64_t offset, uint64_t length) {
  TrailingKind kind = TrailingKind::kBytes;
  if (IsId3v1(source, offset, length)) {
    kind = TrailingKind::kId3v1;
  } else if (AllZero(source, offset, length)) {
    kind = TrailingKind::kZeros;
  }
  const int32_t node = sink.Trailing(offset, length, kind);
  std::string text;
  ProblemKind problem = ProblemKind::kTrailingData;
  switch (kind) {
    case TrailingKind::kId3v1:
      text = "an ID3v1 tag follows the chunks" + At(offset);
      problem = ProblemKind::kTrailer;
      break;
    case TrailingKind::kZeros:
      text = walk_detail::Bytes(length) + " of zeros follow the chunks" + At(offset);
      problem = ProblemKind::kTrailingZeros;
      break;
    case TrailingKind::kBytes:
      text = walk_detail::Bytes(length) + " that form no chunk follow the chunks" + At(offset);
      break;
  }
  sink.Fault(Problem{offset, std::move(text), node, problem});
}

}  // namespace

WalkResult WalkFile(ByteSource& source, uint64_t fileSize, ChunkTree& tree,
                    const ListTypeSeen& onListType, const SubchunksRule& subchunksIn,
                    WalkProgress* progress, bool ruleRepeats) {
  tree.SetFileSize(fileSize);
  TreeSink sink(tree);
  const WalkResult result =
      WalkFile(source, fileSize, sink, onListType, subchunksIn, progress, ruleRepeats);
  tree.SortProblems();
  return result;
}

WalkResult WalkFile(ByteSource& source, uint64_t fileSize, ChunkSink& sink,
                    const ListTypeSeen& onListType, const SubchunksRule& subchunksIn,
                    WalkProgress* progress, bool ruleRepeats) {
  uint8_t h[kHeaderSize];
  if (source.ReadAt(0, h, kHeaderSize) < kHeaderSize) return WalkResult{true, 0};
  const uint32_t id = ReadLe32(h);
  const uint32_t size = ReadLe32(h + 4);

  WalkContext context;
  context.onListType = onListType;
  context.subchunksIn = subchunksIn;
  context.ruleRepeats = ruleRepeats;
  context.fileSize = fileSize;
  context.progress = progress;
  int64_t length = static_cast<int64_t>(size) + kHeaderSize;
  std::optional<WideSizes> wide;
  if (IsWideRiff(id)) {
    context.topIsList = true;
    wide = ReadDs64(source);
    if (wide) {
      context.wide = &*wide;
      // A length that no file reaches stops at the end of the file all the same.
      if (size == kWideSizeMark)
        length =
            static_cast<int64_t>(std::min<uint64_t>(wide->riffSize, INT64_MAX / 2)) + kHeaderSize;
    } else {
      sink.Fault(Problem{kListHeaderSize,
                         "the " + Quoted(id) + " file has no ds64 chunk" + At(kListHeaderSize) +
                             " to give its sizes",
                         kNoParent, ProblemKind::kNoDs64});
    }
  }

  // The first chunk is taken at its even size, as every other chunk is: a pad byte after
  // a RIFF chunk of odd size is no fault, and one left out at the end of the file is
  // reported where the odd-sized chunk inside it ends.
  length = (length + 1) & ~int64_t{1};
  WalkResult result = sink.Walk(source, 0, length, context);
  if (result.stopped) return result;
  if (!result.complete) {
    sink.Stopped();
    return result;
  }

  // What follows the first RIFF chunk: further chunks as root nodes, walked as the first
  // one is but without an "Error" node, and bytes that form no chunk as one node.
  uint64_t pos = result.endPos;
  WalkContext after;
  after.onListType = onListType;
  after.subchunksIn = subchunksIn;
  after.ruleRepeats = ruleRepeats;
  after.fileSize = fileSize;
  after.progress = progress;
  try {
    while (pos < fileSize) {
      sink.AfterRiff();
      uint8_t header[kHeaderSize];
      const bool whole =
          fileSize - pos >= kHeaderSize && source.ReadAt(pos, header, kHeaderSize) == kHeaderSize;
      if (!whole || !ChunkAfterRiff(header, fileSize - pos)) {
        Trail(source, sink, pos, fileSize - pos);
        break;
      }
      const WalkResult next = sink.Walk(
          source, pos, static_cast<int64_t>(kHeaderSize + EvenSize(ReadLe32(header + 4))), after);
      if (next.stopped) return next;
      if (!next.complete) {
        // Past the first RIFF a fault is a problem only; running out of memory still
        // stops the walk with the node that says so.
        if (next.outOfMemory) sink.Stopped();
        return WalkResult{false, next.endPos};
      }
      pos = next.endPos;
    }
  } catch (const std::bad_alloc&) {
    sink.Fault(Problem{pos, "the walk stopped" + At(pos) + ": not enough memory", kNoParent,
                       ProblemKind::kOutOfMemory});
    sink.Stopped();
    return WalkResult{false, pos};
  }
  result.endPos = std::min(pos, fileSize);
  return result;
}

}  // namespace riff
