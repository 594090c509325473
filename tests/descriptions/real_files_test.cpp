// The shipped description library on real files: files from Debian packages and files
// written by outside tools (see real/SOURCES.md), each opened as the viewer opens it with
// the library beside the program. The values expected below were read from the same files
// by independent readers, named beside each group; a field of the library that reads from
// the wrong place, or the wrong width, shows a different value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "inspector/node_report.h"
#include "inspector/open_riff.h"
#include "riff/fourcc.h"

namespace {

struct Opened {
  descriptions::DescriptionTables tables;
  inspector::OpenedRiff riff;
};

std::unique_ptr<Opened> Open(const std::string& name) {
  auto opened = std::make_unique<Opened>();
  opened->riff =
      inspector::OpenRiff(std::string(TAVREL_REAL_DIR) + name, TAVREL_RLD_DIR, opened->tables);
  return opened;
}

// The fields shown for the `occurrence`th node (in file order) whose text is `node`.
std::vector<inspector::FieldItem> FieldsOf(Opened& opened, std::string_view node, int occurrence) {
  const riff::ChunkTree& tree = opened.riff.tree;
  for (size_t i = 0; i < tree.size(); ++i) {
    if (tree.Text(int32_t(i)) != node || occurrence-- > 0) continue;
    return inspector::ReportNode(*opened.riff.file, tree, int32_t(i), opened.tables, false, ".")
        .fields;
  }
  ADD_FAILURE() << "no node " << node;
  return {};
}

struct Expected {
  const char* file;
  const char* node;  // the node's text in the tree
  int occurrence;    // 0 for the first node of that text
  const char* field;
  const char* value;
};

const Expected kExpected[] = {
    // WAVE format chunks, by format tag. ffprobe -show_streams (codec_tag, channels,
    // sample_rate, bits_per_sample, channel_layout) and exiftool -a -G1 (Encoding,
    // AvgBytesPerSec, NumberOfSamples from fact). Samples per block: ffprobe's duration_ts
    // of a file of whole blocks over its number of blocks.
    {"adpcm_ms.wav", "fmt ", 0, "Format tag", "0002 (Microsoft ADPCM)"},
    {"adpcm_ms.wav", "fmt ", 0, "Byte rate", "16000"},
    {"adpcm_ms.wav", "fmt ", 0, "Bits per sample", "4"},
    {"adpcm_ms.wav", "fmt ", 0, "Samples per block", "2036"},
    {"adpcm_ms.wav", "fmt ", 0, "Coefficients", "7"},
    {"adpcm_ms.wav", "fact", 0, "Sample frames", "2036"},
    {"adpcm_ima.wav", "fmt ", 0, "Format tag", "0011 (IMA ADPCM)"},
    {"adpcm_ima.wav", "fmt ", 0, "Samples per block", "2041"},
    {"gsm_ms.wav", "fmt ", 0, "Format tag", "0031 (GSM 6.10)"},
    {"gsm_ms.wav", "fmt ", 0, "Byte rate", "1625"},
    {"gsm_ms.wav", "fmt ", 0, "Samples per block", "320"},
    {"gsm_ms.wav", "fact", 0, "Sample frames", "960"},
    {"mp3.wav", "fmt ", 0, "Format tag", "0055 (MPEG Layer 3)"},
    {"mp3.wav", "fmt ", 0, "Sample rate", "22050"},
    {"mp3.wav", "fmt ", 0, "Byte rate", "4000"},
    {"mp3.wav", "fact", 0, "Sample frames", "7720"},
    {"mp2.wav", "fmt ", 0, "Format tag", "0050 (MPEG)"},  // ffprobe: mp2, 64000 b/s, mono
    {"mp2.wav", "fmt ", 0, "Layer", "2 (Layer 2)"},
    {"mp2.wav", "fmt ", 0, "Bit rate", "64000"},
    {"mp2.wav", "fmt ", 0, "Mode", "8 (Single channel)"},
    {"mp2.wav", "fact", 0, "Sample frames", "2304"},
    {"alaw.wav", "fmt ", 0, "Format tag", "0006 (A-law)"},
    {"mulaw.wav", "fmt ", 0, "Format tag", "0007 (mu-law)"},
    {"ext6ch24.wav", "fmt ", 0, "Format tag", "FFFE (Extensible)"},
    {"ext6ch24.wav", "fmt ", 0, "Channels", "6"},
    {"ext6ch24.wav", "fmt ", 0, "Byte rate", "144000"},
    // Speakers: ffprobe's channel_layout (5.1 is FL FR FC LFE BL BR; mono is FC; stereo).
    {"ext6ch24.wav", "fmt ", 0, "Back right", "True"},
    {"ext6ch24.wav", "fmt ", 0, "Low frequency", "True"},
    {"ext6ch24.wav", "fmt ", 0, "Front left of centre", "False"},
    {"ext6ch24.wav", "fmt ", 0, "Subformat", "00000001-0000-0010-8000-00AA00389B71 (PCM)"},
    {"float32.wav", "fmt ", 0, "Front centre", "True"},
    {"float32.wav", "fmt ", 0, "Front left", "False"},
    {"float32.wav", "fmt ", 0, "Subformat", "00000003-0000-0010-8000-00AA00389B71 (IEEE float)"},
    {"float32.wav", "fact", 0, "Sample frames", "800"},
    {"test-48000Hz-2ch-64bit-float-le-wavex.wav", "fmt ", 0, "Bits per sample", "64"},
    {"test-48000Hz-2ch-64bit-float-le-wavex.wav", "fmt ", 0, "Front right", "True"},
    {"test-48000Hz-2ch-64bit-float-le-wavex.wav", "fmt ", 0, "Front centre", "False"},
    {"test-48000Hz-2ch-64bit-float-le-wavex.wav", "fmt ", 0, "Subformat",
     "00000003-0000-0010-8000-00AA00389B71 (IEEE float)"},
    {"test-8000Hz-le-3ch-5S-24bit.wav", "fmt ", 0, "Byte rate", "72000"},
    {"test-8000Hz-le-3ch-5S-24bit.wav", "fmt ", 0, "Bits per sample", "24"},
    {"test-8000Hz-le-1ch-1byte-ulaw.wav", "fact", 0, "Sample frames", "9"},
    // PEAK: sndfile-info ("Ch Position Value": 300, 0.8 on both channels; time stamp).
    {"test-48000Hz-2ch-64bit-float-le-wavex.wav", "PEAK", 0, "Time stamp", "1444847573"},
    {"test-48000Hz-2ch-64bit-float-le-wavex.wav", "PEAK", 0, "Channel 2: Peak", "0.8000000"},
    {"test-48000Hz-2ch-64bit-float-le-wavex.wav", "PEAK", 0, "Channel 2: Position", "300"},
    // cue, smpl, adtl: sndfile-info (cue points and loops field by field), exiftool
    // (Manufacturer 71, SamplePeriod, SMPTEFormat "25 fps", CuePointLabel "2 Release").
    {"cues.wav", "cue ", 0, "Cue points", "2"},
    {"cues.wav", "cue ", 0, "Cue point 2: ID", "2"},
    {"cues.wav", "cue ", 0, "Cue point 2: Position", "1200"},
    {"cues.wav", "cue ", 0, "Cue point 2: Chunk", "data"},
    {"cues.wav", "cue ", 0, "Cue point 2: Sample offset", "1200"},
    {"cues.wav", "smpl", 0, "Manufacturer", "71"},
    {"cues.wav", "smpl", 0, "Sample period (ns)", "125000"},
    {"cues.wav", "smpl", 0, "MIDI unity note", "64"},
    {"cues.wav", "smpl", 0, "SMPTE format", "25 (25 frames per second)"},
    {"cues.wav", "smpl", 0, "Sample loops", "2"},
    {"cues.wav", "smpl", 0, "Loop 1: Type", "1 (Alternating)"},
    {"cues.wav", "smpl", 0, "Loop 1: End", "900"},
    {"cues.wav", "smpl", 0, "Loop 1: Play count (0: endless)", "2"},
    {"cues.wav", "smpl", 0, "Loop 2: Start", "1000"},
    {"cues.wav", "smpl", 0, "Loop 2: End", "1500"},
    {"cues.wav", "labl", 1, "Cue point ID", "2"},
    {"cues.wav", "labl", 1, "Label", "Release"},
    {"cues.wav", "note", 0, "Note", "first hit"},
    {"cues.wav", "INAM", 0, "Text", "Cue test"},
    // bext: exiftool (Description, Originator, OriginatorReference, DateTimeOriginal,
    // TimeReference, BWFVersion, CodingHistory).
    {"bext.wav", "bext", 0, "Description", "Take two"},
    {"bext.wav", "bext", 0, "Originator", "Tavrel tests"},
    {"bext.wav", "bext", 0, "Originator reference", "TVRL0001"},
    {"bext.wav", "bext", 0, "Origination date", "2026-12-17"},
    {"bext.wav", "bext", 0, "Origination time", "04:05:06"},
    {"bext.wav", "bext", 0, "Time reference (samples since midnight)", "48000"},
    {"bext.wav", "bext", 0, "Version", "1"},
    {"bext.wav", "bext", 0, "Coding history", "A=PCM,F=8000,W=16,M=mono,T=ffmpeg"},
    // id3: exiftool -v3 ("ID3v2.4.0", the directory's 282 bytes after the header, each
    // frame's tag and size: COMM's 176 is syncsafe in version 4, plain in version 3).
    {"id3v24.wav", "id3 ", 0, "Version, major", "4"},
    {"id3v24.wav", "id3 ", 0, "Tag size (after the header)", "282"},
    {"id3v24.wav", "id3 ", 0, "Frame 1: ID", "TIT2"},
    {"id3v24.wav", "id3 ", 0, "Frame 1: Size", "8"},
    {"id3v24.wav", "id3 ", 0, "Frame 4: ID", "TALB"},
    {"id3v24.wav", "id3 ", 0, "Frame 4: Size", "21"},
    {"id3v24.wav", "id3 ", 0, "Frame 5: ID", "COMM"},
    {"id3v24.wav", "id3 ", 0, "Frame 5: Size", "176"},
    {"id3v24.wav", "id3 ", 0, "Padding", "16 bytes"},  // 292 - 10 - 266 of frames
    {"id3v23.wav", "id3 ", 0, "Version, major", "3"},
    {"id3v23.wav", "id3 ", 0, "Tag size (after the header)", "291"},
    {"id3v23.wav", "id3 ", 0, "Frame 1: Size", "17"},
    {"id3v23.wav", "id3 ", 0, "Frame 5: ID", "COMM"},
    {"id3v23.wav", "id3 ", 0, "Frame 5: Size", "176"},
    // id3 frames' text: exiftool -a -G1 (Title "Tone \u00C5", Artist, Album "Caf\u00E9",
    // Genre, Comment-deu "(Note) Gr\u00FC\u00DFe", UserDefinedText "(Mood) Calm",
    // PictureMIMEType image/png, PictureType Front Cover, PictureDescription Cover,
    // Picture 48 bytes) and mutagen's frames for the encodings (UTF16BE, UTF8, LATIN1,
    // UTF16 in version 4; UTF16 and LATIN1 only in version 3).
    {"id3frames24.wav", "id3 ", 0, "Frame 1: Encoding", "2 (UTF-16BE)"},
    {"id3frames24.wav", "id3 ", 0, "Frame 1: Text 1", "Tone \xC3\x85"},
    {"id3frames24.wav", "id3 ", 0, "Frame 2: Encoding", "3 (UTF-8)"},
    {"id3frames24.wav", "id3 ", 0, "Frame 2: Text 1", "Tavrel \xE2\x99\xAA"},
    {"id3frames24.wav", "id3 ", 0, "Frame 3: Text 1", "Caf\xC3\xA9"},
    {"id3frames24.wav", "id3 ", 0, "Frame 4: Encoding", "1 (UTF-16)"},
    {"id3frames24.wav", "id3 ", 0, "Frame 4: Text 1", "Test"},
    {"id3frames24.wav", "id3 ", 0, "Frame 5: Encoding", "3 (UTF-8)"},
    {"id3frames24.wav", "id3 ", 0, "Frame 5: Language", "deu"},
    {"id3frames24.wav", "id3 ", 0, "Frame 5: Description", "Note"},
    {"id3frames24.wav", "id3 ", 0, "Frame 5: Text",
     "Gr\xC3\xBC\xC3\x9F"
     "e"},
    {"id3frames24.wav", "id3 ", 0, "Frame 6: ID", "TXXX"},
    {"id3frames24.wav", "id3 ", 0, "Frame 6: Description", "Mood"},
    {"id3frames24.wav", "id3 ", 0, "Frame 6: Value", "Calm"},
    {"id3frames24.wav", "id3 ", 0, "Frame 7: MIME type", "image/png"},
    {"id3frames24.wav", "id3 ", 0, "Frame 7: Picture type", "3 (Front cover)"},
    {"id3frames24.wav", "id3 ", 0, "Frame 7: Description", "Cover"},
    {"id3frames24.wav", "id3 ", 0, "Frame 7: Picture", "48 bytes"},
    {"id3frames23.wav", "id3 ", 0, "Frame 1: Encoding", "1 (UTF-16)"},
    {"id3frames23.wav", "id3 ", 0, "Frame 1: Text", "Tone \xC3\x85"},
    {"id3frames23.wav", "id3 ", 0, "Frame 2: Encoding", "1 (UTF-16)"},
    {"id3frames23.wav", "id3 ", 0, "Frame 2: Text", "Tavrel \xE2\x99\xAA"},
    {"id3frames23.wav", "id3 ", 0, "Frame 5: Encoding", "0 (ISO-8859-1)"},
    {"id3frames23.wav", "id3 ", 0, "Frame 5: Language", "deu"},
    {"id3frames23.wav", "id3 ", 0, "Frame 5: Description", "Note"},
    {"id3frames23.wav", "id3 ", 0, "Frame 5: Text",
     "Gr\xC3\xBC\xC3\x9F"
     "e"},
    {"id3frames23.wav", "id3 ", 0, "Frame 6: Description", "Mood"},
    {"id3frames23.wav", "id3 ", 0, "Frame 6: Value", "Calm"},
    {"id3frames23.wav", "id3 ", 0, "Frame 7: Picture type", "3 (Front cover)"},
    {"id3frames23.wav", "id3 ", 0, "Frame 7: Picture", "48 bytes"},
    // Extended headers, several values in a v2.4 text frame, frame flags, and a chunk
    // named "ID3 " (laid out by make/id3more.py). mutagen 1.46: versions (2, 4, 0) and
    // (2, 3, 0), f_extended True, TIT2 text ['One', 'Two'] in UTF-8, TPE1 'Tav' (after its
    // data length), TALB 'Compressed album' (17 bytes with the encoding, from 25 deflated),
    // TCON an unknown (encrypted) frame of 6 bytes, TIT2 'Upper' in v2.3. exiftool -v3 on
    // the v2.4 tag: TPE1 "Flags=DataLen (8 bytes)", TALB "Flags=Compress,DataLen (29
    // bytes)", Title "One/Two", Artist "Tav", Album "Compressed album". (exiftool does not
    // read a chunk named "ID3 ", and in a copy named "id3 " it takes the v2.3 extended
    // header's size as counting itself, so it finds no frames there; the v2.3 document
    // says the size excludes itself, as mutagen reads it.)
    {"id3ext24.wav", "id3 ", 0, "Extended header", "True"},
    {"id3ext24.wav", "id3 ", 0, "Extended header size", "6"},
    {"id3ext24.wav", "id3 ", 0, "Frame 1: ID", "TIT2"},
    {"id3ext24.wav", "id3 ", 0, "Frame 1: Encoding", "3 (UTF-8)"},
    {"id3ext24.wav", "id3 ", 0, "Frame 1: Text 1", "One"},
    {"id3ext24.wav", "id3 ", 0, "Frame 1: Text 2", "Two"},
    {"id3ext24.wav", "id3 ", 0, "Frame 2: ID", "TPE1"},
    {"id3ext24.wav", "id3 ", 0, "Frame 2: Data length indicator", "True"},
    {"id3ext24.wav", "id3 ", 0, "Frame 2: Data length", "4"},
    {"id3ext24.wav", "id3 ", 0, "Frame 2: Text 1", "Tav"},
    {"id3ext24.wav", "id3 ", 0, "Frame 3: ID", "TALB"},
    {"id3ext24.wav", "id3 ", 0, "Frame 3: Size", "29"},
    {"id3ext24.wav", "id3 ", 0, "Frame 3: Compressed", "True"},
    {"id3ext24.wav", "id3 ", 0, "Frame 3: Data length", "17"},
    {"id3ext24.wav", "id3 ", 0, "Frame 3: Compressed data", "25 bytes"},
    {"id3ext24.wav", "id3 ", 0, "Frame 4: ID", "TCON"},
    {"id3ext24.wav", "id3 ", 0, "Frame 4: Size", "6"},
    {"id3ext24.wav", "id3 ", 0, "Frame 4: Encrypted", "True"},
    {"id3ext24.wav", "id3 ", 0, "Frame 4: Encrypted data", "5 bytes"},
    {"id3ext24.wav", "id3 ", 0, "Padding", "8 bytes"},
    {"id3ext23.wav", "ID3 ", 0, "Version, major", "3"},
    {"id3ext23.wav", "ID3 ", 0, "Extended header size", "6"},
    {"id3ext23.wav", "ID3 ", 0, "Padding size", "4"},
    {"id3ext23.wav", "ID3 ", 0, "Frame 1: ID", "TIT2"},
    {"id3ext23.wav", "ID3 ", 0, "Frame 1: Text", "Upper"},
    {"id3ext23.wav", "ID3 ", 0, "Frame 2: ID", "TALB"},
    {"id3ext23.wav", "ID3 ", 0, "Frame 2: Compressed", "True"},
    {"id3ext23.wav", "ID3 ", 0, "Frame 2: Data length", "17"},
    {"id3ext23.wav", "ID3 ", 0, "Frame 2: Compressed data", "25 bytes"},
    {"id3ext23.wav", "ID3 ", 0, "Padding", "4 bytes"},
    // ID3v2.2 (three-letter ids, laid out by make/id3v22.py): exiftool -a -G1 (Title
    // "Tone B", Artist "Tav", Comment "(Note) Version two", PictureFormat PNG, PictureType
    // Front Cover, PictureDescription Cover, Picture 32 bytes); mutagen reads the same.
    {"id3v22.wav", "id3 ", 0, "Version, major", "2"},
    {"id3v22.wav", "id3 ", 0, "Frame 1: ID", "TT2"},
    {"id3v22.wav", "id3 ", 0, "Frame 1: Text", "Tone B"},
    {"id3v22.wav", "id3 ", 0, "Frame 2: Encoding", "1 (UTF-16)"},
    {"id3v22.wav", "id3 ", 0, "Frame 2: Text", "Tav"},
    {"id3v22.wav", "id3 ", 0, "Frame 3: Description", "Note"},
    {"id3v22.wav", "id3 ", 0, "Frame 3: Text", "Version two"},
    {"id3v22.wav", "id3 ", 0, "Frame 4: Image format", "PNG"},
    {"id3v22.wav", "id3 ", 0, "Frame 4: Picture type", "3 (Front cover)"},
    {"id3v22.wav", "id3 ", 0, "Frame 4: Description", "Cover"},
    {"id3v22.wav", "id3 ", 0, "Frame 4: Picture", "32 bytes"},
    {"id3v22.wav", "id3 ", 0, "Padding", "10 bytes"},
    // bext version 2: mediainfo -f (bext_Version 2, LoudnessValue -23.05, LoudnessRange
    // 5.12, MaxTruePeakLevel -1.05, MaxMomentaryLoudness -18.00, MaxShortTermLoudness
    // -20.50) and exiftool (BWFVersion 2, Description).
    {"bext2.wav", "bext", 0, "Version", "2"},
    {"bext2.wav", "bext", 0, "Description", "Loud take"},
    {"bext2.wav", "bext", 0, "Loudness value", "-23.05 LU"},
    {"bext2.wav", "bext", 0, "Loudness range", "5.12 LU"},
    {"bext2.wav", "bext", 0, "Max true peak level", "-1.05 dBTP"},
    {"bext2.wav", "bext", 0, "Max momentary loudness", "-18.00 LU"},
    {"bext2.wav", "bext", 0, "Max short-term loudness", "-20.50 LU"},
    // cart: the fields handed to libsndfile's SF_CART_INFO (make/cart.c); libsndfile ends
    // the tag text with CR LF.
    {"cart.wav", "cart", 0, "Version", "0101"},
    {"cart.wav", "cart", 0, "Title", "Station jingle"},
    {"cart.wav", "cart", 0, "Cut ID", "CUT042"},
    {"cart.wav", "cart", 0, "Category", "JING"},
    {"cart.wav", "cart", 0, "Start time", "06:00:00"},
    {"cart.wav", "cart", 0, "Producer application", "libsndfile"},
    {"cart.wav", "cart", 0, "Level reference", "32768"},
    {"cart.wav", "cart", 0, "Timer 1: Usage", "SEG1"},
    {"cart.wav", "cart", 0, "Timer 1: Value (samples)", "1200"},
    {"cart.wav", "cart", 0, "Timer 2: Usage", "INT "},
    {"cart.wav", "cart", 0, "Timer 2: Value (samples)", "400"},
    {"cart.wav", "cart", 0, "URL", "https://example.org/jingle"},
    {"cart.wav", "cart", 0, "Tag text", "Tag text here\r\n"},
    // INFO: exiftool (Title, Artist, Comment, DateCreated).
    {"pcm16_info.wav", "INAM", 0, "Text", "Tone A"},
    {"pcm16_info.wav", "ICMT", 0, "Text", "made with ffmpeg"},
    {"pcm16_info.wav", "ICRD", 0, "Text", "2026"},
    // levl: no outside reader decodes it; the values are the options ffmpeg was given
    // (-write_peak on -peak_format 2, default 2 points per value and blocks of 256).
    {"peak_on.wav", "levl", 0, "Format", "2 (16-bit)"},
    {"peak_on.wav", "levl", 0, "Points per value", "2"},
    {"peak_on.wav", "levl", 0, "Block size (frames)", "256"},
    {"peak_on.wav", "levl", 0, "Channels", "2"},

    // AVI: exiftool (FrameRate, FrameCount, StreamCount, ImageWidth/Height, StreamType,
    // VideoCodec, AudioSampleRate = rate / scale, AudioSampleCount, SampleSize, Title) and
    // ffprobe (codec_tag_string, width, height, display_aspect_ratio 4:3, and
    // -show_packets: the first packet's pos and size, which idx1 entry 1 must point at).
    {"mjpeg_pcm.avi", "avih", 0, "Microseconds per frame", "200000"},
    {"mjpeg_pcm.avi", "avih", 0, "Total frames (first RIFF only)", "3"},
    {"mjpeg_pcm.avi", "avih", 0, "Streams", "2"},
    {"mjpeg_pcm.avi", "avih", 0, "Width", "16"},
    {"mjpeg_pcm.avi", "avih", 0, "Height", "12"},
    {"mjpeg_pcm.avi", "strh", 0, "Type", "vids (Video)"},
    {"mjpeg_pcm.avi", "strh", 0, "Handler", "MJPG"},
    {"mjpeg_pcm.avi", "strh", 0, "Rate", "5"},
    {"mjpeg_pcm.avi", "strh", 0, "Length", "3"},
    {"mjpeg_pcm.avi", "strh", 1, "Type", "auds (Audio)"},
    {"mjpeg_pcm.avi", "strh", 1, "Rate", "8000"},
    {"mjpeg_pcm.avi", "strh", 1, "Length", "4800"},
    {"mjpeg_pcm.avi", "strh", 1, "Sample size", "1"},
    {"mjpeg_pcm.avi", "strf", 0, "Width", "16"},
    {"mjpeg_pcm.avi", "strf", 0, "Height", "12"},
    {"mjpeg_pcm.avi", "strf", 0, "Compression", "MJPG (Motion JPEG)"},
    {"mjpeg_pcm.avi", "strf", 1, "Format tag", "0001 (PCM)"},
    {"mjpeg_pcm.avi", "strf", 1, "Sample rate", "8000"},
    {"mjpeg_pcm.avi", "strf", 1, "Bits per sample", "8"},
    {"mjpeg_pcm.avi", "vprp", 0, "Aspect ratio, horizontal", "4"},
    {"mjpeg_pcm.avi", "vprp", 0, "Aspect ratio, vertical", "3"},
    {"mjpeg_pcm.avi", "idx1", 0, "Entry 1: Chunk", "00dc"},
    {"mjpeg_pcm.avi", "idx1", 0, "Entry 1: Offset", "4"},  // pos 2324 = movi 2312 + 4 + 8
    {"mjpeg_pcm.avi", "idx1", 0, "Entry 1: Size", "400"},
    {"mjpeg_pcm.avi", "INAM", 0, "Text", "Clip"},
    {"mpeg4_mp3.avi", "strh", 0, "Handler", "FMP4"},
    {"mpeg4_mp3.avi", "strh", 1, "Scale", "32"},  // 1225 / 32 = 38.28, exiftool's rate
    {"mpeg4_mp3.avi", "strh", 1, "Rate", "1225"},
    {"mpeg4_mp3.avi", "strh", 1, "Length", "25"},
    {"mpeg4_mp3.avi", "strf", 1, "Format tag", "0055 (MPEG Layer 3)"},
    {"mpeg4_mp3.avi", "strf", 1, "Sample rate", "22050"},
    {"strn.avi", "strn", 0, "Name", "Test card"},    // exiftool StreamName
    {"mp2.avi", "strh", 0, "Type", "auds (Audio)"},  // ffprobe: mp2, 64000 b/s, mono
    {"mp2.avi", "strf", 0, "Format tag", "0050 (MPEG)"},
    {"mp2.avi", "strf", 0, "Layer", "2 (Layer 2)"},
    {"mp2.avi", "strf", 0, "Bit rate", "64000"},
    {"raw.avi", "avih", 0, "Streams", "1"},
    {"raw.avi", "strf", 0, "Compression", "0 (BI_RGB, uncompressed)"},  // codec_tag 0x0000
    {"raw.avi", "strf", 0, "Bits per pixel", "24"},

    // WebP: webpinfo (and its -bitstream_info for ALPH; ANMF's "Blend" is the raw
    // do-not-blend bit, Offset_X/Y are twice the stored value).
    {"lossy.webp", "VP8 ", 0, "Width", "16"},
    {"lossy.webp", "VP8 ", 0, "Height", "12"},
    {"video-001.lossy.webp", "VP8 ", 0, "Width", "150"},
    {"video-001.lossy.webp", "VP8 ", 0, "Height", "103"},
    {"video-001.lossy.webp", "VP8 ", 0, "Frame type", "0 (Key frame)"},
    {"lossless.webp", "VP8L", 0, "Width", "16"},
    {"gopher-doc.1bpp.lossless.webp", "VP8L", 0, "Width", "75"},
    {"gopher-doc.1bpp.lossless.webp", "VP8L", 0, "Height", "100"},
    {"gopher-doc.1bpp.lossless.webp", "VP8L", 0, "Alpha used", "False"},
    {"yellow_rose.lossy-with-alpha.webp", "VP8X", 0, "Canvas width", "400"},
    {"yellow_rose.lossy-with-alpha.webp", "VP8X", 0, "Canvas height", "301"},
    {"yellow_rose.lossy-with-alpha.webp", "VP8X", 0, "Alpha", "True"},
    {"yellow_rose.lossy-with-alpha.webp", "VP8X", 0, "Animation", "False"},
    {"yellow_rose.lossy-with-alpha.webp", "VP8 ", 0, "Width", "400"},
    {"xmp.webp", "VP8X", 0, "XMP metadata", "True"},
    {"xmp.webp", "VP8X", 0, "Alpha", "False"},
    {"xmp.webp", "XMP ", 0, "XMP",
     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
     "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>"},  // the file set
    {"lossy_alpha.webp", "ALPH", 0, "Compression", "1 (Lossless)"},
    {"lossy_alpha.webp", "ALPH", 0, "Filtering", "0 (None)"},
    // EXIF and ICCP: exiftool -v3 (ExifByteOrder, "IFD0 directory with 8 entries", each
    // entry's tag, format and count: "Tag 0x0112 (2 bytes, int16u[1])") and its ICC-header
    // group (ProfileVersion 2.2.0, ProfileClass Display, ProfileDateTime 2006:07:08
    // 03:28:47, PrimaryPlatform Microsoft, RenderingIntent Perceptual).
    {"exif_mm.webp", "EXIF", 0, "Byte order", "4D4D (Big-endian (Motorola))"},
    {"exif_mm.webp", "EXIF", 0, "Magic (42)", "42"},
    {"exif_mm.webp", "EXIF", 0, "Directory entries", "8"},
    {"exif_mm.webp", "EXIF", 0, "Entry 3: Tag", "0112 (Orientation)"},
    {"exif_mm.webp", "EXIF", 0, "Entry 3: Type", "3 (SHORT)"},
    {"exif_mm.webp", "EXIF", 0, "Entry 3: Value", "6"},
    {"exif_mm.webp", "EXIF", 0, "Entry 7: Tag", "0131 (Software)"},
    {"exif_mm.webp", "EXIF", 0, "Entry 7: Count", "9"},  // "exiftool" and its NUL
    {"exif_ii.webp", "EXIF", 0, "Byte order", "4949 (Little-endian (Intel))"},
    {"exif_ii.webp", "EXIF", 0, "Directory entries", "7"},
    {"exif_ii.webp", "EXIF", 0, "Entry 2: Tag", "0110 (Model)"},
    {"exif_ii.webp", "EXIF", 0, "Entry 2: Count", "10"},  // "Test card" and its NUL
    {"exif_ii.webp", "EXIF", 0, "Entry 3: Value", "3"},
    {"exif_ii.webp", "EXIF", 0, "Entry 4: Type", "5 (RATIONAL)"},
    {"exif_mm.webp", "EXIF", 0, "Entry 7: Value", "exiftool"},
    {"exif_ii.webp", "EXIF", 0, "Entry 2: Value", "Test card"},
    {"exif_ii.webp", "EXIF", 0, "Entry 4: Value", "72"},  // XResolution 72/1
    // The EXIF and GPS directories IFD0 points to, and values stored at offsets:
    // exiftool -v3 (ExifOffset 0x92, GPSInfo 0x11c; ExposureTime 1/125, FNumber 14/5, ISO
    // 200, DateTimeOriginal, GPSLatitudeRef N, GPSLatitude 48/1 7/1 30/1, Make, Model).
    {"exif_ifds.webp", "EXIF", 0, "Entry 1: Value", "Tavrel"},
    {"exif_ifds.webp", "EXIF", 0, "Entry 2: Value", "Test camera"},
    {"exif_ifds.webp", "EXIF", 0, "Entry 7: EXIF directory offset", "146"},
    {"exif_ifds.webp", "EXIF", 0, "Entry 8: GPS directory offset", "284"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF directory entries", "8"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF entry 1: Tag", "829A (Exposure time)"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF entry 1: Numerator", "1"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF entry 1: Denominator", "125"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF entry 1: Value", "0.008"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF entry 2: Value", "2.8"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF entry 3: Value", "200"},
    {"exif_ifds.webp", "EXIF", 0, "EXIF entry 5: Value", "2026:12:17 10:11:12"},
    {"exif_ifds.webp", "EXIF", 0, "GPS directory entries", "5"},
    {"exif_ifds.webp", "EXIF", 0, "GPS entry 1: Tag", "0000 (GPS version)"},
    {"exif_ifds.webp", "EXIF", 0, "GPS entry 2: Value", "N"},
    {"exif_ifds.webp", "EXIF", 0, "GPS entry 3: Value 1: Numerator", "48"},
    {"exif_ifds.webp", "EXIF", 0, "GPS entry 3: Value 2", "7"},
    {"exif_ifds.webp", "EXIF", 0, "GPS entry 3: Value 3", "30"},
    {"exif_ifds.webp", "EXIF", 0, "GPS entry 4: Value", "E"},
    // Entries of several values, IFD1 and the interoperability directory: exiftool -v3
    // (BitsPerSample int16u[3] 8 8 8 at an offset, YCbCrSubSampling int16u[2] 2 1 in the
    // entry, GPSTimeStamp 10/1 11/1 25/2, InteropIFD at 0xda with InteropIndex R98 and
    // InteropVersion 0100, "IFD1 directory with 4 entries": Compression 6, XResolution
    // 72/1, ResolutionUnit 2).
    {"exif_multi.webp", "EXIF", 0, "Entry 1: Tag", "0102 (Bits per sample)"},
    {"exif_multi.webp", "EXIF", 0, "Entry 1: Value 1", "8"},
    {"exif_multi.webp", "EXIF", 0, "Entry 1: Value 3", "8"},
    {"exif_multi.webp", "EXIF", 0, "Entry 6: Value 1", "2"},
    {"exif_multi.webp", "EXIF", 0, "Entry 6: Value 2", "1"},
    {"exif_multi.webp", "EXIF", 0, "Entry 7: Value", "1"},
    {"exif_multi.webp", "EXIF", 0, "GPS entry 4: Value 1", "10"},
    {"exif_multi.webp", "EXIF", 0, "GPS entry 4: Value 2", "11"},
    {"exif_multi.webp", "EXIF", 0, "GPS entry 4: Value 3: Numerator", "25"},
    {"exif_multi.webp", "EXIF", 0, "GPS entry 4: Value 3: Denominator", "2"},
    {"exif_multi.webp", "EXIF", 0, "GPS entry 4: Value 3", "12.5"},
    {"exif_multi.webp", "EXIF", 0, "EXIF entry 5: Interop directory offset", "218"},
    {"exif_multi.webp", "EXIF", 0, "Interop directory entries", "2"},
    {"exif_multi.webp", "EXIF", 0, "Interop entry 1: Tag", "0001 (Interoperability index)"},
    {"exif_multi.webp", "EXIF", 0, "Interop entry 1: Value", "R98"},
    {"exif_multi.webp", "EXIF", 0, "Interop entry 2: Value or offset (as stored)", "30 31 30 30"},
    {"exif_multi.webp", "EXIF", 0, "Next directory offset", "350"},
    {"exif_multi.webp", "EXIF", 0, "IFD1 directory entries", "4"},
    {"exif_multi.webp", "EXIF", 0, "IFD1 entry 1: Tag", "0103 (Compression)"},
    {"exif_multi.webp", "EXIF", 0, "IFD1 entry 1: Value", "6"},
    {"exif_multi.webp", "EXIF", 0, "IFD1 entry 2: Value", "72"},
    {"exif_multi.webp", "EXIF", 0, "IFD1 entry 4: Value", "2"},
    {"exif_mm.webp", "ICCP", 0, "Profile size", "580"},
    {"exif_mm.webp", "ICCP", 0, "Version", "2.2.0"},
    {"exif_mm.webp", "ICCP", 0, "Device class", "mntr (Display device)"},
    {"exif_mm.webp", "ICCP", 0, "Colour space", "RGB "},
    {"exif_mm.webp", "ICCP", 0, "Created, year", "2006"},
    {"exif_mm.webp", "ICCP", 0, "Created, second", "47"},
    {"exif_mm.webp", "ICCP", 0, "Primary platform", "MSFT"},
    {"exif_mm.webp", "ICCP", 0, "Rendering intent", "0 (Perceptual)"},
    {"exif_mm.webp", "ICCP", 0, "Illuminant Z", "0.824905"},  // exiftool: 0.82491
    {"gifanim.webp", "VP8X", 0, "Animation", "True"},
    {"gifanim.webp", "ANIM", 0, "Background colour (ARGB)", "FF00FCFF"},
    {"gifanim.webp", "ANIM", 0, "Loop count (0: endless)", "0"},
    {"gifanim.webp", "ANMF", 0, "Do not blend", "True"},
    {"gifanim.webp", "ANMF", 1, "Y offset", "8"},  // webpinfo: Offset_Y 8
    {"gifanim.webp", "ANMF", 1, "Height", "3"},
    {"gifanim.webp", "ANMF", 1, "Duration (ms)", "250"},
    {"gifanim.webp", "ANMF", 1, "Do not blend", "False"},
    {"imganim.webp", "ANMF", 1, "Duration (ms)", "200"},

    // SoundFont: sf2dump (Version 2.4, Sound Engine, Bank Name, the sample's and
    // preset's fields; Pitch Correction 253 is the byte of -3; Key range=36-96 is the
    // generator amount 36 + 96 * 256).
    {"tiny.sf2", "ifil", 0, "Major", "2"},
    {"tiny.sf2", "ifil", 0, "Minor", "4"},
    {"tiny.sf2", "isng", 0, "Text", "EMU8000"},
    {"tiny.sf2", "INAM", 0, "Text", "Tavrel tiny bank"},
    {"tiny.sf2", "phdr", 0, "Preset 1: Name", "Sine"},
    {"tiny.sf2", "phdr", 0, "Preset 1: Preset", "5"},
    {"tiny.sf2", "phdr", 0, "Preset 2: Name", "EOP"},
    {"tiny.sf2", "inst", 0, "Instrument 1: Name", "SineInst"},
    {"tiny.sf2", "igen", 0, "Generator 1: Generator", "43 (keyRange)"},
    {"tiny.sf2", "igen", 0, "Generator 1: Amount", "36-96"},  // sf2dump: keyRange 36-96
    {"tiny.sf2", "shdr", 0, "Sample 1: Name", "Sine"},
    {"tiny.sf2", "shdr", 0, "Sample 1: End", "256"},
    {"tiny.sf2", "shdr", 0, "Sample 1: Loop start", "32"},
    {"tiny.sf2", "shdr", 0, "Sample 1: Loop end", "224"},
    {"tiny.sf2", "shdr", 0, "Sample 1: Sample rate", "32000"},
    {"tiny.sf2", "shdr", 0, "Sample 1: Original pitch", "69"},
    {"tiny.sf2", "shdr", 0, "Sample 1: Pitch correction (cents)", "-3"},
    // sf2dump's modulator: Concave, Note-On Velocity, max -> min, Unipolar.
    {"tiny.sf2", "imod", 0, "Modulator 1: Source", "2 (Note-on velocity)"},
    {"tiny.sf2", "imod", 0, "Modulator 1: Source curve", "1 (Concave)"},
    {"tiny.sf2", "imod", 0, "Modulator 1: Source runs from max to min", "True"},
    {"tiny.sf2", "imod", 0, "Modulator 1: Source is bipolar", "False"},
    {"tiny.sf2", "shdr", 0, "Sample 1: Mono", "True"},
    {"tiny.sf2", "shdr", 0, "Sample 1: Linked", "False"},

    // DLS: dlsdump (MIDIBank=130 = 1 * 128 + 2, MIDIProgram=35, KeyRange=36-84,
    // VelocityRange=1-127, Loops=1, the instrument's and collection's names, 22050Hz).
    {"tiny.dls", "insh", 0, "Regions", "1"},
    {"tiny.dls", "insh", 0, "Bank, low part (CC 32)", "2"},
    {"tiny.dls", "insh", 0, "Bank, high part (CC 0)", "1"},
    {"tiny.dls", "insh", 0, "Program", "35"},
    {"tiny.dls", "rgnh", 0, "Key low", "36"},
    {"tiny.dls", "rgnh", 0, "Key high", "84"},
    {"tiny.dls", "rgnh", 0, "Velocity low", "1"},
    {"tiny.dls", "wsmp", 0, "Sample loops", "1"},
    {"tiny.dls", "INAM", 0, "Text", "Kick"},
    {"tiny.dls", "INAM", 1, "Text", "Tiny kit"},
    {"tiny.dls", "fmt ", 0, "Sample rate", "22050"},

    // Palette and RIFF MIDI: file(1) ("palette, ..., 4 entries"; the data chunk's bytes:
    // "Standard MIDI data (format 1) using 2 tracks at 1/480").
    {"tiny.pal", "data", 0, "Entries", "4"},
    {"tiny.rmi", "data", 0, "Header chunk", "MThd"},
    {"tiny.rmi", "INAM", 0, "Text", "One note"},  // also exiftool's Title

    // Animated cursors: exiftool -v3 (the hex of anih and rate) and file(1) (the name).
    {"horse3.ani", "anih", 0, "Frames", "4"},
    {"horse3.ani", "anih", 0, "Steps", "4"},
    {"horse3.ani", "anih", 0, "Display rate (1/60 s)", "10"},
    {"horse3.ani", "anih", 0, "Frames are icons or cursors", "True"},
    {"horse3.ani", "rate", 0, "Step 2: Rate (1/60 s)", "9"},
    {"blink.ani", "INAM", 0, "Text", "Blink"},
    // The frames' icon headers: the cursor's hotspot, as wx's ANI reader and the ICO
    // layout give it (bytes 10..13 of each frame, shown by exiftool -v3).
    {"horse3.ani", "icon", 0, "Type", "2 (Cursor)"},
    {"horse3.ani", "icon", 0, "Image 1: Width (0: 256)", "32"},
    {"horse3.ani", "icon", 0, "Image 1: Hotspot X (cursor) or planes (icon)", "16"},
    {"horse3.ani", "icon", 0, "Image 1: Hotspot Y (cursor) or bits per pixel (icon)", "23"},
    // The MIDI header, big-endian: file(1) says "format 1 using 2 tracks at 1/480".
    {"tiny.rmi", "data", 0, "Format", "1 (Simultaneous tracks)"},
    {"tiny.rmi", "data", 0, "Tracks", "2"},
    {"tiny.rmi", "data", 0, "Division (ticks per quarter note, or SMPTE)", "480"},
    // Stream rates: ffprobe's r_frame_rate (5/1) and the audio's time base (64/1225).
    {"mjpeg_pcm.avi", "strh", 0, "Rate / scale (frames or samples per second)", "5"},
    {"mp2.avi", "strh", 0, "Rate / scale (frames or samples per second)", "19.140625"},
    {"mp2.avi", "strf", 0, "Mode", "8 (Single channel)"},
    // acid: a CC0 drum sample from hydrogen-drumkits, cut; exiftool -a -G1
    // (AcidizerFlags (none), RootNote Unknown (0), Beats 4, Meter 4/4, Tempo 0).
    {"acid_cut.wav", "acid", 0, "One-shot", "False"},
    {"acid_cut.wav", "acid", 0, "Stretch", "False"},
    {"acid_cut.wav", "acid", 0, "Root note", "0"},
    {"acid_cut.wav", "acid", 0, "Beats", "4"},
    {"acid_cut.wav", "acid", 0, "Meter denominator", "4"},
    {"acid_cut.wav", "acid", 0, "Meter numerator", "4"},
    {"acid_cut.wav", "acid", 0, "Tempo (beats per minute)", "0.0000000"},
};

// _PMX written by exempi: the XMP packet is the whole chunk, as exiftool -b -XMP gives it
// (2500 bytes, beginning with the packet's header).
TEST(RealFiles, XmpChunkHoldsThePacketExiftoolReads) {
  auto opened = Open("pmx.wav");
  ASSERT_EQ(opened->riff.outcome, inspector::OpenOutcome::kShown);
  const auto fields = FieldsOf(*opened, "_PMX", 0);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].name, "XMP");
  EXPECT_EQ(fields[0].value.value_or("").rfind("<?xpacket begin=", 0), 0u);
  EXPECT_EQ(fields[0].typed.kind, inspector::TypedValue::Kind::kTextInFile);
  EXPECT_EQ(fields[0].typed.textLength, 2500u);
}

