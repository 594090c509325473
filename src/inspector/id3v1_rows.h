// The fields of an ID3v1 tag, which taggers append as a file's last 128 bytes: "TAG",
// title, artist, album, year, comment and genre, with a track number in the comment's
// last two bytes (ID3v1.1). Texts are Latin-1, padded with NULs or blanks.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "inspector/field_rows.h"
#include "riff/byte_source.h"

namespace inspector {

inline constexpr std::string_view kId3v1Title = "ID3v1 tag";

// The genre's name for its number; empty for numbers no list names (255: none).
std::string_view Id3v1Genre(uint8_t genre);

// The rows of the tag whose "TAG" starts at `offset`. Bytes the file no longer holds read
// as zero.
std::unique_ptr<FieldRows> MakeId3v1Rows(riff::ByteSource& source, uint64_t offset);

}  // namespace inspector
