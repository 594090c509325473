#include "dump/stream_dump.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "dump/escape.h"
#include "dump/quick_line.h"
#include "inspector/chunk_references.h"
#include "inspector/chunk_summary.h"
#include "inspector/display_text.h"
#include "inspector/field_rows.h"
#include "inspector/id3v1_rows.h"
#include "inspector/sibling_index.h"
#include "riff/block_reader.h"
#include "riff/block_stack.h"
#include "riff/fourcc.h"
#include "riff/narrow.h"
#include "riff/walk_chunks.h"

namespace dump {
namespace {

// Of the data bytes from `dataStart`, how many the file holds when fewer than `size`.
std::optional<uint64_t> InFile(uint64_t fileSize, uint64_t dataStart, uint64_t size) {
  if (fileSize >= dataStart && fileSize - dataStart >= size) return std::nullopt;
  return fileSize > dataStart ? fileSize - dataStart : 0;
}

// The chunk ids that layouts choose by: only their places need keeping.
void CollectSelectors(const descriptions::LayoutBody& body, std::unordered_set<uint32_t>& ids) {
  for (const descriptions::LayoutNode& node : body) {
    if (node.kind == descriptions::LayoutNode::Kind::kSwitch && node.otherChunk)
      ids.insert(node.selectorChunk);
    CollectSelectors(node.body, ids);
    for (const descriptions::SwitchCase& c : node.cases) CollectSelectors(c.body, ids);
  }
}

// What a node shows that its header and the tables decide, with its title escaped for
// the output: made once for each kind of chunk met.
struct Kind {
  inspector::ChunkKind kind;
  std::string title;
  // A chunk without fields, its id written as it stands and a title that fits a line:
  // its line is written from fixed pieces and numbers.
  bool quick = false;
};

struct KindKey {
  uint32_t code;  // a list's type, or a chunk's id
  uint32_t parentType;
  uint8_t tag;  // a list, or a chunk with or without a parent list
  bool operator==(const KindKey&) const = default;
};

struct KindKeyHash {
  size_t operator()(const KindKey& k) const {
    return std::hash<uint64_t>()((static_cast<uint64_t>(k.code) << 32 | k.parentType) * 31 + k.tag);
  }
};

// A chunk of an id that layouts choose by, last seen among the subchunks of a list.
struct Seen {
  uint32_t row;
  uint64_t dataOffset;
  uint32_t size;
};
using SeenById = std::unordered_map<uint32_t, Seen>;

struct Level {
  uint64_t offset;
  int32_t index;  // of the list's node
  uint32_t loweredType;
  bool holds = false;  // a chunk whose data holds subchunks, not a list
};

// What a level keeps for the layouts that choose by an earlier chunk: how many subchunks
// have been found, and where those of the ids chosen by were last.
struct SiblingsSeen {
  uint32_t rows = 0;
  std::unique_ptr<SeenById> seen;
};

class StreamWriter final : public riff::ChunkSink {
 public:
  StreamWriter(OutBuffer& out, riff::ByteSource& source, uint64_t fileSize,
               const SubchunkCounter& counted, const descriptions::DescriptionTables& tables,
               const DumpOptions& options)
      : out_(out),
        buffered_(source),
        fileSize_(fileSize),
        counts_(counted.counts()),
        tables_(tables),
        options_(options),
        escape_(options.json ? Escape::kJson : Escape::kTerminal),
        separator_(options.json ? std::string(".") : options.decimalSeparator),
        references_(buffered_, tables),
        quick_(options.json) {
    for (uint32_t i = 0; i < tables.numChunkDefs; ++i)
      if (tables.layouts[i]) CollectSelectors(tables.layouts[i]->body, selectors_);
    if (!selectors_.empty()) seen_.emplace_back();
    node_.source = &buffered_;
  }

  // Nodes found so far.
  uint64_t found() const { return next_; }

  riff::WalkResult Walk(riff::ByteSource& source, uint64_t start, int64_t length,
                        const riff::WalkContext& context) override {
    return riff::WalkChunksFor(source, start, length, *this, context);
  }

