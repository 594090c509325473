// The chunk walk: reads every chunk header of a RIFF file in file order and hands each
// chunk to a sink as it is found, which stores it in the chunk tree or uses it at once.
// Iterative, so any nesting depth that fits in the file is walked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "riff/byte_source.h"
#include "riff/chunk_tree.h"

namespace riff {

// Called with the lowered list type at every "RIFF" and "LIST" header, before its node
// is added and its children are walked.
using ListTypeSeen = std::function<void(uint32_t loweredListType)>;

// Asked at every chunk that is not a list: where in its data subchunks begin, when its
// description says the data holds some; nullopt for most chunks. `parentListType` is the
// lowered type of the list it lies in (none at the top level), as descriptions are scoped.
using SubchunksRule =
    std::function<std::optional<uint32_t>(uint32_t id, std::optional<uint32_t> parentListType)>;

// Asked now and then, every `every` chunks, how far the walk has come: the offset of the
// chunk it is at. Answering false stops the walk, which then returns `stopped` set.
class WalkProgress {
 public:
  static constexpr uint32_t kEvery = 1u << 14;
  explicit WalkProgress(std::function<bool(uint64_t offset)> keepGoing, uint32_t every = kEvery)
      : keepGoing_(std::move(keepGoing)), every_(every == 0 ? 1 : every) {}
  // Counts one chunk; true when the walk is to stop there.
  bool Stop(uint64_t offset) {
    if (stopped_) return true;
    if (++seen_ < every_) return false;
    seen_ = 0;
    stopped_ = !keepGoing_(offset);
    return stopped_;
  }
  bool stopped() const { return stopped_; }
  // For a run of chunks counted at once: how many may pass before the chunk at which the
  // walk is asked again, and the count of those that did.
  uint32_t quietLeft() const { return stopped_ ? 0 : every_ - seen_ - 1; }
  void Passed(uint32_t chunks) { seen_ += chunks; }

 private:
  std::function<bool(uint64_t)> keepGoing_;
  uint32_t every_;
  uint32_t seen_ = 0;
  bool stopped_ = false;
};

// One chunk as the walk found it.
struct FoundChunk {
  uint64_t offset = 0;  // of its header
  uint32_t id = 0;
  uint32_t listType = 0;  // lists only
  uint32_t size = 0;      // the size field as stored
  uint64_t dataSize = 0;  // the stored size, or the 64-bit size that stands for it
  bool list = false;
  bool wide = false;  // dataSize comes from a ds64 table
  // A chunk whose data holds subchunks from this byte of its data on: its subchunks
  // follow as with a list (Closed ends them), though it has no list type.
  std::optional<uint32_t> subchunksAt;
};

// A plain leaf as the walk finds it in a run of leaves.
inline FoundChunk LeafChunk(uint64_t offset, uint32_t id, uint32_t size) {
  FoundChunk chunk;
  chunk.offset = offset;
  chunk.id = id;
  chunk.size = size;
  chunk.dataSize = size;
  return chunk;
}

struct WalkResult;
struct WalkContext;

// Receives the chunks in file order, every list before its subchunks.
class ChunkSink {
 public:
  virtual ~ChunkSink() = default;
  // Walks `length` bytes of chunks from `start` into this sink: WalkChunks. A sink that
  // does little per chunk may walk with WalkChunksFor<its own final class> instead
  // (riff/walk_chunks.h), which calls it directly.
  virtual WalkResult Walk(ByteSource& source, uint64_t start, int64_t length,
                          const WalkContext& context);
  // A chunk under `parent` (kNoParent at the root level); returns the handle that its
  // subchunks get as their parent. May throw std::bad_alloc, which stops the walk.
  virtual int32_t Found(const FoundChunk& chunk, int32_t parent) = 0;
  // Every subchunk of a list has been found (also when the walk stops inside it).
  virtual void Closed(int32_t /*list*/) {}
  // A fault of the structure, or the walk ran out of memory.
  virtual void Fault(Problem problem) = 0;

