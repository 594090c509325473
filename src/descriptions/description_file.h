// Opens a description file in one folder. The folder of the shown file is not the user's
// own: an unpacked archive can hold a "wave.rld" that is a link to any readable file of
// the user's, whose first line would become a list's name. There only a regular file
// that lies in that folder (a link may point within it) is read.
#pragma once

#include <memory>
#include <string>

#include "riff/file_source.h"

namespace descriptions {

// Opens `dir` + `name` (dir empty or ending in '/'); null when it cannot be opened or is
// not a regular file. With `confined`, also null when the file, links resolved, does not
// lie in `dir` or below it.
std::unique_ptr<riff::FileSource> OpenDescriptionFile(const std::string& dir,
                                                      const std::string& name, bool confined);

}  // namespace descriptions
