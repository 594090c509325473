#include "riff/chunk_tree.h"

#include <algorithm>
#include <new>

#include "riff/fourcc.h"
#include "riff/narrow.h"

namespace riff {

size_t ChunkTree::BlockBytes() {
  return kBlockSize * sizeof(StoredNode);
}

int32_t ChunkTree::Append(uint64_t offset, uint32_t id, uint32_t listType, uint32_t size,
                          int32_t parent) {
  return Append(offset, id, listType, size, parent, IsContainer(id));
}

int32_t ChunkTree::Append(uint64_t offset, uint32_t id, uint32_t listType, uint32_t size,
                          int32_t parent, bool list) {
  // Indices are int32_t; a store that would outgrow them has run out as surely.
  if (size_ >= static_cast<uint32_t>(INT32_MAX) - 1) throw std::bad_alloc();
  // Everything that may throw comes first, so that a failure leaves the store as it was.
  // The root list keeps room for one more, so that the "Error" node needs no memory.
  if (parent == kNoParent && roots_.size() + 2 > roots_.capacity())
    roots_.reserve(std::max<size_t>(16, roots_.capacity() * 2));
  if ((size_ & (kBlockSize - 1)) == 0 && (size_ >> kBlockShift) == blocks_.size()) {
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(MakeLargeArray<StoredNode>(kBlockSize));
  }
  uint32_t listSlot = 0;
  if (list) {
    lists_.push_back(ListInfo{listType, 0, 0, 0, false});
    listSlot = static_cast<uint32_t>(lists_.size());
  }
  const auto index = static_cast<int32_t>(size_++);
  At(static_cast<uint32_t>(index)) = {offset, id, size, parent, listSlot};
  if (parent == kNoParent) {
    roots_.push_back(index);
  } else if (parent == countedParent_) {
    // Most nodes follow a sibling: their list was found for it.
    ++countedList_->childCount;
  } else if (ListInfo* p = ListOf(parent)) {
    countedParent_ = parent;
    countedList_ = p;
    ++p->childCount;
  }
  return index;
}

int32_t ChunkTree::AppendHolder(uint64_t offset, uint32_t id, uint32_t size, int32_t parent,
                                uint32_t subchunksAt) {
  const int32_t index = Append(offset, id, 0, size, parent, true);
  ListInfo& l = lists_.back();
  l.subchunksAt = subchunksAt;
  l.holder = true;
  return index;
}

void ChunkTree::Close(int32_t container) {
  if (ListInfo* l = ListOf(container))
    l->descendants = size_ - static_cast<uint32_t>(container) - 1;
}

int32_t ChunkTree::AppendError() {
  if (errorIndex_ >= 0) return errorIndex_;
  errorIndex_ = static_cast<int32_t>(size_);
  roots_.push_back(errorIndex_);  // room was kept for it
  return errorIndex_;
}

int32_t ChunkTree::AppendTrailing(uint64_t offset, uint64_t length, bool allZero) {
  const uint32_t stored = ClampTo<uint32_t>(length);
  trailingIndex_ = Append(offset, 0, 0, stored, kNoParent, false);
  trailingLength_ = length;
  trailingZero_ = allZero;
  return trailingIndex_;
}

int32_t ChunkTree::AppendTrailer(uint64_t offset, uint64_t length) {
  const int32_t index = AppendTrailing(offset, length, false);
  trailer_ = true;
  return index;
}

ChunkTree::ListInfo* ChunkTree::ListOf(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= size_) return nullptr;
  const uint32_t slot = At(static_cast<uint32_t>(index)).listSlot;
  return slot ? &lists_[slot - 1] : nullptr;
}

const ChunkTree::ListInfo* ChunkTree::ListOf(int32_t index) const {
  return const_cast<ChunkTree*>(this)->ListOf(index);
}

bool ChunkTree::IsList(int32_t index) const {
  const ListInfo* l = ListOf(index);
  return l && !l->holder;
}

bool ChunkTree::HoldsSubchunks(int32_t index) const {
  const ListInfo* l = ListOf(index);
  return l && l->holder;
}

uint32_t ChunkTree::SubchunksAt(int32_t index) const {
  const ListInfo* l = ListOf(index);
  return l && l->holder ? l->subchunksAt : 0;
}

ChunkNode ChunkTree::node(int32_t index) const {
  if (IsError(index)) return ChunkNode{0, 0, 0, 0, kNoParent, 0, 0};
  const StoredNode& s = At(static_cast<uint32_t>(index));
  ChunkNode n{s.offset, s.id, 0, s.size, s.parent, 0, 0};
  if (s.listSlot) {
    const ListInfo& l = lists_[s.listSlot - 1];
    n.listType = l.listType;
    n.descendants = l.descendants;
    n.childCount = l.childCount;
  }
  return n;
}

uint64_t ChunkTree::DataSize(int32_t index) const {
  if (IsTrailing(index)) return trailingLength_;
  if (auto it = wideSizes_.find(index); it != wideSizes_.end()) return it->second;
  return node(index).size;
}

