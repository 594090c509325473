// Output collected in one large buffer and handed to a sink when it fills, so that a
// dump of millions of lines costs a few large writes. Numbers are formatted in place.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace dump {

class OutBuffer final {
 public:
  // Takes the bytes to write; false when they could not be written.
  using Sink = std::function<bool(std::string_view)>;

  static constexpr size_t kMinCapacity = 1024;

  explicit OutBuffer(Sink sink, size_t capacity = static_cast<size_t>(1) << 20)
      : sink_(std::move(sink)),
        buffer_(new char[std::max(capacity, kMinCapacity)]),
        capacity_(std::max(capacity, kMinCapacity)) {}
  OutBuffer(const OutBuffer&) = delete;
  OutBuffer& operator=(const OutBuffer&) = delete;

  void Append(std::string_view text) {
    if (text.size() > capacity_ - used_) return AppendLarge(text);
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Put(char c) {
    if (used_ == capacity_) Flush();
    buffer_[used_++] = c;
  }
  template <typename Integer>
  void PutNumber(Integer value) {
    if (capacity_ - used_ < kNumberRoom) Flush();
    char* at = buffer_.get() + used_;
    used_ += static_cast<size_t>(std::to_chars(at, at + kNumberRoom, value).ptr - at);
  }

  // Room for `count` bytes (at most kMinCapacity) written straight through the pointer
  // returned; Commit with the end of what was written keeps them.
  char* Reserve(size_t count) {
    if (capacity_ - used_ < count) Flush();
    return buffer_.get() + used_;
  }
  void Commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }

  // Hands what is collected to the sink. Once the sink has failed, further output is
  // dropped and this stays false.
  bool Flush();
  bool failed() const { return failed_; }

 private:
  static constexpr size_t kNumberRoom = 24;  // any 64-bit integer with its sign
  void AppendLarge(std::string_view text);

  Sink sink_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace dump
