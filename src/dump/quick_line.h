// The line (or JSON object) of the most common node, written fast: a leaf with a plain id,
// no fields and its whole data in the file, in a list no deeper than the indentation
// goes. It reads as WriteNode writes it. The fixed head and tail are made once for a kind
// of chunk under a parent; the offsets are moved forward by their digits.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dump/decimal.h"
#include "dump/out_buffer.h"
#include "riff/fourcc.h"
#include "riff/walk.h"

namespace dump {

class QuickLines final {
 public:
  // The longest title (escaped) a quick line takes: the rest of it is bounded.
  static constexpr size_t kMaxTitle = 256;

  explicit QuickLines(bool json) : json_(json) {}

  // The line of the chunk of `id` and `size` whose header is at `offset`, of the kind
  // `kind` (whose escaped title is `title`), at `depth` under the list of index `parent`
  // whose header is at `parentOffset`.
  void Write(OutBuffer& out, const void* kind, std::string_view title, uint64_t offset,
             uint32_t id, uint32_t size, size_t depth, int32_t parent, uint64_t parentOffset,
             bool afterRiff) {
    if (kind != headKind_ || parent != headParent_) {
      headKind_ = kind;
      headParent_ = parent;
      MakeHead(title, id, depth, parent);
    }
    if (parent != listOffsetParent_) {
      listOffset_.Forget();
      listOffsetParent_ = parent;
    }
    if (json_) {
      WriteAs<true>(out, offset, size, parentOffset, afterRiff);
    } else {
      WriteAs<false>(out, offset, size, parentOffset, afterRiff);
    }
  }

  // A list was opened or closed: the next list offset starts afresh.
  void ListsChanged() { listOffset_.Forget(); }

 private:
  static constexpr size_t kRoom = 1000;  // within OutBuffer::kMinCapacity
  // Fixed pieces are copied in blocks of this many bytes: a JSON head is about 75 bytes,
  // a text one about 30 at the usual depths; longer ones take a second, exact copy.
  static constexpr size_t kFixedCopy = 128;

  template <size_t N>
  static char* Put(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
  }

  // Copies of a fixed size: the strings keep room for them.
  template <size_t kBlock>
  static char* PutFixed(char* p, const std::string& text) {
    static_assert(kBlock <= kFixedCopy);
    std::memcpy(p, text.data(), kBlock);
    if (text.size() > kBlock) std::memcpy(p, text.data(), text.size());
    return p + text.size();
  }

  template <bool kJson>
  void WriteAs(OutBuffer& out, uint64_t offset, uint32_t size, uint64_t parentOffset,
               bool afterRiff) {
    fileOffset_.To(offset);
    listOffset_.To(offset - parentOffset - riff::kListHeaderSize);
    if (!sizeKnown_ || size != size_.value()) {
      size_.Set(size);
      sizeKnown_ = true;
    }
    char* p = out.Reserve(kRoom);
    constexpr size_t kBlock = kJson ? kFixedCopy : kFixedCopy / 2;
    p = fileOffset_.CopyTo(PutFixed<kBlock>(p, head_));
    if constexpr (kJson) {
      p = Put(p, ",\"listOffset\":");
      p = listOffset_.CopyTo(p);
      p = Put(p, ",\"size\":");
      p = size_.CopyTo(p);
      p = Put(p, ",\"subchunks\":null,\"sizeField\":");
      p = size_.CopyTo(p);
      p = Put(p, ",\"dataOffset\":");
      dataOffset_.To(offset + riff::kHeaderSize);
      p = dataOffset_.CopyTo(p);
      p = PutFixed<kBlock>(p, tail_);
      if (afterRiff) p = Put(p, ",\"afterRiff\":true");
      *p++ = '}';
    } else {
      p = Put(p, "  List Offset: ");
      p = listOffset_.CopyTo(p);
      p = Put(p, "  Chunk Size: ");
      p = size_.CopyTo(p);
      p = PutFixed<kBlock>(p, tail_);
    }
    out.Commit(p);
  }

  void MakeHead(std::string_view title, uint32_t id, size_t depth, int32_t parent) {
    const char code[4] = {static_cast<char>(id), static_cast<char>(id >> 8),
                          static_cast<char>(id >> 16), static_cast<char>(id >> 24)};
    const std::string_view text(code, 4);
    if (json_) {
      head_ = ",{\"depth\":" + std::to_string(depth) + ",\"parent\":" + std::to_string(parent) +
              ",\"text\":\"";
      head_.append(text);
      head_ += "\",\"id\":\"";
      head_.append(text);
      head_ += "\",\"listType\":null,\"offset\":";
      tail_ = ",\"title\":\"";
      tail_.append(title);
      tail_ += "\",\"fields\":[]";
    } else {
      head_.assign(depth * 2, ' ');
      head_.append(text);
      head_ += "  File Offset: ";
      tail_ = "  Subchunks: n/a";
      if (!title.empty()) {
        tail_ += "  (";
        tail_.append(title);
        tail_ += ")";
      }
      tail_ += "\n";
    }
    head_.reserve(kFixedCopy);
    tail_.reserve(kFixedCopy);
  }

  bool json_;
  const void* headKind_ = nullptr;
  int32_t headParent_ = riff::kNoParent;
  std::string head_, tail_;
  Decimal fileOffset_, dataOffset_, listOffset_, size_;
  int32_t listOffsetParent_ = riff::kNoParent;
  bool sizeKnown_ = false;
};

}  // namespace dump
