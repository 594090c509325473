// Writes the benchmark inputs: large RIFF files and a description file, made on the fly.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// An AVI-shaped file: RIFF AVI { LIST hdrl { avih }, LIST movi { LIST rec  { 00dc ... } } }
// with `frames` frames of 8 bytes, 1000 to a 'rec ' list. Returns the number of chunks.
uint64_t WriteAviLike(const std::string& path, uint32_t frames);

// RIFF LONG { LIST movi { `children` chunks } }: 8-byte "00dc" leaves, and where
// `listEvery` is not 0, every listEvery-th child a "LIST rec " holding one leaf. The
// last child is a "LAST" leaf. Returns the number of chunks.
uint64_t WriteLongList(const std::string& path, uint32_t children, uint32_t listEvery);

// A sparse WAV: fmt, a data chunk of `dataBytes`, a JUNK chunk of `junkBytes`, LIST INFO.
void WriteSparseWav(const std::string& path, uint32_t dataBytes, uint32_t junkBytes);

// `depth` LIST headers, each the only child of the one before.
void WriteNestedLists(const std::string& path, uint32_t depth);

// An RF64 WAV whose data of `dataBytes` is a hole: ds64, fmt, data, then LIST INFO.
void WriteSparseRf64(const std::string& path, uint64_t dataBytes);

// A RIFF header whose size covers `zeroBytes` of zeros after it, a hole: as many
// chunks of a NUL id and size 0 as there are 8-byte headers in it. Returns their number
// with the RIFF chunk.
uint64_t WriteZeros(const std::string& path, uint64_t zeroBytes);

// A description file with `chunks` chunk descriptions of eight fields each.
void WriteDescription(const std::string& path, int chunks);

}  // namespace bench