TEST(RealFiles, ShippedFieldsAgreeWithIndependentReaders) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(std::string(e.file) + " " + e.node + " #" + std::to_string(e.occurrence) + ": " +
                 e.field);
    auto opened = Open(e.file);
    ASSERT_EQ(opened->riff.outcome, inspector::OpenOutcome::kShown);
    const auto fields = FieldsOf(*opened, e.node, e.occurrence);
    bool found = false;
    for (const auto& f : fields) {
      if (f.name != e.field) continue;
      found = true;
      EXPECT_EQ(f.value.value_or("(none)"), e.value);
      break;
    }
    EXPECT_TRUE(found) << "no such field";
  }
}

// Every described chunk of every real file decodes whole: no field runs past its chunk
// and no repeated group leaves a partial entry, which a description with a wrong width
// or a missing field would.
TEST(RealFiles, EveryDescribedChunkDecodesWhole) {
  for (const auto& entry : std::filesystem::directory_iterator(TAVREL_REAL_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    auto opened = Open(name);
    ASSERT_EQ(opened->riff.outcome, inspector::OpenOutcome::kShown);
    const riff::ChunkTree& tree = opened->riff.tree;
    for (size_t i = 0; i < tree.size(); ++i) {
      const auto report =
          inspector::ReportNode(*opened->riff.file, tree, int32_t(i), opened->tables, false, ".");
      for (const auto& f : report.fields)
        EXPECT_EQ(f.value.value_or("").rfind("(incomplete", 0), std::string::npos)
            << tree.Text(int32_t(i)) << " at " << tree.node(int32_t(i)).offset << ": " << f.name;
    }
  }
}

}  // namespace