  // A plain leaf in a list, from the walk's run of leaves (which knows the same file
  // size): most chunks of a large file.
  int32_t FoundLeaf(uint64_t offset, uint32_t id, uint32_t size, int32_t parent) {
    if (quickLeaf_ && id == quickId_ && next_ < kMaxNodes) {
      const Level& level = levels_.back();
      if (!quick_.WriteNext(out_, last_, level.index, offset, size, afterRiff_)) {
        QuickLine(*last_, offset, id, size, level);
      } else if (out_.failed()) {
        throw OutputFailed();
      }
      return static_cast<int32_t>(next_++);
    }
    return Found(riff::LeafChunk(offset, id, size), parent);
  }

  int32_t Found(const riff::FoundChunk& chunk, int32_t /*parent*/) override {
    // The first walk ran out here (or the tree would): so does this one.
    if (next_ >= kMaxNodes) throw std::bad_alloc();
    // Most chunks: a leaf in a list, whole in the file, of the kind met just before. They
    // take the short road, kept small; the rest go the long one.
    const uint64_t dataStart = chunk.offset + riff::kHeaderSize;
    if (!chunk.list && !chunk.subchunksAt && !chunk.wide && quickDepth_ && fileSize_ >= dataStart &&
        fileSize_ - dataStart >= chunk.dataSize) {
      Level& level = levels_.back();
      if (last_ && last_->quick && lastKey_ == KindKey{chunk.id, level.loweredType, 1}) {
        QuickLine(*last_, chunk.offset, chunk.id, chunk.size, level);
        // A leaf opens no level: with no layout choosing by other chunks, nothing is kept.
        if (selectors_.empty()) return static_cast<int32_t>(next_++);
        return Passed(chunk, level);
      }
    }
    return FoundOther(chunk);
  }

 private:
  // Every chunk that the short road does not take, and the first of each kind.
  [[gnu::noinline]] int32_t FoundOther(const riff::FoundChunk& chunk) {
    if (next_ == 0 && chunk.wide) firstWideSize_ = chunk.dataSize;
    uint32_t count = 0;
    const bool opens = chunk.list || chunk.subchunksAt;
    if (opens) {
      if (nextList_ >= counts_.size()) throw std::bad_alloc();
      count = counts_[nextList_++];
    }
    const bool top = levels_.empty();
    Level* level = top ? &root_ : &levels_.back();
    const uint64_t dataStart = chunk.offset + riff::kHeaderSize;
    const bool whole = fileSize_ >= dataStart && fileSize_ - dataStart >= chunk.dataSize;
    if (!opens && !top && !level->holds && !chunk.wide && whole && !options_.jsonNodes &&
        levels_.size() <= static_cast<size_t>(kMaxIndentDepth)) {
      const KindKey key{chunk.id, level->loweredType, 1};
      const Kind& kind = KindOf(key, LeafHeader(chunk), false, level->loweredType);
      if (kind.quick) {
        QuickLine(kind, chunk.offset, chunk.id, chunk.size, *level);
        return Passed(chunk, *level);
      }
    }

    node_.index = static_cast<int32_t>(next_);
    node_.depth = static_cast<int32_t>(levels_.size());
    node_.parent = top ? riff::kNoParent : level->index;
    node_.kind = NodeKind::kChunk;
    node_.afterRiff = afterRiff_;
    node_.header = LeafHeader(chunk);
    node_.header.list = chunk.list;
    if (chunk.list) node_.header.listType = chunk.listType;
    inspector::NodeInfo info;
    info.offset = chunk.offset;
    if (!top) {
      info.parentOffset = level->offset;
      info.parentHolds = level->holds;
    }
    info.childCount = count;
    info.holds = chunk.subchunksAt.has_value();
    inspector::NodeExtent extent;
    if (chunk.wide) extent.dataSize = chunk.dataSize;
    extent.inFile = InFile(fileSize_, dataStart, chunk.dataSize);
    const std::optional<uint32_t> parentType =
        top ? std::nullopt : std::optional(level->loweredType);
    KindKey key;
    if (chunk.list) {
      key = KindKey{chunk.listType, 0, 2};
    } else {
      key = KindKey{chunk.id, level->loweredType, static_cast<uint8_t>(top ? 0 : 1)};
    }
    Write(KindOf(key, node_.header, false, parentType), info, extent, level);
    return Passed(chunk, *level);
  }

