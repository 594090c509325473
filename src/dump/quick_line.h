// The line (or JSON object) of the most common node, written fast: a leaf with
// no fields and its whole data in the file, in a list no deeper than the indentation
// goes. It reads as WriteNode writes it. The fixed head and tail are made once for a kind
// of chunk under a parent; the offsets are moved forward by their digits.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "dump/decimal.h"
#include "dump/node_format.h"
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
  void Write(OutBuffer& out, const void* kind, std::string_view title, uint64_t offset, uint32_t id,
             uint32_t size, size_t depth, int32_t parent, uint64_t parentOffset, bool afterRiff) {
    if (kind != headKind_ || parent != headParent_) {
      headKind_ = kind;
      headParent_ = parent;
      MakeHead(title, id, depth, parent);
    }
    if (parent != listOffsetParent_) {
      ListsChanged();
      listOffsetParent_ = parent;
    }
    if (json_) {
      WriteAs<true>(out, offset, size, parentOffset, afterRiff);
    } else {
      WriteAs<false>(out, offset, size, parentOffset, afterRiff);
    }
  }

  // In a run of chunks of one kind and size, a line is the one before with its offsets
  // moved on by the same step, mostly in their last four digits only: those are added to
  // in place and the line written again, true. False, when this is not such a line, and
  // Write makes it anew.
  [[gnu::always_inline]] bool WriteNext(OutBuffer& out, const void* kind, int32_t parent,
                                        uint64_t offset, uint32_t size, bool afterRiff) {
    if (!Decimal::kStepsDigits || !lineValid_ || kind != headKind_ || parent != headParent_ ||
        offset - lineOffset_ != step_ || size != size_.value() || afterRiff != lineAfterRiff_)
      return false;
    // One of them may have moved on when another cannot: Write then takes each to `offset`.
    if (!fileOffset_.AddToLow(step_, stepDigits_) || !listOffset_.AddToLow(step_, stepDigits_) ||
        (json_ && !dataOffset_.AddToLow(step_, stepDigits_)))
      return false;
    lineOffset_ = offset;
    // The new digits go into the copy, not into line_ before it is copied: a wide read of
    // bytes just written narrowly waits for the write to finish, at every line.
    char* p = json_ ? Emit<true>(out) : Emit<false>(out);
    Patch(p + fileSlot_, fileOffset_);
    Patch(p + listSlot_, listOffset_);
    if (json_) Patch(p + dataSlot_, dataOffset_);
    return true;
  }

  // A list was opened or closed: the next list offset starts afresh.
  void ListsChanged() {
    listOffset_.Forget();
    lineValid_ = false;
  }

 private:
  static constexpr size_t kRoom = 1000;        // within OutBuffer::kMinCapacity
  static constexpr uint32_t kMaxStep = 10000;  // steps that AddToLow takes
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
  [[gnu::noinline]] void WriteAs(OutBuffer& out, uint64_t offset, uint32_t size,
                                 uint64_t parentOffset, bool afterRiff) {
    fileOffset_.To(offset);
    listOffset_.To(offset - parentOffset - riff::kListHeaderSize);
    if constexpr (kJson) dataOffset_.To(offset + riff::kHeaderSize);
    if (!sizeKnown_ || size != size_.value()) {
      size_.Set(size);
      sizeKnown_ = true;
    }
    MakeLine<kJson>(afterRiff);
    const uint64_t step = offset - lineOffset_;
    step_ = step < kMaxStep ? static_cast<uint32_t>(step) : 0;
    stepDigits_ = Decimal::StepDigits(step_);
    lineOffset_ = offset;
    Emit<kJson>(out);
  }

  // Writes line_: a JSON object is about 170 to 210 bytes, a line of text about 80.
  // Returns where it was written, for the last digits of its offsets to be put in: line_
  // keeps the ones of the line it was made for.
  template <bool kJson>
  [[gnu::always_inline]] char* Emit(OutBuffer& out) {
    constexpr size_t kPieces = kJson ? 12 : 8;
    constexpr size_t kMorePieces = 4;
    char* p = out.Reserve(kRoom);
    CopyPieces(p, line_, std::make_index_sequence<kPieces>());
    if (lineLength_ > kPieces * kPiece) {
      if (kJson && lineLength_ <= (kPieces + kMorePieces) * kPiece) {
        CopyPieces(p + kPieces * kPiece, line_ + kPieces * kPiece,
                   std::make_index_sequence<kMorePieces>());
      } else {
        std::memcpy(p, line_, lineLength_);
      }
    }
    out.Commit(p + lineLength_);
    return p;
  }

  // Copies of a few pieces of a fixed size, each one wide move: a copy of their whole
  // size is made by a string instruction, slow to start for so few bytes.
  static constexpr size_t kPiece = 16;
  template <size_t... kIndex>
  [[gnu::always_inline]] static void CopyPieces(char* to, const char* from,
                                                std::index_sequence<kIndex...>) {
    (std::memcpy(to + kIndex * kPiece, from + kIndex * kPiece, kPiece), ...);
  }

  static void Patch(char* at, const Decimal& number) {
    const uint32_t text = number.lowText();
    std::memcpy(at, &text, 4);
  }

  // Writes the whole line into line_, and where the last four digits of each offset lie
  // in it when each has four or more.
  template <bool kJson>
  void MakeLine(bool afterRiff) {
    char* const start = line_;
    char* p = start;
    constexpr size_t kBlock = kJson ? kFixedCopy : kFixedCopy / 2;
    p = fileOffset_.CopyTo(PutFixed<kBlock>(p, head_));
    fileSlot_ = static_cast<size_t>(p - start) - 4;
    if constexpr (kJson) {
      p = Put(p, ",\"listOffset\":");
      p = listOffset_.CopyTo(p);
      listSlot_ = static_cast<size_t>(p - start) - 4;
      p = Put(p, ",\"size\":");
      p = size_.CopyTo(p);
      p = Put(p, ",\"subchunks\":null,\"sizeField\":");
      p = size_.CopyTo(p);
      p = Put(p, ",\"dataOffset\":");
      p = dataOffset_.CopyTo(p);
      dataSlot_ = static_cast<size_t>(p - start) - 4;
      p = PutFixed<kBlock>(p, tail_);
      if (afterRiff) p = Put(p, ",\"afterRiff\":true");
      *p++ = '}';
    } else {
      p = Put(p, "  List Offset: ");
      p = listOffset_.CopyTo(p);
      listSlot_ = static_cast<size_t>(p - start) - 4;
      p = Put(p, "  Chunk Size: ");
      p = size_.CopyTo(p);
      p = PutFixed<kBlock>(p, tail_);
    }
    lineLength_ = static_cast<size_t>(p - start);
    lineAfterRiff_ = afterRiff;
    lineValid_ =
        fileOffset_.lowFull() && listOffset_.lowFull() && (!kJson || dataOffset_.lowFull());
  }

  void MakeHead(std::string_view title, uint32_t id, size_t depth, int32_t parent) {
    // An id of plain bytes reads the same in every form; any other is escaped as the
    // node's text and as its "id" each are.
    std::string text, code;
    if (PlainCode(id)) {
      const char bytes[4] = {static_cast<char>(id), static_cast<char>(id >> 8),
                             static_cast<char>(id >> 16), static_cast<char>(id >> 24)};
      text.assign(bytes, 4);
      code = text;
    } else {
      text = LeafText(id, json_ ? Escape::kJson : Escape::kTerminal);
      if (json_) code = JsonCodeText(id);
    }
    if (json_) {
      head_ = ",{\"depth\":" + std::to_string(depth) + ",\"parent\":" + std::to_string(parent) +
              ",\"text\":\"";
      head_.append(text);
      head_ += "\",\"id\":\"";
      head_.append(code);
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
    lineValid_ = false;
  }

  bool json_;
  const void* headKind_ = nullptr;
  int32_t headParent_ = riff::kNoParent;
  std::string head_, tail_;
  Decimal fileOffset_, dataOffset_, listOffset_, size_;
  int32_t listOffsetParent_ = riff::kNoParent;
  bool sizeKnown_ = false;
  // The last line written, kept to be written again with new last digits.
  char line_[kRoom] = {};
  size_t lineLength_ = 0;
  size_t fileSlot_ = 0, listSlot_ = 0, dataSlot_ = 0;
  uint64_t lineOffset_ = 0;  // of the chunk of the last line
  uint32_t step_ = 0;        // from the line before it, when below kMaxStep; else 0
  uint32_t stepDigits_ = 0;
  bool lineAfterRiff_ = false;
  bool lineValid_ = false;
};

}  // namespace dump
