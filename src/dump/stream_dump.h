// The dump of a file without a stored node per chunk. A list's line gives its subchunk
// count before its subchunks are walked, so the file is walked twice by the window's own
// walk: the first walk keeps only each list's count and the faults, the second writes
// every chunk as it is found. The output is the same as WriteNodes gives for the tree of
// the same bytes; memory grows with the number of lists only.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "descriptions/description_tables.h"
#include "dump/dump_writer.h"
#include "dump/out_buffer.h"
#include "riff/byte_source.h"
#include "riff/walk.h"

namespace dump {

// As many nodes as the tree's indices can count; past them the tree runs out, and so do
// both walks here, at the same chunk.
constexpr uint64_t kMaxNodes = static_cast<uint64_t>(INT32_MAX) - 1;

// The first walk: every list's subchunk count, in the order the lists are found, and the
// faults in the order met.
class SubchunkCounter final : public riff::ChunkSink {
 public:
  int32_t Found(const riff::FoundChunk& chunk, int32_t parent) override {
    // Most chunks are leaves in a list: counted here, where the walk inlines it.
    if (!chunk.list && !chunk.subchunksAt && parent != riff::kNoParent && nodes_ < kMaxNodes) {
      ++nodes_;
      ++counts_[static_cast<size_t>(parent)];
      return riff::kNoParent;
    }
    return FoundOther(chunk, parent);
  }
  // A plain leaf in a list, as the walk's run of leaves hands it on.
  int32_t FoundLeaf(uint64_t offset, uint32_t id, uint32_t size, int32_t parent) {
    if (nodes_ < kMaxNodes) {
      ++nodes_;
      ++counts_[static_cast<size_t>(parent)];
      return riff::kNoParent;
    }
    return FoundOther(riff::LeafChunk(offset, id, size), parent);
  }
  void Fault(riff::Problem problem) override;
  int32_t Trailing(uint64_t offset, uint64_t length, riff::TrailingKind kind) override;
  void Stopped() override { stopped_ = true; }
  riff::WalkResult Walk(riff::ByteSource& source, uint64_t start, int64_t length,
                        const riff::WalkContext& context) override;

  const std::vector<uint32_t>& counts() const { return counts_; }
  // The chunks whose data held subchunks: their place among the nodes, and where in their
  // data the subchunks began.
  struct Holder {
    uint64_t node;
    uint32_t at;
  };
  const std::vector<Holder>& holders() const { return holders_; }
  const std::vector<riff::Problem>& problems() const { return problems_; }
  // The walk ended early: the dump ends in an "Error" node.
  bool stopped() const { return stopped_; }
  // The walk ended early or met an error; warnings alone leave a file whole.
  bool damaged() const { return stopped_ || riff::HasError(problems_); }
  // Puts the problems in the order of their offsets, once the walk is done.
  void SortProblems() { riff::SortProblems(problems_); }

 private:
  int32_t FoundOther(const riff::FoundChunk& chunk, int32_t parent);

  std::vector<uint32_t> counts_;
  std::vector<Holder> holders_;
  std::vector<riff::Problem> problems_;
  uint64_t nodes_ = 0;
  bool stopped_ = false;
};

// Thrown through the second walk when the output can no longer be written, so that the
// rest of the file is not walked for nothing.
struct OutputFailed final : std::exception {};
// Thrown through the second walk when writing a node runs out of memory (the walk takes
// std::bad_alloc for its own running out and would go on).
struct WritingOutOfMemory final : std::exception {};

// The second walk: writes every node of the `fileSize` bytes of `source`, which `counted`
// walked before with the same tables, as WriteNodes does.
void StreamNodes(OutBuffer& out, riff::ByteSource& source, uint64_t fileSize,
                 const SubchunkCounter& counted, const descriptions::DescriptionTables& tables,
                 const DumpOptions& options);

}  // namespace dump
