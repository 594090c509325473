// The walked chunk structure as a flat store: one small record per node, so that a
// million chunks need no object per node. Nodes are kept in file order, every parent
// before its subtree, in fixed blocks that grow without copying. A leaf costs 24 bytes;
// what only lists need (list type, child count, subtree size) is kept beside them. A
// node's children are found by stepping over its children's subtrees; a parent of many
// children gets an index of them the first time it is asked for one.
//
// Beside the nodes the store keeps what the walk learnt about the file as a whole: its
// size, the faults it met (each with its offset and a plain sentence), the 64-bit sizes
// that stand for 0xFFFFFFFF size fields, and where the chunks after the first RIFF begin.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "riff/large_alloc.h"

namespace riff {

inline constexpr int32_t kNoParent = -1;

// A node as the store hands it out.
struct ChunkNode {
  uint64_t offset;       // file offset of the chunk's header; 0 for the "Error" node
  uint32_t id;           // as stored
  uint32_t listType;     // as stored, containers only
  uint32_t size;         // the size field as stored
  int32_t parent;        // kNoParent at the root level
  uint32_t descendants;  // nodes in its subtree besides itself (set when it is closed)
  uint32_t childCount;
};

// A node's text as the raw bytes of the file, from the header of its chunk: "fmt ",
// "RIFF(WAVE)".
std::string ChunkText(uint32_t id, bool list, uint32_t listType);
inline constexpr const char* kErrorText = "Error";
inline constexpr const char* kTrailingText = "trailing data";
inline constexpr const char* kTrailingZerosText = "trailing data (zeros)";
inline constexpr const char* kTrailerText = "ID3v1 tag";

// What kind of fault a problem is; scripts see each by a fixed name (KindName).
enum class ProblemKind : uint8_t {
  kTruncated,      // a chunk runs past the end of the file
  kHeaderCut,      // a chunk header or list type is cut off by the end of the file
  kOverrun,        // a chunk runs past the end of its list or of the file header's size
  kTooSmall,       // a list too small to hold its list type
  kNoDs64,         // an RF64 or BW64 file without the chunk that gives its sizes
  kOutOfMemory,    // the walk stopped for want of memory
  kPadMissing,     // an odd-sized chunk without its pad byte
  kTrailingData,   // bytes after the chunks that form no chunk
  kTrailingZeros,  // the same, all zero
  kTrailer,        // an ID3v1 tag, as taggers append it after the chunks
};

// A warning: nothing of the file is lost and its structure reads whole. An error: data is
// missing or the structure cannot be read on.
enum class Severity : uint8_t { kWarning, kError };

Severity SeverityOf(ProblemKind kind);
// "truncated", "header-cut", "overrun", "too-small", "no-ds64", "out-of-memory",
// "pad-missing", "trailing-data", "trailing-zeros", "trailer".
const char* KindName(ProblemKind kind);
// "warning" or "error".
const char* SeverityName(Severity severity);

// What bytes after the chunks that form no chunk are.
enum class TrailingKind : uint8_t {
  kBytes,
  kZeros,  // all zero
  kId3v1,  // an ID3v1 tag: "TAG" and 125 bytes of fields, the last 128 bytes of the file
};

// A fault of the file's structure: where it lies and what it is, in a plain sentence.
struct Problem {
  uint64_t offset = 0;
  std::string text;
  int32_t node = kNoParent;  // the node it concerns; kNoParent: none
  ProblemKind kind = ProblemKind::kOverrun;

  Severity severity() const { return SeverityOf(kind); }
};

// Problems in the order of their offsets; those at one offset in the order met.
void SortProblems(std::vector<Problem>& problems);
// Whether any of them is an error.
bool HasError(const std::vector<Problem>& problems);

class ChunkTree final {
 public:
  ChunkTree() = default;
  // The bytes of one block of nodes, as they are allocated.
  static size_t BlockBytes();
  ChunkTree(ChunkTree&&) noexcept = default;
  ChunkTree& operator=(ChunkTree&&) noexcept = default;

  // Appends a node as the last child of `parent` (kNoParent: the last root node) and
  // returns its index. "RIFF" and "LIST" are lists; the overload with `list` says so
  // for other ids (a top-level "RF64"). A container is closed once every node of its
  // subtree has been appended, and before any look-up. Throws std::bad_alloc, with the
  // store unchanged, when memory runs out.
  int32_t Append(uint64_t offset, uint32_t id, uint32_t listType, uint32_t size, int32_t parent);
  int32_t Append(uint64_t offset, uint32_t id, uint32_t listType, uint32_t size, int32_t parent,
                 bool list);
  // Appends a chunk whose data holds subchunks from byte `subchunksAt` of its data on:
  // it gets child nodes as a list does, but stays a chunk (no list type; IsList is false).
  int32_t AppendHolder(uint64_t offset, uint32_t id, uint32_t size, int32_t parent,
                       uint32_t subchunksAt);
  void Close(int32_t container);
  // Adds the root "Error" node; needs no memory, so it can end a walk that ran out.
  int32_t AppendError();
  // Adds a root node for bytes after the chunks that form no chunk.
  int32_t AppendTrailing(uint64_t offset, uint64_t length, bool allZero);
  // Adds a root node for an ID3v1 tag after the chunks.
  int32_t AppendTrailer(uint64_t offset, uint64_t length);