  // What only the walk of a whole file hands on. The chunks found from now on lie after
  // the first RIFF chunk (said before each of them).
  virtual void AfterRiff() {}
  // Bytes after the chunks that form no chunk: one more root, whose handle it returns.
  // May throw std::bad_alloc.
  virtual int32_t Trailing(uint64_t /*offset*/, uint64_t /*length*/, TrailingKind /*kind*/) {
    return kNoParent;
  }
  // The walk stopped short of the end: the root "Error" node, always last.
  virtual void Stopped() {}
};

// Stores every chunk in a tree; faults become the tree's problems.
class TreeSink final : public ChunkSink {
 public:
  explicit TreeSink(ChunkTree& tree) : tree_(tree) {}
  int32_t Found(const FoundChunk& chunk, int32_t parent) override;
  void Closed(int32_t list) override { tree_.Close(list); }
  void Fault(Problem problem) override;
  void AfterRiff() override { tree_.MarkAfterRiff(); }
  int32_t Trailing(uint64_t offset, uint64_t length, TrailingKind kind) override {
    return kind == TrailingKind::kId3v1
               ? tree_.AppendTrailer(offset, length)
               : tree_.AppendTrailing(offset, length, kind == TrailingKind::kZeros);
  }
  void Stopped() override { tree_.AppendError(); }

 private:
  ChunkTree& tree_;
};

struct WalkResult {
  bool complete = false;  // the sequence used up exactly its length; no "Error" node
  uint64_t endPos = 0;    // where the walk stopped
  bool outOfMemory = false;
  bool stopped = false;  // its progress answered false
};

// Walks `length` bytes of chunks starting at offset `start`, appending nodes to `tree`
// at the root level. A structural fault ends the walk with one root "Error" node.
// Every container is closed (the tree is ready for look-ups) on return.
WalkResult ParseChunks(ByteSource& source, uint64_t start, int64_t length, ChunkTree& tree,
                       const ListTypeSeen& onListType = {}, const SubchunksRule& subchunksIn = {});

// The 64-bit sizes of an RF64 or BW64 file's ds64 chunk, which stand for size fields of
// 0xFFFFFFFF.
struct WideSizes {
  uint64_t riffSize = 0;
  uint64_t dataSize = 0;
  std::unordered_map<uint32_t, uint64_t> byId;  // the table of further chunks
};

// What the walk knows besides the bytes it reads.
struct WalkContext {
  ListTypeSeen onListType;
  // Chunks whose data holds subchunks are walked into only where those subchunks fill the
  // rest of the data exactly, so a rule that does not fit a file never turns into a fault.
  SubchunksRule subchunksIn;
  // The rule answers alike for the same id under the same list until the next list
  // header has been found (and its descriptions loaded): it is then asked once per run of
  // chunks of one id.
  bool ruleRepeats = false;
  uint64_t fileSize = UINT64_MAX;   // chunks past it are reported as cut short
  const WideSizes* wide = nullptr;  // for RF64 and BW64
  bool topIsList = false;           // the first chunk is a list whatever its id
  WalkProgress* progress = nullptr;
};

// The same with a sink and the problems it meets: a fault is handed to the sink and ends
// the walk; none of them adds an "Error" node.
WalkResult WalkChunks(ByteSource& source, uint64_t start, int64_t length, ChunkSink& sink,
                      const WalkContext& context);

// Walks a whole file whose header has passed the check: the first RIFF (or RF64/BW64)
// chunk as ParseChunks does, then every further chunk up to the end of the file as more
// root nodes, and bytes that form no chunk as one "trailing data" node. Every fault is
// kept in the tree's problems. A walk stopped by its progress returns at once, with its
// lists closed and no "Error" node.
WalkResult WalkFile(ByteSource& source, uint64_t fileSize, ChunkTree& tree,
                    const ListTypeSeen& onListType = {}, const SubchunksRule& subchunksIn = {},
                    WalkProgress* progress = nullptr, bool ruleRepeats = false);

// The same into a sink, which is told of the chunks after the first RIFF chunk, the
// trailing bytes and the stop as the tree would store them. The sink's Walk walks each
// sequence of chunks.
WalkResult WalkFile(ByteSource& source, uint64_t fileSize, ChunkSink& sink,
                    const ListTypeSeen& onListType = {}, const SubchunksRule& subchunksIn = {},
                    WalkProgress* progress = nullptr, bool ruleRepeats = false);

}  // namespace riff
