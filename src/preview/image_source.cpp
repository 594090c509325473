/*
 * Decides whether a chunk holds a picture and rebuilds that picture as a standalone file for an
 * image library. FindImageSource tries WebP, AVI frame, animated-cursor icon and palette in that
 * order. Each reader returns nothing when the node is not its kind, and an ImageSource with a
 * refusal when it is its kind but cannot be shown. Every reader fetches chunk bytes through
 * ReadData, which enforces the byte limit. Headers are checked against the pixel limits in
 * TooLarge before any output file is assembled.
 */
#include "preview/image_source.h"

#include <algorithm>

#include "riff/fourcc.h"

namespace preview {
namespace {

using riff::MakeFourCC;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWebp = MakeFourCC('W', 'E', 'B', 'P');
constexpr uint32_t kVp8 = MakeFourCC('V', 'P', '8', ' ');
constexpr uint32_t kVp8l = MakeFourCC('V', 'P', '8', 'L');
constexpr uint32_t kVp8x = MakeFourCC('V', 'P', '8', 'X');
constexpr uint32_t kAlph = MakeFourCC('A', 'L', 'P', 'H');
constexpr uint32_t kAnmf = MakeFourCC('A', 'N', 'M', 'F');
constexpr uint32_t kAvi = MakeFourCC('A', 'V', 'I', ' ');
constexpr uint32_t kAvix = MakeFourCC('A', 'V', 'I', 'X');
constexpr uint32_t kHdrl = MakeFourCC('h', 'd', 'r', 'l');
constexpr uint32_t kStrl = MakeFourCC('s', 't', 'r', 'l');
constexpr uint32_t kStrf = MakeFourCC('s', 't', 'r', 'f');
constexpr uint32_t kMjpg = MakeFourCC('M', 'J', 'P', 'G');
constexpr uint32_t kFram = MakeFourCC('f', 'r', 'a', 'm');
constexpr uint32_t kIcon = MakeFourCC('i', 'c', 'o', 'n');
constexpr uint32_t kPal = MakeFourCC('P', 'A', 'L', ' ');
constexpr uint32_t kData = MakeFourCC('d', 'a', 't', 'a');

constexpr size_t kAnmfHeader = 16;
constexpr size_t kBitmapInfoSize = 40;
constexpr size_t kBmpFileHeader = 14;

// Little-endian 16-bit read; the caller must ensure two bytes are available.
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Appends `v` as four little-endian bytes; Put24 keeps only the low three bytes, as the VP8X
// canvas fields need.
void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put24(Bytes& out, uint32_t v) {
  for (int i = 0; i < 3; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::string Dimensions(uint32_t w, uint32_t h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

// True when the node's parent is a list whose type matches `listType` after lowering both sides,
// so a form typed "webp" matches kWebp too.
bool Parent(const riff::ChunkTree& tree, int32_t node, uint32_t listType) {
  const int32_t parent = tree.node(node).parent;
  return parent != riff::kNoParent && tree.IsList(parent) &&
         riff::LowerListType(tree.node(parent).listType) == riff::LowerListType(listType);
}

// The node's data, when the file holds all of it and it is not too large to read.
std::optional<Bytes> ReadData(const riff::ChunkTree& tree, riff::ByteSource& file, int32_t node,
                              std::string& refusal) {
  const uint64_t size = tree.DataSize(node);
  if (tree.DataInFile(node)) {
    refusal = "The file ends inside the chunk: no picture.";
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so a chunk that states gigabytes never causes an
  // allocation.
  if (size > kMaxImageBytes) {
    refusal = "The chunk holds " + std::to_string(size) + " bytes; pictures of more than " +
              std::to_string(kMaxImageBytes) + " bytes are not shown.";
    return std::nullopt;
  }
  Bytes bytes(static_cast<size_t>(size));
  if (bytes.empty()) return bytes;  // no read: a buffer of nothing has no address
  if (file.ReadAt(tree.node(node).offset + riff::kHeaderSize, bytes.data(), bytes.size()) !=
      bytes.size()) {
    refusal = "The chunk could not be read.";
    return std::nullopt;
  }
  return bytes;
}

bool TooLarge(uint64_t w, uint64_t h, std::string& refusal) {
  // The side checks come first, so `w * h` is only computed when both sides are at most 16384 and
  // cannot overflow. For example, 8192 x 8192 is exactly kMaxImagePixels and passes, while 16384 x
  // 16384 is refused.
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels) {
    refusal = "A picture of " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels is not shown: at most " + std::to_string(kMaxImagePixels) + " pixels, " +
              std::to_string(kMaxImageSide) + " on a side.";
    return true;
  }
  return false;
}

// The size a VP8 or VP8L bitstream states in its first bytes.
bool BitstreamSize(uint32_t id, const Bytes& data, uint32_t& w, uint32_t& h) {
  if (id == kVp8) {
    // A VP8 key frame has the start code 9D 01 2A at bytes 3..5. The width and height follow as
    // 14-bit fields, and the top two bits (the scale) are masked off.
    if (data.size() < 10 || data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) return false;
    w = Le16(&data[6]) & 0x3FFFu;
    h = Le16(&data[8]) & 0x3FFFu;
    return true;
  }
  // Any id other than VP8 is read as VP8L: signature byte 0x2F, then 14-bit width-1 and height-1
  // packed in 32 bits. For example, bits = 15 | 15 << 14 gives 16 x 16.
  if (data.size() < 5 || data[0] != 0x2F) return false;
  const uint32_t bits = riff::ReadLe32(&data[1]);
  w = (bits & 0x3FFFu) + 1;
  h = ((bits >> 14) & 0x3FFFu) + 1;
  return true;
}

// Writes a RIFF chunk: id, 32-bit size, data, and a zero pad byte when the size is odd. The size
// written excludes the pad.
void AppendChunk(Bytes& out, uint32_t id, const Bytes& data) {
  Put32(out, id);
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2) out.push_back(0);
}

// A WebP file of one image: the bitstream, with its alpha and a VP8X header when it has
// alpha of its own.
Bytes WebpFile(uint32_t id, const Bytes& bitstream, const Bytes* alpha, uint32_t w, uint32_t h) {
  Bytes body;
  Put32(body, kWebp);
  if (alpha) {
    // VP8X data is 10 bytes: the flags word, then the canvas width-1 and height-1 in three bytes
    // each.
    Bytes vp8x = {0x10, 0, 0, 0};  // the alpha flag
    Put24(vp8x, w - 1);
    Put24(vp8x, h - 1);
    AppendChunk(body, kVp8x, vp8x);
    AppendChunk(body, kAlph, *alpha);
  }
  AppendChunk(body, id, bitstream);
  Bytes out;
  Put32(out, riff::kRiff);
  // The RIFF size covers everything after the size field: "WEBP" and the chunks, pads included.
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A frame's bitstream (VP8 or VP8L) and its alpha (ALPH), as read.
struct WebpParts {
  uint32_t id = 0;
  Bytes bitstream;
  std::optional<Bytes> alpha;
};

ImageSource WebpImage(const WebpParts& parts, const std::string& what) {
  ImageSource out;
  // An id of 0 means no VP8 or VP8L chunk was found among the frame's or form's chunks.
  if (parts.id == 0) {
    out.refusal = "The frame holds no VP8 or VP8L bitstream.";
    return out;
  }
  if (!BitstreamSize(parts.id, parts.bitstream, out.width, out.height)) {
    out.refusal = "The bitstream does not start as a VP8 or VP8L frame does.";
    return out;
  }
  if (TooLarge(out.width, out.height, out.refusal)) return out;
  // VP8L carries its own alpha; an ALPH beside it is left out, as decoders do.
  const Bytes* alpha = parts.id == kVp8 && parts.alpha ? &*parts.alpha : nullptr;
  out.format = "webp";
  out.file = WebpFile(parts.id, parts.bitstream, alpha, out.width, out.height);
  out.caption = what + (parts.id == kVp8 ? "VP8" : "VP8L") + (alpha ? " with ALPH" : "") + ", " +
                Dimensions(out.width, out.height);
  return out;
}

// The parent's children in order, without error nodes, so callers only see chunks the walk parsed.
std::vector<int32_t> Children(const riff::ChunkTree& tree, int32_t parent) {
  std::vector<int32_t> out;
  for (uint32_t r = 0, n = tree.ChildCount(parent); r < n; ++r) {
    const int32_t c = tree.Child(parent, r);
    if (!tree.IsError(c)) out.push_back(c);
  }
  return out;
}

// An ANMF frame: its subchunks are read from its own data, whether or not the walk went
// into them.
ImageSource AnimationFrame(const riff::ChunkTree& tree, riff::ByteSource& file, int32_t anmf) {
  ImageSource out;
  // The whole ANMF payload is read, so its subchunks are parsed from these bytes, not from the
  // tree.
  const auto data = ReadData(tree, file, anmf, out.refusal);
  if (!data) return out;
  WebpParts parts;
  // Skips the 16-byte ANMF frame header, then steps over each subchunk. The loop stops when fewer
  // than 8 bytes remain for a header, or when a subchunk claims more than the rest of the payload.
  for (size_t at = kAnmfHeader; at + riff::kHeaderSize <= data->size();) {
    const uint32_t id = riff::ReadLe32(&(*data)[at]);
    const uint64_t size = riff::ReadLe32(&(*data)[at + 4]);
    const size_t from = at + riff::kHeaderSize;
    if (size > data->size() - from) break;
    const auto first = data->begin() + static_cast<std::ptrdiff_t>(from);
    const Bytes bytes(first, first + static_cast<std::ptrdiff_t>(size));
    // Only the first bitstream and first ALPH are kept; later duplicates are ignored.
    if ((id == kVp8 || id == kVp8l) && parts.id == 0) {
      parts.id = id;
      parts.bitstream = bytes;
    } else if (id == kAlph && !parts.alpha) {
      parts.alpha = bytes;
    }
    // Advances past the data and its pad byte: a size of 5 moves `at` to from + 6.
    at = from + static_cast<size_t>(size + (size & 1));
  }
  return WebpImage(parts, "Animation frame: ");
}

std::optional<ImageSource> Webp(const riff::ChunkTree& tree, riff::ByteSource& file, int32_t node) {
  const riff::ChunkNode n = tree.node(node);
  // The frame itself, or (next) a VP8/VP8L/ALPH inside it, both lead to the whole ANMF frame.
  if (n.id == kAnmf && Parent(tree, node, kWebp)) return AnimationFrame(tree, file, node);
  const bool image = n.id == kVp8 || n.id == kVp8l || n.id == kAlph;
  // Only bitstream and alpha chunks of a WEBP form are still images; anything else is not a WebP
  // picture.
  if (!image || n.parent == riff::kNoParent) return std::nullopt;
  if (tree.node(n.parent).id == kAnmf) return AnimationFrame(tree, file, n.parent);
  if (!Parent(tree, node, kWebp)) return std::nullopt;
  // A still image: the bitstream and alpha among the form's chunks.
  ImageSource out;
  WebpParts parts;
  for (int32_t c : Children(tree, n.parent)) {
    const uint32_t id = tree.node(c).id;
    if ((id == kVp8 || id == kVp8l) && parts.id == 0) {
      // A read that fails stops the search and returns the refusal that ReadData wrote.
      auto data = ReadData(tree, file, c, out.refusal);
      if (!data) return out;
      parts.id = id;
      parts.bitstream = std::move(*data);
    } else if (id == kAlph && !parts.alpha) {
      parts.alpha = ReadData(tree, file, c, out.refusal);
      if (!parts.alpha) return out;
    }
  }
  return WebpImage(parts, "");
}

bool Digit(uint32_t c) {
  return c >= '0' && c <= '9';
}

// The strf of stream `stream` in the hdrl list of the file's first RIFF(AVI ) chunk.
int32_t StreamFormat(const riff::ChunkTree& tree, uint32_t stream) {
  // Only the first top-level node is considered, and it must be a RIFF form of type AVI (compared
  // lowered).
  const int32_t avi = tree.Child(riff::kNoParent, 0);
  if (avi < 0 || tree.IsError(avi) || !tree.IsList(avi) ||
      riff::LowerListType(tree.node(avi).listType) != riff::LowerListType(kAvi))
    return -1;
  for (int32_t hdrl : Children(tree, avi)) {
    if (!tree.IsList(hdrl) || tree.node(hdrl).listType != kHdrl) continue;
    // `seen` counts only strl lists, so stream 1 is the second strl of a hdrl. The first strl that
    // matches returns its strf, or -1 if it has none.
    uint32_t seen = 0;
    for (int32_t strl : Children(tree, hdrl)) {
      if (!tree.IsList(strl) || tree.node(strl).listType != kStrl || seen++ != stream) continue;
      for (int32_t c : Children(tree, strl))
        if (tree.node(c).id == kStrf) return c;
      return -1;
    }
  }
  return -1;
}

std::optional<ImageSource> AviFrame(const riff::ChunkTree& tree, riff::ByteSource& file,
                                    int32_t node) {
  const riff::ChunkNode n = tree.node(node);
  // The id bytes from low to high, as they appear in the file: "01dc" gives c0 '0', c1 '1', c2
  // 'd', c3 'c'.
  const uint32_t c0 = n.id & 0xFF, c1 = (n.id >> 8) & 0xFF, c2 = (n.id >> 16) & 0xFF,
                 c3 = n.id >> 24;
  if (!Digit(c0) || !Digit(c1) || c2 != 'd' || (c3 != 'c' && c3 != 'b')) return std::nullopt;
  // In a movi list (or a rec list in it) of an AVI or AVIX form.
  int32_t up = n.parent, movi = riff::kNoParent;
  // Climbs to the top-level node while remembering the nearest movi list. `up` ends on the
  // top-level form; it is kNoParent only when the node had no parent.
  for (; up != riff::kNoParent; up = tree.node(up).parent) {
    if (tree.IsList(up) && tree.node(up).listType == MakeFourCC('m', 'o', 'v', 'i')) movi = up;
    if (tree.node(up).parent == riff::kNoParent) break;
  }
  if (movi == riff::kNoParent || up == riff::kNoParent) return std::nullopt;
  const uint32_t form = tree.node(up).listType;
  if (form != kAvi && form != kAvix) return std::nullopt;

  ImageSource out;
  // The two leading digits give the stream number: "12db" is stream 12.
  const uint32_t stream = (c0 - '0') * 10 + (c1 - '0');
  const int32_t strf = StreamFormat(tree, stream);
  if (strf < 0) {
    out.refusal = "Stream " + std::to_string(stream) + " has no format (strf) in the header list.";
    return out;
  }
  const auto format = ReadData(tree, file, strf, out.refusal);
  if (!format) return out;
  // The bitmap header fields read below lie within its first 40 bytes: width at 4, height at 8,
  // bit count at 14, compression at 16.
  if (format->size() < kBitmapInfoSize) {
    out.refusal = "The stream's format is too short for a bitmap header.";
    return out;
  }
  const int32_t w = static_cast<int32_t>(riff::ReadLe32(&(*format)[4]));
  const int32_t h = static_cast<int32_t>(riff::ReadLe32(&(*format)[8]));
  const uint16_t bits = Le16(&(*format)[14]);
  const uint32_t compression = riff::ReadLe32(&(*format)[16]);
  // A negative height marks top-down rows; its magnitude is used, so -480 becomes 480. A negative
  // width becomes 0, which TooLarge refuses.
  const uint64_t width = w < 0 ? 0 : static_cast<uint64_t>(w);
  const uint64_t height =
      h < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(h)) : static_cast<uint64_t>(h);
  if (TooLarge(width, height, out.refusal)) return out;
  out.width = static_cast<uint32_t>(width);
  out.height = static_cast<uint32_t>(height);
  const auto frame = ReadData(tree, file, node, out.refusal);
  if (!frame) return out;
  if (frame->empty()) {
    out.refusal = "The frame is empty (a dropped or repeated frame).";
    return out;
  }
  const std::string size = Dimensions(out.width, out.height);
  // The frame's number in its stream within this movi list: the chunks of its id before
  // it, in file order (one step per chunk between).
  uint64_t number = 1;
  for (int32_t i = movi + 1; i < node; ++i) number += tree.node(i).id == n.id;
  const std::string which =
      " frame " + std::to_string(number) + " of stream " + std::to_string(stream) + ", " + size;
  // MJPEG frames are already JPEG files, passed on unchanged.
  if (compression == kMjpg || compression == MakeFourCC('m', 'j', 'p', 'g')) {
    out.format = "jpeg";
    out.file = *frame;
    out.caption = "MJPEG" + which;
    return out;
  }
  if (compression != 0) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) {
      // Shows the compression code as its four characters, low byte first; bytes outside printable
      // ASCII show as '?'.
      const auto ch = static_cast<char>(compression >> (8 * i));
      name[static_cast<size_t>(i)] = ch >= 0x20 && ch < 0x7F ? ch : '?';
    }
    out.refusal =
        "Frames compressed as '" + name + "' are not previewed: MJPEG and uncompressed frames are.";
    return out;
  }
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    out.refusal = "Uncompressed frames of " + std::to_string(bits) + " bits are not previewed.";
    return out;
  }
  // Rows are padded to a multiple of 4 bytes. For example, 641 pixels at 24 bits gives (15384 +
  // 31) / 32 * 4 = 1924 bytes a row.
  const uint64_t stride = (width * bits + 31) / 32 * 4;
  if (stride * height > frame->size()) {
    out.refusal = "The frame holds " + std::to_string(frame->size()) + " bytes; a " + size +
                  " frame of " + std::to_string(bits) + " bits needs " +
                  std::to_string(stride * height) + ".";
    return out;
  }
  // A BMP file: its file header, the stream's bitmap header (and palette), the pixels.
  const uint32_t pixelsAt = static_cast<uint32_t>(kBmpFileHeader + format->size());
  out.file = {'B', 'M'};
  Put32(out.file, static_cast<uint32_t>(pixelsAt + frame->size()));
  Put32(out.file, 0);
  Put32(out.file, pixelsAt);
  out.file.insert(out.file.end(), format->begin(), format->end());
  out.file.insert(out.file.end(), frame->begin(), frame->end());
  out.format = "bmp";
  out.caption = "Uncompressed" + which + ", " + std::to_string(bits) + " bits";
  return out;
}

std::optional<ImageSource> CursorIcon(const riff::ChunkTree& tree, riff::ByteSource& file,
                                      int32_t node) {
  // Only an icon chunk inside a list of type fram qualifies.
  if (tree.node(node).id != kIcon || !Parent(tree, node, kFram)) return std::nullopt;
  ImageSource out;
  const auto data = ReadData(tree, file, node, out.refusal);
  if (!data) return out;
  // ICONDIR: reserved 0, type 1 (icon) or 2 (cursor), count; then 16-byte entries.
  if (data->size() < 6 || Le16(&(*data)[0]) != 0 ||
      (Le16(&(*data)[2]) != 1 && Le16(&(*data)[2]) != 2)) {
    out.refusal = "The frame is no icon or cursor (it does not start as an ICO file does).";
    return out;
  }
  const bool cursor = Le16(&(*data)[2]) == 2;
  const uint16_t count = Le16(&(*data)[4]);
  // Each directory entry takes 16 bytes after the 6-byte header: 2 images need 38 bytes.
  if (count == 0 || data->size() < 6 + size_t{16} * count) {
    out.refusal = "The icon's directory is empty or cut short.";
    return out;
  }
  // The first entry's width and height bytes, where 0 means 256. The whole chunk is handed on as
  // an ICO or CUR file.
  out.width = (*data)[6] == 0 ? 256 : (*data)[6];
  out.height = (*data)[7] == 0 ? 256 : (*data)[7];
  out.format = cursor ? "cur" : "ico";
  out.file = *data;
  out.caption = std::string(cursor ? "Cursor" : "Icon") + ", " + Dimensions(out.width, out.height) +
                (count > 1 ? " (first of " + std::to_string(count) + " images)" : "");
  return out;
}

std::optional<ImageSource> Palette(const riff::ChunkTree& tree, riff::ByteSource& file,
                                   int32_t node) {
  // Only a data chunk whose parent is a top-level RIFF form of type PAL qualifies.
  if (tree.node(node).id != kData || !Parent(tree, node, kPal) ||
      tree.node(tree.node(node).parent).parent != riff::kNoParent)
    return std::nullopt;
  ImageSource out;
  const auto data = ReadData(tree, file, node, out.refusal);
  if (!data) return out;
  if (data->size() < 4) {
    out.refusal = "The palette is too short to hold its count.";
    return out;
  }
  // Version, count, then PALETTEENTRY records: red, green, blue, flags.
  const uint16_t count = Le16(&(*data)[2]);
  // The stated count is clamped to the records the bytes hold. For example, count 256 with 500
  // bytes keeps (496) / 4 = 124, and the caption notes "(256 stated)".
  const size_t held = std::min<size_t>(count, (data->size() - 4) / 4);
  for (size_t i = 0; i < held; ++i) {
    const uint8_t* e = &(*data)[4 + 4 * i];
    out.colours.push_back(0xFF000000u | uint32_t{e[0]} << 16 | uint32_t{e[1]} << 8 | e[2]);
  }
  out.caption = "Palette, " + std::to_string(held) + " colours";
  if (held < count) out.caption += " (" + std::to_string(count) + " stated)";
  return out;
}

}  // namespace

std::optional<ImageSource> FindImageSource(const riff::ChunkTree& tree, riff::ByteSource& file,
                                           int32_t node) {
  // Error nodes, trailing data and lists never hold a picture, so the readers below only see plain
  // chunks.
  if (node < 0 || static_cast<size_t>(node) >= tree.size() || tree.IsError(node) ||
      tree.IsTrailing(node) || (tree.IsList(node)))
    return std::nullopt;
  // The first reader that recognizes the node decides the answer. A refusal also ends the chain,
  // so later readers are not tried.
  if (auto webp = Webp(tree, file, node)) return webp;
  if (auto frame = AviFrame(tree, file, node)) return frame;
  if (auto icon = CursorIcon(tree, file, node)) return icon;
  return Palette(tree, file, node);
}

}  // namespace preview
