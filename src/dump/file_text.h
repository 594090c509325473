// A text that stays in the file because it may be as large as its chunk, written out
// through a small buffer.
#pragma once

#include <cstdint>

#include "dump/escape.h"
#include "dump/out_buffer.h"
#include "riff/byte_source.h"

namespace dump {

// Appends the display text of the bytes [offset, offset + length) of `source` up to their
// first NUL (UTF-8 as it stands when all of it is valid UTF-8, else Windows-1252), escaped,
// without quotes. Reads the bytes twice, a block at a time.
void AppendFileText(OutBuffer& out, riff::ByteSource& source, uint64_t offset, uint64_t length,
                    Escape escape);

}  // namespace dump
