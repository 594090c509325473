// Small files of the RIFF forms people open, laid out as their public format documents
// describe them. The tests of the shipped descriptions and the sample generator use them.
#pragma once

#include "support/riff_builder.h"

namespace testing_support {

inline Bytes Zeros(size_t n) {
  return Bytes(n, 0);
}
inline Bytes Text(std::string_view text, size_t size) {
  Bytes out(text.begin(), text.end());
  out.resize(size, 0);
  return out;
}
inline Bytes Le16s(std::initializer_list<uint16_t> values) {
  Bytes out;
  for (uint16_t v : values) {
    const auto b = Le16(v);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}
inline Bytes Le32s(std::initializer_list<uint32_t> values) {
  Bytes out;
  for (uint32_t v : values) PutLe32(out, v);
  return out;
}

inline Bytes WavFmtPcm() {
  return Cat({Le16s({1, 2}), Le32s({44100, 176400}), Le16s({4, 16})});
}

inline Bytes WavData() {
  Bytes data(4000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  return data;
}

// A WAV with fact, cue points, sampler, instrument and broadcast chunks, labels and INFO.
inline Bytes WavForm() {
  const Bytes cue = Cat({Le32s({2}), Le32s({1, 0}), Raw("data"), Le32s({0, 0, 0}), Le32s({2, 500}),
                         Raw("data"), Le32s({0, 0, 500})});
  const Bytes smpl = Le32s({0, 0, 22675, 60, 0, 0, 0, 1, 0, 1, 0, 0, 999, 0, 0});
  const Bytes inst = {60, 0xFB, 3, 0, 127, 1, 127};
  const Bytes bext =
      Cat({Text("Field recording, take 3", 256), Text("Tavrel", 32), Zeros(602 - 288)});
  const Bytes ltxt = Cat({Le32s({2, 500}), Raw("rgn "), Le16s({0, 0, 0, 0})});
  return List(
      "RIFF", "WAVE",
      {Chunk("fmt ", WavFmtPcm()), Chunk("fact", Le32s({1000})), Chunk("cue ", cue),
       Chunk("smpl", smpl), Chunk("inst", inst), Chunk("bext", bext), Chunk("data", WavData()),
       List("LIST", "adtl",
            {Chunk("labl", Cat({Le32s({1}), Text("Start", 6)})),
             Chunk("note", Cat({Le32s({2}), Text("Second cue", 11)})), Chunk("ltxt", ltxt)}),
       List("LIST", "INFO",
            {Chunk("INAM", Text("Test tone", 10)), Chunk("IART", Text("Tavrel", 7)),
             Chunk("ICRD", Text("2026-12-16", 11)), Chunk("ISFT", Text("tavrel samples", 15))})});
}

// An AVI with its header list, one video stream, OpenDML header, INFO, frames and index.
inline Bytes AviForm() {
  const Bytes avih = Le32s({40000, 100000, 0, 0x10, 3, 0, 1, 4096, 320, 240, 0, 0, 0, 0});
  const Bytes strh = Cat({Raw("vids"), Raw("MJPG"), Le32s({0}), Le16s({0, 0}),
                          Le32s({0, 1, 25, 0, 3, 4096, 0xFFFFFFFF, 0}), Le16s({0, 0, 320, 240})});
  const Bytes strf =
      Cat({Le32s({40, 320, 240}), Le16s({1, 24}), Raw("MJPG"), Le32s({230400, 0, 0, 0, 0})});
  const Bytes dmlh = Cat({Le32s({3}), Zeros(244)});
  Bytes idx1;
  for (uint32_t i = 0; i < 3; ++i)
    idx1 = Cat({idx1, Raw("00dc"), Le32s({0x10, 4 + i * 14, 5 + (i == 1 ? 3u : 0u)})});
  return List(
      "RIFF", "AVI ",
      {List("LIST", "hdrl",
            {Chunk("avih", avih),
             List("LIST", "strl",
                  {Chunk("strh", strh), Chunk("strf", strf), Chunk("strn", Text("Video", 6))}),
             List("LIST", "odml", {Chunk("dmlh", dmlh)})}),
       List("LIST", "INFO", {Chunk("ISFT", Text("tavrel samples", 15))}),
       List("LIST", "movi",
            {Chunk("00dc", Raw("frame")), Chunk("00dc", Raw("frame 2!")),
             Chunk("00dc", Raw("frame3")), List("LIST", "rec ", {Chunk("01wb", Raw("pcm!"))})}),
       Chunk("idx1", idx1)});
}

// An animated WebP: extended header, animation parameters and one frame.
inline Bytes WebpAnimatedForm() {
  const Bytes vp8x = {0x12, 0, 0, 0, 99, 0, 0, 49, 0, 0};  // alpha and animation, 100 x 50
  const Bytes anim = Cat({Bytes{0x10, 0x20, 0x30, 0xFF}, Le16s({0})});
  const Bytes anmf = Cat({Zeros(6), Bytes{99, 0, 0, 49, 0, 0}, Bytes{100, 0, 0, 0},
                          Chunk("VP8L", Bytes{0x2F, 0x63, 0x00, 0x31})});
  return List("RIFF", "WEBP", {Chunk("VP8X", vp8x), Chunk("ANIM", anim), Chunk("ANMF", anmf)});
}

// A still WebP with an alpha channel.
inline Bytes WebpStillForm() {
  return List("RIFF", "WEBP",
              {Chunk("VP8X", Bytes{0x10, 0, 0, 0, 15, 0, 0, 15, 0, 0}),
               Chunk("ALPH", Bytes{0x01, 0xAA, 0xBB}), Chunk("VP8 ", Zeros(10))});
}

// A SoundFont 2 bank: INFO, sample data and the (empty) preset data records.
inline Bytes SoundFontForm() {
  return List(
      "RIFF", "sfbk",
      {List("LIST", "INFO",
            {Chunk("ifil", Le16s({2, 1})), Chunk("isng", Text("EMU8000", 8)),
             Chunk("INAM", Text("Tavrel test bank", 17)), Chunk("irom", Text("1MGM", 5)),
             Chunk("iver", Le16s({1, 0})), Chunk("ICOP", Text("none", 5))}),
       List("LIST", "sdta", {Chunk("smpl", Zeros(92))}),
       List("LIST", "pdta",
            {Chunk("phdr", Zeros(76)), Chunk("pbag", Zeros(8)), Chunk("pmod", Zeros(10)),
             Chunk("pgen", Zeros(4)), Chunk("inst", Zeros(44)), Chunk("ibag", Zeros(8)),
             Chunk("imod", Zeros(10)), Chunk("igen", Zeros(4)), Chunk("shdr", Zeros(92))})});
}

// An animated cursor: INFO, its header, and two frames.
inline Bytes AconForm() {
  return List("RIFF", "ACON",
              {List("LIST", "INFO", {Chunk("INAM", Text("Spinner", 8))}),
               Chunk("anih", Le32s({36, 2, 2, 0, 0, 0, 0, 10, 1})),
               List("LIST", "fram", {Chunk("icon", Zeros(22)), Chunk("icon", Zeros(22))})});
}

// A DLS collection of one drum instrument with one region, and its wave pool.
inline Bytes DlsForm() {
  const Bytes wsmp =
      Cat({Le32s({20}), Le16s({60, 0xFFFE}), Le32s({0, 0, 1}), Le32s({16, 0, 10, 100})});
  return List(
      "RIFF", "DLS ",
      {Chunk("colh", Le32s({1})), Chunk("vers", Le16s({2, 1, 4, 3})),
       List("LIST", "lins",
            {List("LIST", "ins ",
                  {Chunk("insh", Le32s({1, 0x80000000u, 5})),
                   List("LIST", "lrgn",
                        {List("LIST", "rgn ",
                              {Chunk("rgnh", Le16s({0, 127, 0, 127, 1, 0})), Chunk("wsmp", wsmp),
                               Chunk("wlnk", Cat({Le16s({0, 0}), Le32s({1, 0})}))})}),
                   List("LIST", "lart", {Chunk("art1", Le32s({8, 0}))})})}),
       Chunk("ptbl", Le32s({8, 1, 0})),
       List("LIST", "wvpl",
            {List("LIST", "wave",
                  {Chunk("fmt ", Cat({Le16s({1, 1}), Le32s({22050, 44100}), Le16s({2, 16})})),
                   Chunk("data", Zeros(16))})})});
}

// A RIFF palette and a RIFF MIDI file: lists whose data chunks stay undescribed.
inline Bytes PalForm() {
  return List("RIFF", "PAL ", {Chunk("data", Cat({Le16s({0x300, 1}), Bytes{255, 128, 0, 0}}))});
}
inline Bytes RmidForm() {
  const Bytes smf = Cat({Raw("MThd"), Bytes{0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, Raw("MTrk"),
                         Bytes{0, 0, 0, 4, 0, 0xFF, 0x2F, 0}});
  return List("RIFF", "RMID",
              {Chunk("data", smf), List("LIST", "INFO", {Chunk("INAM", Text("Silence", 8))})});
}

// The WAV form cut off inside its data chunk.
inline Bytes TruncatedWav() {
  Bytes wav = WavForm();
  wav.resize(1200);
  return wav;
}

}  // namespace testing_support
