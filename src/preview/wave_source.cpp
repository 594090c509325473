#include "preview/wave_source.h"

#include <algorithm>
#include <map>

#include "inspector/display_text.h"
#include "riff/fourcc.h"

namespace preview {
namespace {

using riff::MakeFourCC;

constexpr uint32_t kData = MakeFourCC('d', 'a', 't', 'a');
constexpr uint32_t kFmt = MakeFourCC('f', 'm', 't', ' ');
constexpr uint32_t kCue = MakeFourCC('c', 'u', 'e', ' ');
constexpr uint32_t kSmpl = MakeFourCC('s', 'm', 'p', 'l');
constexpr uint32_t kPlst = MakeFourCC('p', 'l', 's', 't');
constexpr uint32_t kLabl = MakeFourCC('l', 'a', 'b', 'l');
constexpr uint32_t kLtxt = MakeFourCC('l', 't', 'x', 't');
constexpr uint32_t kWsmp = MakeFourCC('w', 's', 'm', 'p');
constexpr uint32_t kWave = MakeFourCC('w', 'a', 'v', 'e');  // lowered
constexpr uint32_t kAdtl = MakeFourCC('a', 'd', 't', 'l');  // lowered

// Marks past these many bytes of their chunk are not read.
constexpr uint32_t kMaxMarkBytes = 1u << 20;
constexpr size_t kCueRecord = 24, kLoopRecord = 24, kSegmentRecord = 12, kSmplHeader = 36;

uint32_t At32(const std::vector<uint8_t>& bytes, size_t at) {
  return riff::ReadLe32(bytes.data() + at);
}

// The chunk's data, at most kMaxMarkBytes of it, as far as the file holds it.
std::vector<uint8_t> ReadData(const riff::ChunkTree& tree, riff::ByteSource& file, int32_t node) {
  const uint64_t size = std::min<uint64_t>(tree.DataSize(node), kMaxMarkBytes);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (bytes.empty()) return bytes;  // no read: a buffer of nothing has no address
  bytes.resize(file.ReadAt(tree.node(node).offset + riff::kHeaderSize, bytes.data(), bytes.size()));
  return bytes;
}

std::string TextAt(const std::vector<uint8_t>& bytes, size_t from) {
  if (from >= bytes.size()) return {};
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
  const auto end = std::find(begin, bytes.end(), uint8_t{0});
  return inspector::ToDisplayText(std::string(begin, end));
}

void ReadCues(const std::vector<uint8_t>& bytes, WaveSource& out) {
  if (bytes.size() < 4) return;
  const uint64_t count = std::min<uint64_t>(At32(bytes, 0), (bytes.size() - 4) / kCueRecord);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 4 + i * kCueRecord;
    out.cues.push_back({At32(bytes, at), At32(bytes, at + 20), {}});
  }
}

void ReadLoops(const std::vector<uint8_t>& bytes, WaveSource& out) {
  if (bytes.size() < kSmplHeader) return;
  const uint64_t count =
      std::min<uint64_t>(At32(bytes, 28), (bytes.size() - kSmplHeader) / kLoopRecord);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kSmplHeader + i * kLoopRecord;
    out.loops.push_back({At32(bytes, at + 8), At32(bytes, at + 12)});
  }
}

// A DLS wave's sample settings: its size, note, tuning, gain, options, loop count, then
// loops of size, type, start and length.
void ReadDlsLoops(const std::vector<uint8_t>& bytes, WaveSource& out) {
  if (bytes.size() < 20) return;
  const size_t first = std::max<size_t>(At32(bytes, 0), 20);
  if (first > bytes.size()) return;
  const uint64_t count = std::min<uint64_t>(At32(bytes, 16), (bytes.size() - first) / 16);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = first + i * 16;
    const uint64_t start = At32(bytes, at + 8), length = At32(bytes, at + 12);
    if (length > 0) out.loops.push_back({start, start + length - 1});
  }
}