  // Keeps what later chunks need of one passed: its place for the layouts that choose by
  // it, and its own list open.
  int32_t Passed(const riff::FoundChunk& chunk, const Level& /*level*/) {
    if (!selectors_.empty()) {
      SiblingsSeen& siblings = seen_.back();
      if (selectors_.count(chunk.id) != 0) {
        if (!siblings.seen) siblings.seen = std::make_unique<SeenById>();
        (*siblings.seen)[chunk.id] =
            Seen{siblings.rows, chunk.offset + riff::kHeaderSize, chunk.size};
      }
      ++siblings.rows;
    }
    const auto index = static_cast<int32_t>(next_++);
    if (chunk.list || chunk.subchunksAt) {
      // A chunk holding subchunks is their level as a list is, with no list type.
      levels_.push_back(Level{chunk.offset, index,
                              chunk.list ? riff::LowerListType(chunk.listType) : 0, !chunk.list});
      if (!selectors_.empty()) seen_.emplace_back();
      LevelsChanged();
    }
    return index;
  }

  // Whether a chunk found now may take the short road as far as its depth goes.
  void LevelsChanged() {
    quickDepth_ = !levels_.empty() && !levels_.back().holds && !options_.jsonNodes &&
                  levels_.size() <= static_cast<size_t>(kMaxIndentDepth);
    quick_.ListsChanged();
    UpdateQuickLeaf();
  }

  // Whether a plain leaf of the kind met last takes the short road at once: the kind
  // writes a quick line, is a chunk under the open list, and no layout chooses by it.
  void UpdateQuickLeaf() {
    quickLeaf_ = quickDepth_ && selectors_.empty() && last_ && last_->quick && lastKey_.tag == 1 &&
                 lastKey_.parentType == levels_.back().loweredType;
    quickId_ = lastKey_.code;
  }

 public:
  void Closed(int32_t list) override {
    if (!levels_.empty() && levels_.back().index == list) {
      levels_.pop_back();
      if (!selectors_.empty()) seen_.pop_back();
    }
    LevelsChanged();
  }

  void Fault(riff::Problem) override {}  // the first walk has them

  void AfterRiff() override { afterRiff_ = true; }

  int32_t Trailing(uint64_t offset, uint64_t length, riff::TrailingKind trailing) override {
    if (next_ >= kMaxNodes) throw std::bad_alloc();
    node_.index = static_cast<int32_t>(next_);
    node_.depth = 0;
    node_.parent = riff::kNoParent;
    node_.kind = NodeKind::kTrailing;
    node_.zeros = trailing == riff::TrailingKind::kZeros;
    node_.trailer = trailing == riff::TrailingKind::kId3v1;
    node_.afterRiff = afterRiff_;
    node_.header = inspector::HeaderFields{};
    node_.header.size = riff::ClampTo<uint32_t>(length);
    inspector::NodeInfo info;
    info.offset = offset;
    inspector::NodeExtent extent;
    extent.dataSize = length;
    extent.inFile = InFile(fileSize_, offset, length);
    extent.trailing = true;
    extent.trailer = node_.trailer;
    const uint8_t tag = node_.trailer ? 4 : 3;
    Write(KindOf(KindKey{0, 0, tag}, node_.header, true, std::nullopt, node_.trailer), info, extent,
          nullptr);
    if (!selectors_.empty()) ++seen_.front().rows;
    node_.trailer = false;
    return static_cast<int32_t>(next_++);
  }

