/*
 * Previews the 16-bit mono sample data of a SoundFont bank's smpl chunk. Its sample headers (shdr)
 * become cues, segments and loops on that data. The smpl chunk must sit in an sdta list of an sfbk
 * form. The headers are taken from the first shdr chunk in the bank's pdta list, read directly
 * from the file up to a fixed cap.
 */
#include "preview/soundfont_source.h"

#include <algorithm>

#include "inspector/display_text.h"
#include "riff/fourcc.h"

namespace preview {
namespace {

using riff::MakeFourCC;

constexpr uint32_t kSmpl = MakeFourCC('s', 'm', 'p', 'l');
constexpr uint32_t kShdr = MakeFourCC('s', 'h', 'd', 'r');
constexpr uint32_t kSfbk = MakeFourCC('s', 'f', 'b', 'k');  // lowered
constexpr uint32_t kSdta = MakeFourCC('s', 'd', 't', 'a');
constexpr uint32_t kPdta = MakeFourCC('p', 'd', 't', 'a');

// A sample header: name (20), start, end, loop start, loop end, rate, pitch, correction,
// link, type.
constexpr size_t kShdrRecord = 46;
constexpr size_t kMaxHeaders = 65536;

// The first non-error list child whose lowered type equals `listType`, which is why callers pass
// lowered constants.
int32_t ListChild(const riff::ChunkTree& tree, int32_t parent, uint32_t listType) {
  for (uint32_t r = 0, n = tree.ChildCount(parent); r < n; ++r) {
    const int32_t c = tree.Child(parent, r);
    if (!tree.IsError(c) && tree.IsList(c) &&
        riff::LowerListType(tree.node(c).listType) == listType)
      return c;
  }
  return -1;
}

}  // namespace

std::optional<WaveSource> FindSoundFontSource(const riff::ChunkTree& tree, riff::ByteSource& file,
                                              int32_t node) {
  if (node < 0 || static_cast<size_t>(node) >= tree.size() || tree.IsError(node) ||
      tree.IsTrailing(node) || tree.IsList(node) || tree.node(node).id != kSmpl)
    return std::nullopt;
  const int32_t sdta = tree.node(node).parent;
  if (sdta == riff::kNoParent || !tree.IsList(sdta) ||
      riff::LowerListType(tree.node(sdta).listType) != kSdta)
    return std::nullopt;
  const int32_t bank = tree.node(sdta).parent;
  if (bank == riff::kNoParent || riff::LowerListType(tree.node(bank).listType) != kSfbk)
    return std::nullopt;

  WaveSource out;
  out.dataNode = node;
  out.dataOffset = tree.node(node).offset + riff::kHeaderSize;
  // The bytes the file holds when the chunk is cut, otherwise its stated size.
  out.dataBytes = tree.DataInFile(node).value_or(tree.DataSize(node));
  WaveFormat format;
  format.channels = 1;
  format.blockAlign = 2;
  format.type = SampleType::kSigned16;
  out.format.format = format;

  const int32_t pdta = ListChild(tree, bank, kPdta);
  int32_t shdr = -1;
  for (uint32_t r = 0, n = pdta < 0 ? 0 : tree.ChildCount(pdta); r < n && shdr < 0; ++r)
    if (const int32_t c = tree.Child(pdta, r); !tree.IsError(c) && tree.node(c).id == kShdr)
      shdr = c;
  // Without headers the data is still previewed, without cues or a rate taken from the file.
  if (shdr < 0) return out;
  // At most 65536 records are read; `bytes` then shrinks to what the read returned.
  const uint64_t size = std::min<uint64_t>(tree.DataInFile(shdr).value_or(tree.DataSize(shdr)),
                                           kShdrRecord * kMaxHeaders);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (bytes.empty()) return out;
  bytes.resize(file.ReadAt(tree.node(shdr).offset + riff::kHeaderSize, bytes.data(), bytes.size()));
  // The last record ("EOS") only ends the list.
  const size_t records = bytes.size() / kShdrRecord;
  // With 3 records, samples 1 and 2 are described and the third, EOS, is skipped.
  for (size_t i = 0; i + 1 < records; ++i) {
    const uint8_t* r = bytes.data() + i * kShdrRecord;
    // The name runs up to its first NUL, or the full 20 bytes when there is none.
    const auto nameEnd = std::find(r, r + 20, uint8_t{0});
    const uint32_t start = riff::ReadLe32(r + 20), end = riff::ReadLe32(r + 24);
    const uint32_t loopStart = riff::ReadLe32(r + 28), loopEnd = riff::ReadLe32(r + 32);
    // The rate of the first header is used for the whole sample data.
    if (i == 0) out.format.format->sampleRate = riff::ReadLe32(r + 36);
    const uint32_t id = static_cast<uint32_t>(i + 1);
    out.cues.push_back({id, start, inspector::ToDisplayText(std::string(r, nameEnd))});
    // Start and end are sample positions within smpl; the segment spans [start, end).
    if (end > start) out.segments.push_back({id, start, end - start});
    // The loop end is the first sample after the loop.
    if (loopEnd > loopStart) out.loops.push_back({loopStart, loopEnd - 1});
  }
  return out;
}

}  // namespace preview
