// The chunk walk's loop, made for a given kind of sink: a sink whose class is final and
// walks with WalkChunksFor<itself> has its calls made directly, most of them inlined,
// which matters where a sink does little per chunk. WalkChunks is the same for any sink.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "riff/block_reader.h"
#include "riff/block_stack.h"
#include "riff/fourcc.h"
#include "riff/walk.h"

namespace riff {
namespace walk_detail {

constexpr uint32_t kWideSizeMark = 0xFFFFFFFFu;
constexpr uint32_t kData = MakeFourCC('d', 'a', 't', 'a');

std::string Quoted(uint32_t id);
std::string At(uint64_t offset);
std::string Bytes(uint64_t n);

// Four printable ASCII characters, as every registered chunk id is: what tells a chunk
// header from stray bytes where the walk has to guess.
inline bool PlausibleId(uint32_t id) {
  for (int i = 0; i < 4; ++i) {
    const uint32_t c = (id >> (8 * i)) & 0xFF;
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// 32 bytes: a file nested a million deep keeps a million of them.
struct OpenList {
  int64_t end;  // where its subchunks end: header, list type and even data size
  uint64_t offset;
  int32_t handle;
  uint32_t id;
  uint32_t size;
  uint32_t listType;  // 0 for a chunk whose data holds subchunks
};
static_assert(sizeof(OpenList) == 32);

// A chunk's data holds subchunks to walk into only where, from `first` on, chunk headers
// that are not lists follow one another up to the data's end, the last one padded or not.
// Only headers are read, and only so many. Where the file ends before the data does, the
// headers must all lie in the file: the last subchunk is then cut short with its holder.
bool SubchunksFill(BlockReader& reader, uint64_t first, uint64_t dataEnd);

struct PassedChunk {
  int32_t handle;
  uint64_t offset;
  uint32_t id;
};

// What a run of leaves left: the last leaf passed.
struct LeafRun {
  uint32_t count = 0;  // leaves passed
  bool odd = false;    // the last leaf's size was odd
  PassedChunk last{};
};

// A sink that takes a plain leaf without a FoundChunk: FoundLeaf(offset, id, size,
// parent), for a chunk that is no list, holds no subchunks, has no 64-bit size and lies
// whole in its list and in the file.
template <typename Sink>
concept TakesLeaves = requires(Sink& sink) {
  { sink.FoundLeaf(uint64_t{}, uint32_t{}, uint32_t{}, int32_t{}) } -> std::same_as<int32_t>;
};

// Passes the leaves from `pos` on in the list of handle `parent` that ends at `end`, up
// to the first chunk that is anything else, or whose id is not `onlyId` unless `anyId`.
// Its state stays in registers: the block's place is copied out of the reader, where a
// sink's stores through a char pointer would make it be read again at every chunk.
// Kept out of the walk's loop, whose many variables would push these onto the stack.
// `pos` is where the run starts, and where the walk goes on after it: also when a sink
// throws, so that a walk stopped there says where. At most `limit` leaves are passed.
template <typename Sink>
[[gnu::noinline]] LeafRun WalkLeaves(BlockReader& reader, uint64_t& pos, int64_t end,
                                     uint64_t fileSize, bool wideSizes, bool anyId, uint32_t onlyId,
                                     Sink& sink, int32_t parent, uint32_t limit) {
  // Positions stay below 2^63 (they are compared with a signed end), so these sums of a
  // position and a header or a 32-bit size cannot wrap.
  const uint64_t listEnd = static_cast<uint64_t>(std::max<int64_t>(end, 0));
  const uint64_t fileEnd = std::min<uint64_t>(fileSize, INT64_MAX);
  uint64_t at = pos;
  const uint8_t* block = nullptr;
  uint64_t blockStart = at;
  uint64_t blockEnd = at;  // nothing held yet; positions only grow from here
  bool odd = false;
  int32_t lastHandle = kNoParent;
  uint64_t lastOffset = 0;
  uint32_t lastId = 0;
  uint32_t count = 0;
  try {
    while (at + kHeaderSize <= listEnd && count < limit) {
      if (at + kHeaderSize > blockEnd) {
        if (!reader.Span(at, kHeaderSize)) break;
        block = reader.blockData();
        blockStart = reader.blockStart();
        blockEnd = blockStart + reader.blockLength();
      }
      const uint8_t* header = block + (at - blockStart);
      const uint32_t id = ReadLe32(header);
      const uint32_t size = ReadLe32(header + 4);
      if (IsContainer(id) || (wideSizes && size == kWideSizeMark)) break;
      if (!anyId && id != onlyId) break;
      const uint64_t evenSize = EvenSize(size);
      const uint64_t dataStart = at + kHeaderSize;
      if (dataStart + evenSize > listEnd || dataStart + size > fileEnd) break;
      if constexpr (TakesLeaves<Sink>) {
        lastHandle = sink.FoundLeaf(at, id, size, parent);
      } else {
        lastHandle = sink.Found(LeafChunk(at, id, size), parent);
      }
      ++count;
      lastOffset = at;
      lastId = id;
      at = dataStart + evenSize;
      if (evenSize != size) {
        odd = true;
        break;
      }
    }
  } catch (...) {
    pos = at;
    throw;
  }
  pos = at;
  LeafRun run;
  run.count = count;
  run.odd = odd;
  run.last = PassedChunk{lastHandle, lastOffset, lastId};
  return run;
}

}  // namespace walk_detail

// The open lists are kept on a stack of their own, so that a sink may keep nothing. A
// sequence's length counts each chunk whole as soon as its header is read; the position
// passes that chunk's end once the chunk has been walked or skipped, so the two agree
// whenever a sequence is looked at again.
//
// Beyond the plain rule the walk knows one common fault: a writer that leaves out the pad
// byte after an odd-sized chunk. Only where the plain rule would end in a fault, and the
// position one byte back holds a header that fits, does it go on from there.
template <typename Sink>
WalkResult WalkChunksFor(ByteSource& source, uint64_t start, int64_t length, Sink& sink,
                         const WalkContext& context) {
  using namespace walk_detail;
  BlockReader reader(source);
  const int64_t rootEnd = static_cast<int64_t>(start) + length;
  BlockStack<OpenList> open;
  int32_t current = kNoParent;
  int64_t currentEnd = rootEnd;
  uint64_t pos = start;
  bool first = true;
  // Kept in locals: the sink's calls could change what a reference points to, as far as
  // the compiler knows, so each read through it would be made again for every chunk.
  const uint64_t fileSize = context.fileSize;
  const WideSizes* const wideSizes = context.wide;
  std::optional<PassedChunk> last;  // the chunk just passed at this level
  // The lowered type of the list the walk is in, handed to the rule at every chunk. Kept
  // as its bytes and copied whole: an optional made field by field and read back at once
  // as a whole, as the call does, stalls the processor.
  std::array<unsigned char, sizeof(std::optional<uint32_t>)> parentTypeBytes{};
  // The rule's last answer for `ruleId` in this list, while the rule allows keeping it.
  bool ruleKnown = false;
  uint32_t ruleId = 0;
  uint32_t ruleAt = 0;
  auto setParentType = [&](std::optional<uint32_t> type) {
    std::memcpy(parentTypeBytes.data(), &type, sizeof type);
    ruleKnown = false;
  };
  setParentType(std::nullopt);
  auto parentType = [&] {
    std::optional<uint32_t> type;
    std::memcpy(&type, parentTypeBytes.data(), sizeof type);
    return type;
  };
  bool lastOdd = false;  // the chunk just passed had an odd size

  auto report = [&](uint64_t offset, std::string text, int32_t node, ProblemKind kind) {
    sink.Fault(Problem{offset, std::move(text), node, kind});
  };
  auto closeAll = [&] {
    for (size_t i = open.size(); i-- > 0;) sink.Closed(open[i].handle);
    return WalkResult{false, pos};
  };
  auto stop = [&](uint64_t offset, std::string text, int32_t node, ProblemKind kind) {
    WalkResult result = closeAll();
    report(offset, std::move(text), node, kind);
    result.outOfMemory = kind == ProblemKind::kOutOfMemory;
    return result;
  };
  // The file ends inside the list the walk is in. Where that list's data runs past the
  // end of the file, it was reported so when it was found: this is the same cut.
  auto cutByFileEnd = [&](uint64_t offset, std::string text, int32_t node) {
    if (fileSize != UINT64_MAX && current != kNoParent) {
      const auto end = static_cast<uint64_t>(currentEnd);
      const uint64_t pad = open.back().size & 1;  // not counted in its size
      if (end - pad > fileSize) return closeAll();
    }
    return stop(offset, std::move(text), node, ProblemKind::kHeaderCut);
  };
  // A header that could be meant: a printable id, and a size that fits where it stands.
  auto plausible = [&](uint64_t at, int64_t room) {
    uint8_t h[kHeaderSize];
    if (reader.ReadAt(at, h, kHeaderSize) < kHeaderSize) return false;
    return PlausibleId(ReadLe32(h)) &&
           static_cast<int64_t>(kHeaderSize) + static_cast<int64_t>(ReadLe32(h + 4)) <= room;
  };
  // Where the subchunks in a chunk's data begin, when its description says it holds some
  // and they fill its data exactly within the file.
  // kNotHolding for most chunks; never a byte of the data, which is before its size.
  constexpr uint32_t kNotHolding = UINT32_MAX;
  auto HolderAt = [&](const FoundChunk& chunk) -> uint32_t {
    if (!context.subchunksIn || chunk.wide) return kNotHolding;
    if (!context.ruleRepeats || !ruleKnown || ruleId != chunk.id) {
      const std::optional<uint32_t> answer = context.subchunksIn(chunk.id, parentType());
      ruleAt = answer ? *answer : kNotHolding;
      ruleId = chunk.id;
      ruleKnown = true;
    }
    const uint32_t at = ruleAt;
    if (at == kNotHolding || at >= chunk.size) return kNotHolding;
    const uint64_t dataStart = chunk.offset + kHeaderSize;
    const uint64_t dataEnd = dataStart + chunk.size;
    if (static_cast<int64_t>(dataEnd) > currentEnd) return kNotHolding;
    if (!SubchunksFill(reader, dataStart + at, dataEnd)) return kNotHolding;
    return at;
  };
  auto missingPad = [&] {
    report(last->offset,
           "the chunk " + Quoted(last->id) + At(last->offset) +
               " has an odd size but no pad byte after it",
           last->handle, ProblemKind::kPadMissing);
  };
  // An odd-sized chunk that ends the file and its list, whose size does not count the
  // pad byte either: the pad byte was left out at the very end. Nothing is lost, and the
  // walk ends there as if it were present.
  auto padAtFileEnd = [&] {
    if (lastOdd && last && fileSize != UINT64_MAX && pos == fileSize + 1 &&
        static_cast<uint64_t>(currentEnd) == fileSize + 1 &&
        (current == kNoParent || (open.back().size & 1) != 0))
      missingPad();
  };

  try {
    for (;;) {
      // Runs of leaves inside a list, most of any file, are taken by a tighter loop. It
      // makes the same calls as the road below for a chunk that needs none of that road's
      // other cases (whole in its list and in the file, an even size before the last, no
      // 64-bit size, no subchunks in its data) and leaves any other chunk to it.
      // A walk that reports its progress counts a run's leaves as the road below counts
      // each chunk: the run ends before the chunk at which the walk is asked again.
      const uint32_t limit = context.progress ? context.progress->quietLeft() : UINT32_MAX;
      if (current != kNoParent && !lastOdd && limit > 0) {
        // With a subchunk rule, only the id whose kept answer is "none" may pass.
        const bool anyId = !context.subchunksIn;
        if (anyId || (context.ruleRepeats && ruleKnown && ruleAt == kNotHolding)) {
          const LeafRun run = WalkLeaves(reader, pos, currentEnd, fileSize, wideSizes != nullptr,
                                         anyId, ruleId, sink, current, limit);
          if (context.progress) context.progress->Passed(run.count);
          lastOdd = run.odd;
          if (run.count > 0) last = run.last;
          if (run.odd) padAtFileEnd();
        }
      }

      int64_t left = currentEnd - static_cast<int64_t>(pos);
      // An odd-sized list's own pad byte: what is left after its subchunks.
      if (left == 1 && current != kNoParent && (open.back().size & 1) != 0) {
        ++pos;
        left = 0;
      }
      if (left == -1 && lastOdd && current != kNoParent) {
        // The last subchunk's pad byte is missing and its list ends without it.
        missingPad();
        --pos;
        left = 0;
      }
      if (left <= 0) {
        if (left < 0 && !last && current != kNoParent) {
          // No subchunk was passed: the list's own size cannot hold its list type.
          const OpenList& list = open.back();
          return stop(list.offset,
                      "the chunk " + Quoted(list.id) + At(list.offset) + " has size " +
                          std::to_string(list.size) + ", too small to hold its list type",
                      current, ProblemKind::kTooSmall);
        }
        if (left < 0) {
          const uint64_t listAt = current == kNoParent ? start : open.back().offset;
          return stop(last ? last->offset : pos,
                      "the chunk " + Quoted(last ? last->id : 0) + At(last ? last->offset : pos) +
                          " runs " + Bytes(static_cast<uint64_t>(-left)) + " past the end of " +
                          (current == kNoParent ? std::string("the size in the file header")
                                                : "the list" + At(listAt)),
                      last ? last->handle : current, ProblemKind::kOverrun);
        }
        if (current == kNoParent) break;
        sink.Closed(current);
        const OpenList closed = open.back();
        open.pop_back();
        last = PassedChunk{closed.handle, closed.offset, closed.id};
        lastOdd = (closed.size & 1) != 0;
        current = open.empty() ? kNoParent : open.back().handle;
        setParentType(open.empty() ? std::nullopt
                                   : std::optional(LowerListType(open.back().listType)));
        currentEnd = open.empty() ? rootEnd : open.back().end;
        continue;
      }

      // The unpadded position must start with a printable byte where the pad byte should
      // be, so a file with its (zero) pad bytes in place never takes this road.
      if (lastOdd && pos > 0 && !plausible(pos, left) && plausible(pos - 1, left + 1)) {
        missingPad();
        --pos;
        left += 1;
      }
      lastOdd = false;

      if (context.progress && context.progress->Stop(pos)) {
        WalkResult stopped = closeAll();
        stopped.stopped = true;
        return stopped;
      }
      // Read where the block holds it: a copy on the stack costs a stall per chunk.
      const uint8_t* header = reader.Span(pos, kHeaderSize);
      if (!header)
        return cutByFileEnd(
            pos, "the chunk header" + At(pos) + " is cut off by the end of the file", current);
      FoundChunk chunk;
      chunk.offset = pos;
      chunk.id = ReadLe32(header);
      chunk.size = ReadLe32(header + 4);
      chunk.dataSize = chunk.size;
      chunk.list = IsContainer(chunk.id) || (first && context.topIsList);
      if (wideSizes && chunk.size == kWideSizeMark) {
        std::optional<uint64_t> wide;
        if (first) {
          wide = wideSizes->riffSize;
        } else if (chunk.id == kData) {
          wide = wideSizes->dataSize;
        } else if (auto it = wideSizes->byId.find(chunk.id); it != wideSizes->byId.end()) {
          wide = it->second;
        }
        if (wide) {
          chunk.dataSize = *wide;
          chunk.wide = true;
        }
      }
      first = false;
      // A data size of 2^64 - 1 from a ds64 table rounds up to 0: the chunk then takes
      // its header only, and the walk still moves forward.
      const uint64_t evenSize =
          chunk.wide ? (chunk.dataSize + 1) & ~static_cast<uint64_t>(1) : EvenSize(chunk.size);
      const uint64_t end = pos + kHeaderSize + evenSize;

      int32_t handle;
      if (chunk.list) {
        const uint8_t* type = reader.Span(pos + kHeaderSize, 4);
        if (!type)
          return cutByFileEnd(pos + kHeaderSize,
                              "the list type of the chunk " + Quoted(chunk.id) + At(pos) +
                                  " is cut off by the end of the file",
                              current);
        chunk.listType = ReadLe32(type);
        if (context.onListType) context.onListType(LowerListType(chunk.listType));
        ruleKnown = false;
        handle = sink.Found(chunk, current);
        open.push_back(
            OpenList{static_cast<int64_t>(end), pos, handle, chunk.id, chunk.size, chunk.listType});
        current = handle;
        setParentType(LowerListType(chunk.listType));
        currentEnd = static_cast<int64_t>(end);
        last.reset();
        pos += kListHeaderSize;
      } else if (const uint32_t at = HolderAt(chunk); at != kNotHolding) {
        chunk.subchunksAt = at;
        handle = sink.Found(chunk, current);
        open.push_back(OpenList{static_cast<int64_t>(end), pos, handle, chunk.id, chunk.size, 0});
        current = handle;
        setParentType(LowerListType(0));
        currentEnd = static_cast<int64_t>(end);
        last.reset();
        pos += kHeaderSize + at;
      } else {
        handle = sink.Found(chunk, current);
        last = PassedChunk{handle, pos, chunk.id};
        lastOdd = (evenSize != chunk.dataSize);
        pos = end;  // leaf data is skipped, never read
        padAtFileEnd();
      }
      const uint64_t dataStart = chunk.offset + kHeaderSize;
      if (fileSize != UINT64_MAX &&
          (fileSize < dataStart || fileSize - dataStart < chunk.dataSize)) {
        const uint64_t held = fileSize > dataStart ? fileSize - dataStart : 0;
        report(chunk.offset,
               "the chunk " + Quoted(chunk.id) + At(chunk.offset) +
                   " runs past the end of the file: " + Bytes(chunk.dataSize) + ", " +
                   std::to_string(held) + " in the file",
               handle, ProblemKind::kTruncated);
      }
    }
  } catch (const std::bad_alloc&) {
    return stop(pos, "the walk stopped" + At(pos) + ": not enough memory", current,
                ProblemKind::kOutOfMemory);
  }
  return WalkResult{true, pos};
}

}  // namespace riff