  size_t size() const { return size_ + (errorIndex_ >= 0 ? 1 : 0); }
  bool empty() const { return size() == 0; }
  ChunkNode node(int32_t index) const;
  bool IsError(int32_t index) const { return index == errorIndex_; }
  int32_t errorIndex() const { return errorIndex_; }
  bool IsList(int32_t index) const;
  // A chunk whose data holds subchunks (AppendHolder), and where in its data they begin.
  bool HoldsSubchunks(int32_t index) const;
  uint32_t SubchunksAt(int32_t index) const;

  uint32_t ChildCount(int32_t parent) const;
  int32_t Child(int32_t parent, uint32_t row) const;  // parent may be kNoParent
  uint32_t Row(int32_t index) const;                  // place among its parent's children

  // The node's text as the raw bytes of the file: "RIFF(WAVE)", "fmt ", "Error",
  // "trailing data".
  std::string Text(int32_t index) const;

  // The chunk's data size: the stored size, or the 64-bit size that stands for it.
  uint64_t DataSize(int32_t index) const;
  void SetWideSize(int32_t index, uint64_t size) { wideSizes_[index] = size; }
  bool HasWideSize(int32_t index) const { return wideSizes_.count(index) != 0; }

  // Nodes at or after this index lie after the first RIFF chunk; -1: none do.
  int32_t firstAfterRiff() const { return firstAfterRiff_; }
  void MarkAfterRiff() {
    if (firstAfterRiff_ < 0) firstAfterRiff_ = static_cast<int32_t>(size_);
  }
  bool IsAfterRiff(int32_t index) const {
    return firstAfterRiff_ >= 0 && index >= firstAfterRiff_ && !IsError(index);
  }
  bool IsTrailing(int32_t index) const { return index == trailingIndex_; }
  // The trailing node is an ID3v1 tag.
  bool IsTrailer(int32_t index) const { return index == trailingIndex_ && trailer_; }
  bool TrailingIsZero() const { return trailingZero_; }

  // The file's size when the walk ran; bytes of a chunk beyond it are not in the file.
  uint64_t fileSize() const { return fileSize_; }
  void SetFileSize(uint64_t size) { fileSize_ = size; }
  // How many of the chunk's data bytes the file holds; none when it holds them all.
  std::optional<uint64_t> DataInFile(int32_t index) const;

  const std::vector<Problem>& problems() const { return problems_; }
  void AddProblem(Problem problem) { problems_.push_back(std::move(problem)); }
  void SortProblems() { riff::SortProblems(problems_); }

 private:
  // A block fills whole huge pages (3 of 2 MiB), so that it is advised as such and loses
  // nothing to rounding: filling it costs a page fault per 2 MiB, not per 4 KiB.
  static constexpr uint32_t kBlockShift = 18;
  static constexpr uint32_t kBlockSize = 1u << kBlockShift;

  struct StoredNode {
    uint64_t offset;
    uint32_t id;
    uint32_t size;
    int32_t parent;
    uint32_t listSlot;  // 0 for a leaf; else 1 + its place in lists_
  };
  static_assert(sizeof(StoredNode) == 24);
  struct ListInfo {
    uint32_t listType = 0;
    uint32_t descendants = 0;
    uint32_t childCount = 0;
    uint32_t subchunksAt = 0;  // holders: where in the data the subchunks begin
    bool holder = false;
  };

  StoredNode& At(uint32_t i) const { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }
  ListInfo* ListOf(int32_t index);
  const ListInfo* ListOf(int32_t index) const;

  // Every kSampleStep-th child of a parent with many children, built when first asked.
  const std::vector<int32_t>& IndexOf(int32_t parent) const;
  // The parent's children are all leaves: the row is the distance from the parent.
  bool OnlyLeavesUnder(int32_t parent) const;

  std::vector<LargeArray<StoredNode>> blocks_;
  uint32_t size_ = 0;  // stored nodes; the "Error" node is kept apart
  std::deque<ListInfo> lists_;
  // The list whose children were counted last (elements of a deque stay where they are
  // as it grows): finding a list costs a division, and a node is appended per chunk.
  int32_t countedParent_ = kNoParent;
  ListInfo* countedList_ = nullptr;
  std::vector<int32_t> roots_;
  mutable std::unordered_map<int32_t, std::vector<int32_t>> childIndex_;
  int32_t errorIndex_ = -1;
  int32_t trailingIndex_ = -1;
  uint64_t trailingLength_ = 0;
  bool trailingZero_ = false;
  bool trailer_ = false;
  int32_t firstAfterRiff_ = -1;
  uint64_t fileSize_ = UINT64_MAX;
  std::unordered_map<int32_t, uint64_t> wideSizes_;
  std::vector<Problem> problems_;
};

}  // namespace riff
