// Writes the benchmark inputs: large RIFF files and a description file, made on the fly.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// An AVI-shaped file: RIFF AVI { LIST hdrl { avih }, LIST movi { LIST rec  { 00dc ... } } }
// with `frames` frames of 8 bytes, 1000 to a 'rec ' list. Returns the number of chunks.
uint64_t WriteAviLike(const std::string& path, uint32_t frames);

// A sparse WAV: fmt, a data chunk of `dataBytes`, a JUNK chunk of `junkBytes`, LIST INFO.
void WriteSparseWav(const std::string& path, uint32_t dataBytes, uint32_t junkBytes);

// `depth` LIST headers, each the only child of the one before.
void WriteNestedLists(const std::string& path, uint32_t depth);

// An RF64 WAV whose data of `dataBytes` is a hole: ds64, fmt, data, then LIST INFO.
void WriteSparseRf64(const std::string& path, uint64_t dataBytes);

// A description file with `chunks` chunk descriptions of eight fields each.
void WriteDescription(const std::string& path, int chunks);

}  // namespace bench
