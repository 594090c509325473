// Parses one description file that has been read into the buffer of the tables.
#pragma once

#include <cstdint>

#include "descriptions/description_tables.h"

namespace descriptions {

// The text lies at [textStart, textStart + textLength) of tables.defText, a NUL follows
// it, and the record area begins right after that NUL. The parse cuts names in place,
// appends ChunkDef entries, writes field records, and grows the record area when it
// needs more room than the text's length. On return defText ends after the block.
void ParseDescriptionBlock(DescriptionTables& tables, uint32_t textStart, uint32_t textLength);

}  // namespace descriptions
