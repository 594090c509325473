// Where chunks hold pictures: files made by cwebp, img2webp, ffmpeg and ImageMagick, the
// picture each frame hands on and its stated size; and byte fixtures for what is refused.
#include "preview/image_source.h"

#include <gtest/gtest.h>

#include "riff/file_source.h"
#include "riff/walk.h"
#include "support/riff_builder.h"

namespace {

using namespace testing_support;

// The nodes whose text is `text`, in file order.
std::vector<int32_t> Named(const riff::ChunkTree& tree, const std::string& text) {
  // Error nodes are skipped before their text is read, so only chunks the walk accepted can match;
  // an empty result means no chunk of that id.
  std::vector<int32_t> out;
  for (int32_t i = 0; i < int32_t(tree.size()); ++i)
    if (!tree.IsError(i) && tree.Text(i) == text) out.push_back(i);
  return out;
}

// Each case takes the nth chunk of an id in one of the real files and checks the format, stated
// size and caption FindImageSource reports for it; cases that share a file open and walk it again.
TEST(ImageSource, RealFiles) {
  const struct {
    const char* file;
    const char* node;
    // Zero-based among chunks of that id, so the mjpeg case's 1 is the file's second 00dc,
    // captioned as frame 2.
    size_t nth;
    const char* format;
    uint32_t width, height;
    const char* caption;
  } cases[] = {
      {"still_lossless.webp", "VP8L", 0, "webp", 16, 12, "VP8L, 16 x 12"},
      {"still_alpha.webp", "VP8 ", 0, "webp", 20, 10, "VP8 with ALPH, 20 x 10"},
      {"still_alpha.webp", "ALPH", 0, "webp", 20, 10, "VP8 with ALPH, 20 x 10"},
      {"anim.webp", "ANMF", 0, "webp", 24, 16, "Animation frame: VP8, 24 x 16"},
      {"anim.webp", "ANMF", 1, "webp", 7, 6, "Animation frame: VP8L, 7 x 6"},
      {"mjpeg.avi", "00dc", 1, "jpeg", 32, 24, "MJPEG frame 2 of stream 0, 32 x 24"},
      {"rawvideo.avi", "00dc", 0, "bmp", 20, 14,
       "Uncompressed frame 1 of stream 0, 20 x 14, 24 bits"},
      {"cursor.ani", "icon", 0, "ico", 16, 16, "Icon, 16 x 16"},
      {"cursor.ani", "icon", 1, "cur", 16, 16, "Cursor, 16 x 16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.node);
    auto file = riff::FileSource::Open(std::string(TAVREL_PREVIEW_REAL_DIR) + c.file);
    ASSERT_TRUE(file);
    riff::ChunkTree tree;
    riff::WalkFile(*file, file->Size(), tree);
    const auto nodes = Named(tree, c.node);
    // Guards nodes[c.nth] below, so a file holding fewer chunks of that id fails here.
    ASSERT_GT(nodes.size(), c.nth);
    const auto image = preview::FindImageSource(tree, *file, nodes[c.nth]);
    ASSERT_TRUE(image);
    // An empty refusal alongside a format is what an accepted picture looks like; the Refusals
    // test expects the reverse.
    EXPECT_EQ(image->refusal, "");
    EXPECT_EQ(image->format, c.format);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->caption, c.caption);
    EXPECT_FALSE(image->file.empty());
    // Nothing else in these files is a picture.
    for (int32_t n = 0; n < int32_t(tree.size()); ++n) {
      const std::string text = tree.Text(n);
      if (text == "VP8 " || text == "VP8L" || text == "ALPH" || text == "ANMF" || text == "00dc" ||
          text == "icon")
        continue;
      EXPECT_FALSE(preview::FindImageSource(tree, *file, n)) << text;
    }
  }
}

// The source is taken by reference because FindImageSource later reads the same source the tree
// was walked from.
riff::ChunkTree Walk(riff::MemorySource& source, size_t size) {
  riff::ChunkTree tree;
  riff::WalkFile(source, size, tree);
  return tree;
}

// A stream list whose strf is a BITMAPINFOHEADER of the given size, bits and compression.
Bytes AviWithFrame(int32_t width, int32_t height, uint16_t bits, const Bytes& compression,
                   const Bytes& frame) {
  // 40 bytes in all: header size 40, width, height (cast, so a negative height keeps its two's
  // complement bits), one plane, bits, the 4-byte compression, then 20 zero bytes.
  const Bytes strf = Cat({Le32(40), Le32(uint32_t(width)), Le32(uint32_t(height)), Le16(1),
                          Le16(bits), compression, Bytes(20, 0)});
  // The frame goes in a 00db chunk of movi, after a stream list with a zeroed strh before the
  // strf.
  return List("RIFF", "AVI ",
              {List("LIST", "hdrl",
                    {List("LIST", "strl", {Chunk("strh", Bytes(56, 0)), Chunk("strf", strf)})}),
               List("LIST", "movi", {Chunk("00db", frame)})});
}

// Every fixture is recognised as a picture yet refused: FindImageSource must still return a value
// carrying the exact refusal and no format.
TEST(ImageSource, Refusals) {
  const struct {
    const char* name;
    Bytes file;
    const char* node;
    // Worked numbers: a 4 x 4 frame of 24 bits has rows of 12 bytes, 48 in all, so 47 falls one
    // short; the VP8L header's 0x0FFFFFFF sets both 14-bit dimension fields to 16383, giving 16384
    // x 16384, within the side limit but over the pixel limit; the cut case claims 400 bytes and
    // holds 4.
    std::string refusal;
  } cases[] = {
      {"a DIB frame shorter than its size", AviWithFrame(4, 4, 24, Le32(0), Bytes(47, 1)), "00db",
       "The frame holds 47 bytes; a 4 x 4 frame of 24 bits needs 48."},
      {"frames of another codec", AviWithFrame(4, 4, 24, Raw("H264"), Bytes(10, 1)), "00db",
       "Frames compressed as 'H264' are not previewed: MJPEG and uncompressed frames are."},
      {"a frame larger than the limits", AviWithFrame(20000, 4, 24, Raw("MJPG"), Bytes(10, 1)),
       "00db",
       "A picture of 20000 x 4 pixels is not shown: at most 67108864 pixels, 16384 on a side."},
      {"an empty frame", AviWithFrame(4, 4, 24, Raw("MJPG"), {}), "00db",
       "The frame is empty (a dropped or repeated frame)."},
      {"a VP8L bitstream of 16384 x 16384",
       List("RIFF", "WEBP", {Chunk("VP8L", Cat({Bytes{0x2F}, Le32(0x0FFFFFFF), Bytes(4, 0)}))}),
       "VP8L",
       "A picture of 16384 x 16384 pixels is not shown: at most 67108864 pixels, 16384 on a "
       "side."},
      {"a VP8 chunk without its start code", List("RIFF", "WEBP", {Chunk("VP8 ", Bytes(12, 0))}),
       "VP8 ", "The bitstream does not start as a VP8 or VP8L frame does."},
      {"an icon that is no ICO file",
       List("RIFF", "ACON", {List("LIST", "fram", {Chunk("icon", Raw("GIF89a"))})}), "icon",
       "The frame is no icon or cursor (it does not start as an ICO file does)."},
      {"a cut chunk", List("RIFF", "WEBP", {Chunk("VP8L", Bytes(4, 0), 400)}, 412), "VP8L",
       "The file ends inside the chunk: no picture."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    riff::MemorySource source(c.file);
    const riff::ChunkTree tree = Walk(source, c.file.size());
    const auto nodes = Named(tree, c.node);
    ASSERT_FALSE(nodes.empty());
    const auto image = preview::FindImageSource(tree, source, nodes[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->refusal, c.refusal);
    EXPECT_TRUE(image->format.empty());
  }
}

// Each entry is four bytes, red, green, blue and a flags byte; 255, 128, 0 becomes 0xFFFF8000 with
// alpha FF on top, and the 4 of the second entry is dropped.
TEST(ImageSource, PaletteColours) {
  // Two entries stated, three held: the stated count rules; then one stated, none held.
  const Bytes data =
      Cat({Le16(0x0300), Le16(2), Bytes{255, 128, 0, 0}, Bytes{1, 2, 3, 4}, Bytes{9, 9, 9, 0}});
  const Bytes pal = List("RIFF", "PAL ", {Chunk("data", data)});
  riff::MemorySource source(pal);
  const riff::ChunkTree tree = Walk(source, pal.size());
  // Node 1 is the data chunk, the first node after the RIFF form at node 0.
  const auto image = preview::FindImageSource(tree, source, 1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->colours, (std::vector<uint32_t>{0xFFFF8000u, 0xFF010203u}));
  EXPECT_EQ(image->caption, "Palette, 2 colours");

  // One entry stated, no entry bytes held: colours stay empty and the caption names both counts.
  const Bytes shortPal = List("RIFF", "PAL ", {Chunk("data", Cat({Le16(0x0300), Le16(1)}))});
  riff::MemorySource shortSource(shortPal);
  const riff::ChunkTree shortTree = Walk(shortSource, shortPal.size());
  const auto none = preview::FindImageSource(shortTree, shortSource, 1);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->colours.empty());
  EXPECT_EQ(none->caption, "Palette, 0 colours (1 stated)");
}

TEST(ImageSource, DibFrameAsBmpFile) {
  // 2 x 2, 32 bits: the BMP file is its 14-byte header, the bitmap header, the pixels.
  const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Height -2 is a top-down bitmap whose reported height is 2; 2 x 2 at 32 bits is 16 bytes,
  // exactly the frame given.
  const Bytes avi = AviWithFrame(2, -2, 32, Le32(0), pixels);
  riff::MemorySource source(avi);
  const riff::ChunkTree tree = Walk(source, avi.size());
  const auto image = preview::FindImageSource(tree, source, Named(tree, "00db")[0]);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->format, "bmp");
  EXPECT_EQ(image->height, 2u);
  ASSERT_EQ(image->file.size(), 14u + 40 + 16);
  // The file header: "BM", file size 70 = 14 + 40 + 16, a reserved zero, and pixel offset 54 = 14
  // + 40.
  EXPECT_EQ(Bytes(image->file.begin(), image->file.begin() + 14),
            Cat({Raw("BM"), Le32(70), Le32(0), Le32(54)}));
  EXPECT_EQ(Bytes(image->file.end() - 16, image->file.end()), pixels);
}

}  // namespace
