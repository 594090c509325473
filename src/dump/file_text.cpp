#include "dump/file_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "inspector/display_text.h"

namespace dump {
namespace {

constexpr size_t kBlockBytes = static_cast<size_t>(1) << 16;

// Where a UTF-8 character that the end of `text` cuts off begins; text.size() when none is.
size_t WholeCharactersEnd(std::string_view text) {
  for (size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto c = static_cast<uint8_t>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > back ? text.size() - back : text.size();
  }
  return text.size();
}

// Reads the text a block at a time and hands each run of whole characters to `use`
// (false stops); the bytes left over at the end are returned.
template <typename Use>
std::string ForEachPiece(riff::ByteSource& source, uint64_t offset, uint64_t length, Use use) {
  std::vector<char> block(kBlockBytes);
  std::string pending;
  for (uint64_t at = offset, end = offset + length; at < end;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, end - at));
    const size_t got = source.ReadAt(at, block.data(), want);
    const void* nul = std::memchr(block.data(), 0, got);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - block.data()) : got;
    pending.append(block.data(), n);
    const size_t whole = WholeCharactersEnd(pending);
    if (!use(std::string_view(pending).substr(0, whole))) return {};
    pending.erase(0, whole);
    at += got;
    if (nul || got < want) break;
  }
  return pending;
}

}  // namespace

void AppendFileText(OutBuffer& out, riff::ByteSource& source, uint64_t offset, uint64_t length,
                    Escape escape) {
  bool utf8 = true;
  const std::string rest = ForEachPiece(source, offset, length, [&](std::string_view piece) {
    utf8 = inspector::IsValidUtf8(piece);
    return utf8;
  });
  utf8 = utf8 && rest.empty();
  const std::string tail = ForEachPiece(source, offset, length, [&](std::string_view piece) {
    if (utf8) {
      AppendEscaped(out, piece, escape);
    } else {
      AppendEscaped(out, inspector::Cp1252ToUtf8(piece), escape);
    }
    return true;
  });
  if (!tail.empty()) AppendEscaped(out, inspector::Cp1252ToUtf8(tail), escape);
}

}  // namespace dump