  void Stopped() override {
    node_.index = static_cast<int32_t>(next_);
    node_.depth = 0;
    node_.parent = riff::kNoParent;
    node_.kind = NodeKind::kError;
    node_.afterRiff = false;
    // The "Error" node shows the header at the start of the file.
    node_.header = inspector::ReadHeader(buffered_, 0);
    const inspector::ChunkKind kind =
        inspector::Classify(node_.header, tables_, false, false, std::nullopt);
    // It shows the first chunk, by the 64-bit size that stands for its size field.
    inspector::NodeExtent extent;
    extent.dataSize = firstWideSize_;
    Write(Kind{kind, Title(kind)}, inspector::NodeInfo{}, extent, nullptr);
    ++next_;
  }

 private:
  // A chunk's line (or JSON object) as WriteNode writes it, for a chunk of a quick kind
  // that is no list, stands in a list and has its whole data in the file. The fixed
  // head is made once for a kind at a depth under a parent; offsets grow by their digits.
  void QuickLine(const Kind& kind, uint64_t offset, uint32_t id, uint32_t size,
                 const Level& level) {
    quick_.Write(out_, &kind, kind.title, offset, id, size, levels_.size(), level.index,
                 level.offset, afterRiff_);
    if (out_.failed()) throw OutputFailed();
  }

  std::string Title(const inspector::ChunkKind& kind) const {
    if (!kind.titleBytes)
      return kind.view == inspector::ViewKind::kListSummary ? inspector::kUnknownList : "";
    inspector::ChunkFacts facts;
    facts.view = kind.view;
    facts.titleBytes = kind.titleBytes;
    return Escaped(inspector::TitleText(facts), escape_);
  }

  static inspector::HeaderFields LeafHeader(const riff::FoundChunk& chunk) {
    inspector::HeaderFields header;
    header.id = chunk.id;
    header.size = chunk.size;
    return header;
  }

  // The kind of the chunk with this header under a list of `parentType`, found by `key`:
  // its list type for a list, else its id and the parent's type.
  const Kind& KindOf(const KindKey& key, const inspector::HeaderFields& header, bool trailing,
                     std::optional<uint32_t> parentType, bool trailer = false) {
    // Chunks of one kind mostly follow each other.
    if (last_ && key == lastKey_) return *last_;
    auto [it, added] = kinds_.try_emplace(key);
    if (added) {
      it->second.kind = inspector::Classify(header, tables_, false, trailing, parentType, trailer);
      it->second.title = Title(it->second.kind);
      it->second.quick = !trailing && !header.list &&
                         it->second.kind.view != inspector::ViewKind::kFieldList &&
                         it->second.title.size() <= QuickLines::kMaxTitle;
    }
    lastKey_ = key;
    last_ = &it->second;
    UpdateQuickLeaf();
    return it->second;
  }

  void Write(const Kind& kind, const inspector::NodeInfo& info, const inspector::NodeExtent& extent,
             const Level* level) {
    try {
      const inspector::ChunkFacts facts = inspector::Examine(node_.header, info, kind.kind, extent);
      node_.facts = &facts;
      node_.title = &kind.title;
      std::unique_ptr<inspector::FieldRows> rows;
      if (facts.trailer) {
        rows = inspector::MakeId3v1Rows(buffered_, facts.dataOffset);
      } else if (facts.view == inspector::ViewKind::kFieldList) {
        inspector::SiblingFinder siblings;
        if (level) {
          const SiblingsSeen* seen = selectors_.empty() ? nullptr : &seen_.back();
          const uint32_t row = seen ? seen->rows : 0;
          siblings = [seen, row](uint32_t id) -> std::optional<inspector::ChunkPlace> {
            if (!seen || !seen->seen) return std::nullopt;
            const auto it = seen->seen->find(id);
            if (it == seen->seen->end() || row - it->second.row > inspector::kMaxSiblingsBack)
              return std::nullopt;
            return inspector::ChunkPlace{it->second.dataOffset, it->second.size};
          };
        }
        rows = inspector::MakeFieldRows(buffered_, facts.chunkPos + riff::kHeaderSize, tables_,
                                        *facts.description, facts.chunkSize, separator_,
                                        std::move(siblings), &references_);
      }
      node_.rows = rows.get();
      WriteNode(out_, node_, options_);
      node_.rows = nullptr;
      node_.facts = nullptr;
    } catch (const std::bad_alloc&) {
      throw WritingOutOfMemory();
    }
    if (out_.failed()) throw OutputFailed();
  }

