// Opening a file to show: the read-only open, the header check and the walk, with the
// description of every list type loaded on the way. The window and the command-line dump
// both open files through this, so the two always agree.
#pragma once

#include <memory>
#include <string>

#include "descriptions/description_tables.h"
#include "riff/chunk_tree.h"
#include "riff/file_source.h"
#include "riff/header_check.h"
#include "riff/walk.h"

namespace inspector {

enum class OpenOutcome {
  kShown,       // walked; `tree` holds the chunks
  kCannotOpen,  // "Error opening file"
  kTooShort,    // fewer than eight bytes: refused without a message
  kBigEndian,   // "Big endian files are not supported"
  kNotRiff,     // "Not a RIFF file"
  kStopped,     // the walk's progress asked it to stop: nothing is shown
};

struct OpenedRiff {
  OpenOutcome outcome = OpenOutcome::kCannotOpen;
  std::unique_ptr<riff::FileSource> file;  // open only when shown
  std::string fileDir;                     // the directory of the path, with its '/'
  riff::ChunkTree tree;
  uint64_t endPos = 0;    // where the walk stopped
  uint64_t fileSize = 0;  // the file's size when it was walked
  // Why the file could not be opened (kCannotOpen): the system's error number, or 0 for
  // a file that opened but is not a regular file.
  int openError = 0;
};

// `tables` must be empty; it receives the descriptions of the file's list types, looked
// up beside the file, then in `userDir` (skipped when empty), then in `appDir`.
// `progress`, when given, is asked how far the walk has come and may stop it.
OpenedRiff OpenRiff(const std::string& path, const std::string& appDir,
                    descriptions::DescriptionTables& tables, const std::string& userDir = {},
                    riff::WalkProgress* progress = nullptr);

// The same for a file already open (null: it could not be opened), whose descriptions are
// looked up in `fileDir`, then in `userDir` (skipped when empty), then in `appDir`.
OpenedRiff OpenRiff(std::unique_ptr<riff::FileSource> file, const std::string& fileDir,
                    const std::string& appDir, descriptions::DescriptionTables& tables,
                    const std::string& userDir = {}, riff::WalkProgress* progress = nullptr);

// The same, handing the chunks to `sink` instead of storing them: `tree` stays empty.
OpenedRiff OpenRiff(std::unique_ptr<riff::FileSource> file, const std::string& fileDir,
                    const std::string& appDir, descriptions::DescriptionTables& tables,
                    const std::string& userDir, riff::ChunkSink& sink);

// The text a user sees for an outcome; empty for kShown, kTooShort and kStopped.
std::string_view OutcomeText(OpenOutcome outcome);

// Why a file could not be opened, for kCannotOpen: the system's words for `openError`, or
// "Not a regular file" for 0 (a file that opened but is not one to walk).
std::string OpenFailureReason(int openError);

// The directory of a path: up to and including its last '/'; empty without one.
std::string DirectoryOf(const std::string& path);

}  // namespace inspector
