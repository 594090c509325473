/*
 * Hands collected bytes to the sink, and feeds texts larger than the free room through in
 * buffer-sized pieces.
 */
#include "dump/out_buffer.h"

namespace dump {

bool OutBuffer::Flush() {
  // Once the sink has failed, bytes are dropped but used_ still resets, so writers keep finding
  // room.
  if (used_ > 0 && !failed_) failed_ = !sink_(std::string_view(buffer_.get(), used_));
  used_ = 0;
  return !failed_;
}

void OutBuffer::AppendLarge(std::string_view text) {
  while (!text.empty()) {
    if (used_ == capacity_) Flush();
    const size_t n = std::min(text.size(), capacity_ - used_);
    std::memcpy(buffer_.get() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

}  // namespace dump
