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

// A WAV with fact, cue points, sampler, instrument and broadcast chunks, labels, INFO, a
// playlist, peak values and iXML.
inline Bytes WavForm() {
  const Bytes cue = Cat({Le32s({2}), Le32s({1, 0}), Raw("data"), Le32s({0, 0, 0}), Le32s({2, 500}),
                         Raw("data"), Le32s({0, 0, 500})});
  const Bytes smpl = Le32s({0, 0, 22675, 60, 0, 0, 0, 1, 0, 1, 0, 0, 999, 0, 0});
  const Bytes inst = {60, 0xFB, 3, 0, 127, 1, 127};
  const Bytes bext =
      Cat({Text("Field recording, take 3", 256), Text("Tavrel", 32), Zeros(602 - 288)});
  const Bytes ltxt = Cat({Le32s({2, 500}), Raw("rgn "), Le16s({0, 0, 0, 0})});
  const Bytes peak = Le32s({1, 1797465600, 0x3F000000, 120, 0x3E800000, 7});  // 0.5, 0.25
  return List(
      "RIFF", "WAVE",
      {Chunk("fmt ", WavFmtPcm()), Chunk("fact", Le32s({1000})), Chunk("cue ", cue),
       Chunk("smpl", smpl), Chunk("inst", inst), Chunk("bext", bext), Chunk("data", WavData()),
       List("LIST", "adtl",
            {Chunk("labl", Cat({Le32s({1}), Text("Start", 6)})),
             Chunk("note", Cat({Le32s({2}), Text("Second cue", 11)})), Chunk("ltxt", ltxt)}),
       List("LIST", "INFO",
            {Chunk("INAM", Text("Test tone", 10)), Chunk("IART", Text("Tavrel", 7)),
             Chunk("ICRD", Text("2026-12-16", 11)), Chunk("ISFT", Text("tavrel samples", 15))}),
       Chunk("plst", Le32s({1, 2, 500, 3})), Chunk("PEAK", peak),
       Chunk("iXML", Text("<BWFXML><PROJECT>Tone</PROJECT></BWFXML>", 41))});
}

// An AVI with its header list, a video stream with its OpenDML index, an audio stream, the
// OpenDML header, INFO, frames with their standard index chunk, and the old index.
inline Bytes AviForm() {
  const Bytes avih = Le32s({40000, 100000, 0, 0x10, 3, 0, 1, 4096, 320, 240, 0, 0, 0, 0});
  const Bytes strh = Cat({Raw("vids"), Raw("MJPG"), Le32s({0}), Le16s({0, 0}),
                          Le32s({0, 1, 25, 0, 3, 4096, 0xFFFFFFFF, 0}), Le16s({0, 0, 320, 240})});
  const Bytes strf =
      Cat({Le32s({40, 320, 240}), Le16s({1, 24}), Raw("MJPG"), Le32s({230400, 0, 0, 0, 0})});
  const Bytes dmlh = Cat({Le32s({3}), Zeros(244)});
  const Bytes strhAudio = Cat({Raw("auds"), Zeros(4), Le32s({0}), Le16s({0, 0}),
                               Le32s({0, 1, 8000, 0, 4, 4, 0xFFFFFFFF, 1}), Le16s({0, 0, 0, 0})});
  const Bytes strfAudio = Cat({Le16s({1, 1}), Le32s({8000, 8000}), Le16s({1, 8})});
  // The OpenDML index of the video stream: one standard index chunk of three frames.
  const Bytes indx = Cat({Le16s({4}), Bytes{0, 0}, Le32s({1}), Raw("00dc"), Zeros(12),
                          Le32s({0x2F6, 0}), Le32s({56, 3})});
  const Bytes ix00 = Cat({Le16s({2}), Bytes{0, 1}, Le32s({3}), Raw("00dc"), Le32s({0x2B2, 0, 0}),
                          Le32s({8, 5, 22, 0x80000008u, 38, 6})});
  const Bytes idx1 = Cat({Raw("00dc"), Le32s({0x10, 4, 5}), Raw("00dc"), Le32s({0, 18, 8}),
                          Raw("00dc"), Le32s({0x10, 34, 6})});
  return List("RIFF", "AVI ",
              {List("LIST", "hdrl",
                    {Chunk("avih", avih),
                     List("LIST", "strl",
                          {Chunk("strh", strh), Chunk("strf", strf),
                           Chunk("strn", Text("Video", 6)), Chunk("indx", indx)}),
                     List("LIST", "strl", {Chunk("strh", strhAudio), Chunk("strf", strfAudio)}),
                     List("LIST", "odml", {Chunk("dmlh", dmlh)})}),
               List("LIST", "INFO", {Chunk("ISFT", Text("tavrel samples", 15))}),
               List("LIST", "movi",
                    {Chunk("00dc", Raw("frame")), Chunk("00dc", Raw("frame 2!")),
                     Chunk("00dc", Raw("frame3")),
                     List("LIST", "rec ", {Chunk("01wb", Raw("pcm!"))}), Chunk("ix00", ix00)}),
               Chunk("idx1", idx1)});
}

