// Standard input as a file to walk: a regular file read in place, anything else (a pipe,
// a terminal) copied whole into an unnamed temporary file first.
#pragma once

#include <memory>

#include "riff/file_source.h"

namespace dump {

// Null when standard input cannot be read or no temporary file can be made.
std::unique_ptr<riff::FileSource> OpenStandardInput();

}  // namespace dump
