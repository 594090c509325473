// Finds and loads the description file of one list type.
#pragma once

#include <cstdint>
#include <string>

#include "descriptions/description_tables.h"

namespace descriptions {

// Where description files are looked for: beside the open file, then beside the
// program. Each directory is empty or ends with its separator.
struct LookupDirs {
  std::string fileDir;
  std::string appDir;
};

// Appends the ListDef of `loweredListType` and, when its file "<type>.rld" is found in
// fileDir or else appDir, reads the file whole into the buffer and parses it.
void LoadListDef(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs);

// The walk's step at a "RIFF" or "LIST" header: a list type not yet registered is loaded,
// while fewer than 256 are registered.
void OnListType(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs);

}  // namespace descriptions