// An OpenDML AVI: the AVI form, then a further RIFF chunk of more frames with their index.
inline Bytes OpenDmlForm() {
  const Bytes ix00 = Cat({Le16s({2}), Bytes{0, 1}, Le32s({1}), Raw("00dc"), Le32s({894, 0, 0}),
                          Le32s({8, 7})});
  return Cat({AviForm(), List("RIFF", "AVIX",
                              {List("LIST", "movi", {Chunk("00dc", Raw("frame 4")),
                                                     Chunk("ix00", ix00)})})});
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
  // One preset of one instrument of one sample, each list ended by its terminal record.
  const Bytes phdr = Cat({Text("Piano", 20), Le16s({0, 0, 0}), Le32s({0, 0, 0}), Text("EOP", 20),
                          Le16s({0, 0, 1}), Le32s({0, 0, 0})});
  const Bytes inst = Cat({Text("Piano C4", 20), Le16s({0}), Text("EOI", 20), Le16s({1})});
  const Bytes shdr = Cat({Text("C4", 20), Le32s({0, 32, 8, 24, 22050}), Bytes{60, 0xFE},
                          Le16s({0, 1}), Text("EOS", 20), Zeros(26)});
  return List(
      "RIFF", "sfbk",
      {List("LIST", "INFO",
            {Chunk("ifil", Le16s({2, 1})), Chunk("isng", Text("EMU8000", 8)),
             Chunk("INAM", Text("Tavrel test bank", 17)), Chunk("irom", Text("1MGM", 5)),
             Chunk("iver", Le16s({1, 0})), Chunk("ICOP", Text("none", 5))}),
       List("LIST", "sdta", {Chunk("smpl", Zeros(92))}),
       List("LIST", "pdta",
            {Chunk("phdr", phdr), Chunk("pbag", Le16s({0, 0, 1, 0})), Chunk("pmod", Zeros(10)),
             Chunk("pgen", Le16s({41, 0, 0, 0})), Chunk("inst", inst),
             Chunk("ibag", Le16s({0, 0, 2, 0})), Chunk("imod", Zeros(10)),
             Chunk("igen", Le16s({43, 0x7F00, 53, 0, 0, 0})), Chunk("shdr", shdr)})});
}

// An animated cursor: INFO, its header, the rate and order of its three steps, two frames.
inline Bytes AconForm() {
  return List("RIFF", "ACON",
              {List("LIST", "INFO", {Chunk("INAM", Text("Spinner", 8))}),
               Chunk("anih", Le32s({36, 2, 3, 0, 0, 0, 0, 10, 3})),
               Chunk("rate", Le32s({10, 20, 10})), Chunk("seq ", Le32s({0, 1, 0})),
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