std::optional<uint64_t> ChunkTree::DataInFile(int32_t index) const {
  if (IsError(index)) return std::nullopt;
  const ChunkNode n = node(index);
  const uint64_t dataStart = n.offset + (IsTrailing(index) ? 0 : kHeaderSize);
  const uint64_t size = DataSize(index);
  if (fileSize_ >= dataStart && fileSize_ - dataStart >= size) return std::nullopt;
  return fileSize_ > dataStart ? fileSize_ - dataStart : 0;
}

namespace {
// Parents with at most this many children are searched by stepping over siblings.
constexpr uint32_t kStepLimit = 32;
// Larger ones keep the index of every kSampleStep-th child and step from the nearest:
// a tenth of a second and 40 MB less for a list of ten million.
constexpr uint32_t kSampleStep = 16;
}  // namespace

const std::vector<int32_t>& ChunkTree::IndexOf(int32_t parent) const {
  auto [it, added] = childIndex_.try_emplace(parent);
  if (added) {
    const uint32_t count = ChildCount(parent);
    it->second.reserve(count / kSampleStep + 1);
    int32_t child = parent + 1;
    for (uint32_t r = 0; r < count; ++r) {
      if (r % kSampleStep == 0) it->second.push_back(child);
      child += static_cast<int32_t>(node(child).descendants) + 1;
    }
  }
  return it->second;
}

uint32_t ChunkTree::ChildCount(int32_t parent) const {
  if (parent == kNoParent) return static_cast<uint32_t>(roots_.size());
  const ListInfo* l = ListOf(parent);
  return l ? l->childCount : 0;
}

bool ChunkTree::OnlyLeavesUnder(int32_t parent) const {
  const ListInfo* l = ListOf(parent);
  return l && l->descendants == l->childCount;
}

int32_t ChunkTree::Child(int32_t parent, uint32_t row) const {
  if (parent == kNoParent) return roots_[row];
  if (OnlyLeavesUnder(parent)) return parent + 1 + static_cast<int32_t>(row);
  int32_t child = parent + 1;
  uint32_t steps = row;
  if (ChildCount(parent) > kStepLimit) {
    child = IndexOf(parent)[row / kSampleStep];
    steps = row % kSampleStep;
  }
  for (uint32_t r = 0; r < steps; ++r) child += static_cast<int32_t>(node(child).descendants) + 1;
  return child;
}

uint32_t ChunkTree::Row(int32_t index) const {
  const int32_t parent = node(index).parent;
  if (parent == kNoParent)
    return static_cast<uint32_t>(std::lower_bound(roots_.begin(), roots_.end(), index) -
                                 roots_.begin());
  if (OnlyLeavesUnder(parent)) return static_cast<uint32_t>(index - parent - 1);
  int32_t child = parent + 1;
  uint32_t row = 0;
  if (ChildCount(parent) > kStepLimit) {
    // Children are kept in file order, which is index order: the last sample at or
    // before the node is found by a binary search.
    const std::vector<int32_t>& samples = IndexOf(parent);
    const auto after = std::upper_bound(samples.begin(), samples.end(), index);
    const auto sample = static_cast<uint32_t>(after - samples.begin()) - 1;
    child = samples[sample];
    row = sample * kSampleStep;
  }
  for (; child < index; child += static_cast<int32_t>(node(child).descendants) + 1) ++row;
  return row;
}

Severity SeverityOf(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kPadMissing:
    case ProblemKind::kTrailingData:
    case ProblemKind::kTrailingZeros:
    case ProblemKind::kTrailer:
      return Severity::kWarning;
    default:
      return Severity::kError;
  }
}

const char* KindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kTruncated:
      return "truncated";
    case ProblemKind::kHeaderCut:
      return "header-cut";
    case ProblemKind::kOverrun:
      return "overrun";
    case ProblemKind::kTooSmall:
      return "too-small";
    case ProblemKind::kNoDs64:
      return "no-ds64";
    case ProblemKind::kOutOfMemory:
      return "out-of-memory";
    case ProblemKind::kPadMissing:
      return "pad-missing";
    case ProblemKind::kTrailingData:
      return "trailing-data";
    case ProblemKind::kTrailingZeros:
      return "trailing-zeros";
    case ProblemKind::kTrailer:
      return "trailer";
  }
  return "overrun";
}

const char* SeverityName(Severity severity) {
  return severity == Severity::kWarning ? "warning" : "error";
}

void SortProblems(std::vector<Problem>& problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
}

bool HasError(const std::vector<Problem>& problems) {
  return std::any_of(problems.begin(), problems.end(),
                     [](const Problem& p) { return p.severity() == Severity::kError; });
}

std::string ChunkText(uint32_t id, bool list, uint32_t listType) {
  if (!list) return FourCCText(id);
  // Built as NUL-terminated text: a zero byte in the list type ends the whole text.
  std::string text = FourCCText(id) + "(";
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((listType >> (8 * i)) & 0xFF);
    if (c == '\0') return text;
    text.push_back(c);
  }
  return text + ")";
}

std::string ChunkTree::Text(int32_t index) const {
  if (IsError(index)) return kErrorText;
  if (IsTrailer(index)) return kTrailerText;
  if (IsTrailing(index)) return trailingZero_ ? kTrailingZerosText : kTrailingText;
  const ChunkNode n = node(index);
  return ChunkText(n.id, IsList(index), n.listType);
}

}  // namespace riff
