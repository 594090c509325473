// Finding the entry of an enumeration that names a stored value, in constant time: a
// description may hold enumerations of hundreds of thousands of values, and a chunk of
// millions of rows looks one up per row.
#include <algorithm>

#include "descriptions/ext_layout.h"

namespace descriptions {
namespace {

std::string WithoutTrailingSpaces(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool Index(EnumDef& def, uint32_t i) {
  const LiteralValue& v = def.entries[i].value;
  if (v.isGuid) return def.byText.emplace(v.text, i).second;
  if (v.isText) return def.byText.emplace(WithoutTrailingSpaces(v.text), i).second;
  return def.byNumber.emplace(v.number, i).second;
}

}  // namespace

void EnumDef::BuildIndex() {
  byNumber.clear();
  byText.clear();
  for (uint32_t i = 0; i < entries.size(); ++i) Index(*this, i);
}

bool EnumDef::Add(EnumEntry entry) {
  entries.push_back(std::move(entry));
  return Index(*this, static_cast<uint32_t>(entries.size() - 1));
}

const EnumEntry* EnumDef::Find(uint64_t raw, uint32_t widthBytes, bool isSigned,
                               uint8_t bits) const {
  uint64_t key = raw;
  if (isSigned && bits > 0 && bits < 64 && (raw >> (bits - 1) & 1)) key |= ~uint64_t{0} << bits;
  const EnumEntry* found = nullptr;
  if (const auto it = byNumber.find(key); it != byNumber.end()) found = &entries[it->second];
  if (!byText.empty() && widthBytes > 0) {
    // A text entry pads with spaces to the field's width: compare without them.
    const uint32_t width = std::min<uint32_t>(widthBytes, 8);
    std::string text;
    for (uint32_t i = 0; i < width; ++i) text.push_back(static_cast<char>(raw >> (8 * i) & 0xFF));
    text = WithoutTrailingSpaces(std::move(text));
    if (const auto it = byText.find(text); it != byText.end()) {
      const EnumEntry& entry = entries[it->second];
      if (entry.value.text.size() <= width && !entry.value.isGuid &&
          (!found || it->second < static_cast<uint32_t>(found - entries.data())))
        found = &entry;
    }
  }
  return found;
}

const EnumEntry* EnumDef::FindGuid(const std::string& guidText) const {
  const auto it = byText.find(guidText);
  if (it == byText.end() || !entries[it->second].value.isGuid) return nullptr;
  return &entries[it->second];
}

}  // namespace descriptions