// The chunks inside animation frames are child nodes of their frame. webpinfo lists every
// chunk with its offset and length (header and pad byte included), frames' chunks after
// their frame: "Chunk VP8L at offset 68, length 100".
TEST(RealFiles, FrameChunksAreChildNodesWhereWebpinfoFindsThem) {
  struct Case {
    const char* file;
    const char* chunks;  // below RIFF(WEBP), two spaces per level: id@offset+length
  };
  const Case cases[] = {
      {"imganim.webp",
       "VP8X@12+18\nANIM@30+14\nANMF@44+192\n  VP8 @68+168\nANMF@236+94\n  ALPH@260+18\n"
       "  VP8 @278+52\n"},
      {"gifanim.webp",
       "VP8X@12+18\nANIM@30+14\nANMF@44+124\n  VP8L@68+100\nANMF@168+106\n  VP8L@192+82\n"
       "ANMF@274+100\n  VP8L@298+76\nANMF@374+106\n  VP8L@398+82\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto opened = Open(c.file);
    const riff::ChunkTree& tree = opened->riff.tree;
    std::string shown;
    for (size_t i = 1; i < tree.size(); ++i) {
      const riff::ChunkNode n = tree.node(int32_t(i));
      const int depth = n.parent == 0 ? 0 : 1;
      shown += std::string(size_t(depth) * 2, ' ') + tree.Text(int32_t(i)) + "@" +
               std::to_string(n.offset) + "+" + std::to_string(8 + riff::EvenSize(n.size)) + "\n";
    }
    EXPECT_EQ(shown, c.chunks);
  }
  // The frame's own rows stop at its header; the frame counts its chunks.
  auto opened = Open("imganim.webp");
  const riff::ChunkTree& tree = opened->riff.tree;
  const int32_t frame = tree.Child(tree.Child(riff::kNoParent, 0), 3);
  const auto report =
      inspector::ReportNode(*opened->riff.file, tree, frame, opened->tables, false, ".");
  EXPECT_EQ(report.summary.subchunks, "2");
  EXPECT_EQ(report.fields.back().name, "Do not blend");
  const auto alpha = inspector::ReportNode(*opened->riff.file, tree, tree.Child(frame, 0),
                                           opened->tables, false, ".");
  EXPECT_EQ(alpha.summary.listOffset, "16");  // its place in the frame's data
  EXPECT_EQ(alpha.fields.front().name, "Compression");
}
