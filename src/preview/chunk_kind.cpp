#include "preview/chunk_kind.h"

#include <algorithm>
#include <array>

#include "riff/fourcc.h"

namespace preview {
namespace {

using riff::MakeFourCC;

constexpr uint32_t Id(const char (&text)[5]) {
  return MakeFourCC(text[0], text[1], text[2], text[3]);
}

constexpr std::array kHeaders{
    Id("fmt "), Id("fact"), Id("ds64"), Id("avih"), Id("strh"), Id("strf"), Id("strd"),
    Id("vprp"), Id("dmlh"), Id("VP8X"), Id("ANIM"), Id("anih"), Id("rate"), Id("seq "),
    Id("ifil"), Id("iver"), Id("phdr"), Id("pbag"), Id("pmod"), Id("pgen"), Id("ibag"),
    Id("imod"), Id("igen"), Id("shdr"), Id("colh"), Id("vers"), Id("dlid"), Id("insh"),
    Id("rgnh"), Id("wsmp"), Id("wlnk"), Id("art1"), Id("art2"), Id("ptbl")};
constexpr std::array kData{Id("data"), Id("sm24"), Id("VP8 "), Id("VP8L"),
                           Id("ALPH"), Id("ANMF"), Id("icon")};
constexpr std::array kIndexes{Id("idx1"), Id("indx")};
constexpr std::array kMetadata{
    Id("cue "), Id("plst"), Id("bext"), Id("cart"), Id("iXML"), Id("axml"), Id("PEAK"), Id("levl"),
    Id("acid"), Id("DISP"), Id("umid"), Id("_PMX"), Id("XMP "), Id("EXIF"), Id("ICCP"), Id("strn"),
    Id("id3 "), Id("ID3 "), Id("IDIT"), Id("isng"), Id("irom"), Id("labl"), Id("note"), Id("ltxt")};
constexpr std::array kPadding{Id("JUNK"), Id("junk"), Id("PAD "),
                              Id("pad "), Id("FLLR"), Id("JUNQ")};

template <size_t N>
bool In(const std::array<uint32_t, N>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool Digit(uint32_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

ChunkKind KindOf(uint32_t id, bool list, uint32_t parentType) {
  if (list) return ChunkKind::kList;
  const uint32_t parent = riff::LowerListType(parentType);
  if (parent == Id("info") || parent == Id("adtl")) return ChunkKind::kMetadata;
  // The same ids mean sample data in a SoundFont's sdta and sampler settings in a WAVE.
  if (id == Id("smpl")) return parent == Id("sdta") ? ChunkKind::kData : ChunkKind::kMetadata;
  if (id == Id("inst")) return parent == Id("pdta") ? ChunkKind::kHeader : ChunkKind::kMetadata;
  if (In(kHeaders, id)) return ChunkKind::kHeader;
  if (In(kData, id)) return ChunkKind::kData;
  if (In(kIndexes, id)) return ChunkKind::kIndex;
  if (In(kMetadata, id)) return ChunkKind::kMetadata;
  if (In(kPadding, id)) return ChunkKind::kPadding;
  const uint32_t c0 = id & 0xFF, c1 = (id >> 8) & 0xFF;
  // ix00..ix99: the OpenDML index of one stream; 00dc, 01wb ...: a stream's frames.
  if ((id & 0xFFFF) == (Id("ix00") & 0xFFFF) && Digit((id >> 16) & 0xFF) && Digit(id >> 24))
    return ChunkKind::kIndex;
  if (Digit(c0) && Digit(c1)) {
    const uint32_t tail = id >> 16;
    for (uint32_t known : {Id("00dc"), Id("00db"), Id("00wb"), Id("00pc"), Id("00tx")})
      if (tail == known >> 16) return ChunkKind::kData;
  }
  return ChunkKind::kUnknown;
}

const char* KindName(ChunkKind kind) {
  switch (kind) {
    case ChunkKind::kNone:
      return "none";
    case ChunkKind::kList:
      return "list";
    case ChunkKind::kHeader:
      return "header";
    case ChunkKind::kData:
      return "data";
    case ChunkKind::kIndex:
      return "index";
    case ChunkKind::kMetadata:
      return "metadata";
    case ChunkKind::kPadding:
      return "padding";
    case ChunkKind::kUnknown:
      return "unknown";
    case ChunkKind::kTrailing:
      return "trailing data";
    case ChunkKind::kMissing:
      return "missing from the file";
  }
  return "";
}

}  // namespace preview