void ReadSegments(const std::vector<uint8_t>& bytes, WaveSource& out) {
  if (bytes.size() < 4) return;
  const uint64_t count = std::min<uint64_t>(At32(bytes, 0), (bytes.size() - 4) / kSegmentRecord);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 4 + i * kSegmentRecord;
    out.segments.push_back({At32(bytes, at), 0, At32(bytes, at + 4)});
  }
}

}  // namespace

std::optional<WaveSource> FindWaveSource(const riff::ChunkTree& tree, riff::ByteSource& file,
                                         int32_t node) {
  if (node < 0 || static_cast<size_t>(node) >= tree.size() || tree.IsError(node) ||
      tree.IsTrailing(node))
    return std::nullopt;
  const riff::ChunkNode data = tree.node(node);
  if (data.id != kData || tree.IsList(node) || data.parent == riff::kNoParent) return std::nullopt;
  // The WAVE form (RIFF, RF64, BW64), or a DLS collection's LIST(wave).
  const riff::ChunkNode form = tree.node(data.parent);
  if (!tree.IsList(data.parent) || riff::LowerListType(form.listType) != kWave) return std::nullopt;

  WaveSource out;
  out.dataNode = node;
  out.dataOffset = data.offset + riff::kHeaderSize;
  out.dataBytes = tree.DataInFile(node).value_or(tree.DataSize(node));
  out.format.refusal = "The form has no format chunk.";
  std::map<uint32_t, std::string> labels, texts;
  for (uint32_t row = 0, rows = tree.ChildCount(data.parent); row < rows; ++row) {
    const int32_t kid = tree.Child(data.parent, row);
    if (tree.IsError(kid)) continue;
    const riff::ChunkNode k = tree.node(kid);
    if (tree.IsList(kid)) {
      if (riff::LowerListType(k.listType) != kAdtl) continue;
      for (uint32_t r = 0, n = tree.ChildCount(kid); r < n; ++r) {
        const int32_t note = tree.Child(kid, r);
        const uint32_t id = tree.node(note).id;
        if (id != kLabl && id != kLtxt) continue;
        const std::vector<uint8_t> bytes = ReadData(tree, file, note);
        if (bytes.size() < 4) continue;
        // labl: the cue's id, then its text; ltxt: id, length, purpose, four codes, text.
        if (id == kLabl)
          labels.emplace(At32(bytes, 0), TextAt(bytes, 4));
        else
          texts.emplace(At32(bytes, 0), TextAt(bytes, 20));
      }
      continue;
    }
    if (k.id == kFmt && !out.format.format) {
      const std::vector<uint8_t> bytes = ReadData(tree, file, kid);
      out.format = ReadWaveFormat(bytes.data(), bytes.size());
    } else if (k.id == kCue && out.cues.empty()) {
      ReadCues(ReadData(tree, file, kid), out);
    } else if (k.id == kSmpl && out.loops.empty()) {
      ReadLoops(ReadData(tree, file, kid), out);
    } else if (k.id == kWsmp && out.loops.empty()) {
      ReadDlsLoops(ReadData(tree, file, kid), out);
    } else if (k.id == kPlst && out.segments.empty()) {
      ReadSegments(ReadData(tree, file, kid), out);
    }
  }
  for (CuePoint& cue : out.cues) {
    if (auto it = labels.find(cue.id); it != labels.end())
      cue.name = it->second;
    else if (auto text = texts.find(cue.id); text != texts.end())
      cue.name = text->second;
  }
  // A segment starts at its cue point; one whose cue point is missing is dropped.
  std::vector<Segment> placed;
  for (Segment segment : out.segments)
    for (const CuePoint& cue : out.cues)
      if (cue.id == segment.cue) {
        segment.start = cue.frame;
        placed.push_back(segment);
        break;
      }
  out.segments = std::move(placed);
  return out;
}

}  // namespace preview