  OutBuffer& out_;
  riff::BufferedSource buffered_;
  uint64_t fileSize_;
  const std::vector<uint32_t>& counts_;
  const descriptions::DescriptionTables& tables_;
  const DumpOptions& options_;
  Escape escape_;
  std::string separator_;
  inspector::ChunkReferences references_;
  std::unordered_set<uint32_t> selectors_;

  DumpNode node_;
  uint64_t next_ = 0;    // the index of the next node
  size_t nextList_ = 0;  // the next list's place in counts_
  bool afterRiff_ = false;
  Level root_{0, riff::kNoParent, 0};
  riff::BlockStack<Level> levels_;  // the open lists, innermost last
  // Only when layouts choose by other chunks: the root level's, then one per open list.
  std::vector<SiblingsSeen> seen_;

  QuickLines quick_;
  bool quickDepth_ = false;
  bool quickLeaf_ = false;  // see UpdateQuickLeaf
  uint32_t quickId_ = 0;

  std::unordered_map<KindKey, Kind, KindKeyHash> kinds_;
  KindKey lastKey_{};
  const Kind* last_ = nullptr;
  std::optional<uint64_t> firstWideSize_;  // of the first chunk, an RF64 or BW64 one
};

}  // namespace

int32_t SubchunkCounter::FoundOther(const riff::FoundChunk& chunk, int32_t parent) {
  if (nodes_ >= kMaxNodes) throw std::bad_alloc();
  int32_t handle = riff::kNoParent;
  if (chunk.subchunksAt) holders_.push_back(Holder{nodes_, *chunk.subchunksAt});
  if (chunk.list || chunk.subchunksAt) {
    counts_.push_back(0);
    handle = static_cast<int32_t>(counts_.size() - 1);
  }
  ++nodes_;
  if (parent != riff::kNoParent) ++counts_[static_cast<size_t>(parent)];
  return handle;
}

riff::WalkResult SubchunkCounter::Walk(riff::ByteSource& source, uint64_t start, int64_t length,
                                       const riff::WalkContext& context) {
  return riff::WalkChunksFor(source, start, length, *this, context);
}

int32_t SubchunkCounter::Trailing(uint64_t, uint64_t, riff::TrailingKind) {
  if (nodes_ >= kMaxNodes) throw std::bad_alloc();
  ++nodes_;
  return riff::kNoParent;
}

void SubchunkCounter::Fault(riff::Problem problem) {
  try {
    problems_.push_back(std::move(problem));
  } catch (const std::bad_alloc&) {
    // The dump shows what it holds; the sentence is what is lost.
  }
}

void StreamNodes(OutBuffer& out, riff::ByteSource& source, uint64_t fileSize,
                 const SubchunkCounter& counted, const descriptions::DescriptionTables& tables,
                 const DumpOptions& options) {
  StreamWriter writer(out, source, fileSize, counted, tables, options);
  // The first walk's answers, in its order: descriptions loaded later in that walk could
  // answer otherwise for a chunk met before them.
  const std::vector<SubchunkCounter::Holder>& holders = counted.holders();
  size_t nextHolder = 0;
  const riff::SubchunksRule sameHolders = [&](uint32_t,
                                              std::optional<uint32_t>) -> std::optional<uint32_t> {
    if (nextHolder < holders.size() && holders[nextHolder].node == writer.found())
      return holders[nextHolder++].at;
    return std::nullopt;
  };
  // Most files have no such chunk: the walk then asks nothing at every chunk.
  riff::WalkFile(source, fileSize, writer, {},
                 holders.empty() ? riff::SubchunksRule() : sameHolders);
}

}  // namespace dump
