// Finds and loads the description file of one list type.
#pragma once

#include <cstdint>
#include <string>

#include "descriptions/description_tables.h"

namespace descriptions {

// Where description files are looked for: beside the open file, then in the user's
// folder, then in the program's data folder. fileDir and appDir are empty or end with
// their separator; an empty userDir means there is no user folder and is skipped.
struct LookupDirs {
  std::string fileDir;
  std::string appDir;
  std::string userDir = {};
};

// Appends the ListDef of `loweredListType` and, when its file "<type>.rld" is found in
// fileDir, userDir or appDir (the first found wins), reads it whole into the buffer and
// parses it.
void LoadListDef(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs);

// The walk's step at a "RIFF" or "LIST" header: a list type not yet registered is loaded,
// while fewer than 256 are registered.
void OnListType(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs);

}  // namespace descriptions
