// One opened file as the window shows it: the open file, its chunk tree and the
// descriptions of its list types. It never changes once opened; the tree model, the field
// list and the dump all hold it, so none of them can outlive what it reads from.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "descriptions/description_tables.h"
#include "inspector/node_report.h"
#include "inspector/open_riff.h"
#include "riff/chunk_tree.h"
#include "riff/file_source.h"

namespace inspector {

class Document final : public std::enable_shared_from_this<Document> {
 public:
  struct Opened {
    OpenOutcome outcome = OpenOutcome::kCannotOpen;
    std::shared_ptr<const Document> document;  // set when the outcome is kShown
    uint64_t endPos = 0;                       // where the walk stopped
    int openError = 0;  // errno when the file could not be opened; 0 for a file that is not regular
  };

  // Opens, checks and walks `path`, with its descriptions looked up beside it, then in
  // `userDir` (skipped when empty), then in `appDir`.
  // `progress`, when given, may stop the walk (kStopped, no document).
  static Opened Open(const std::string& path, const std::string& appDir, const std::string& userDir,
                     riff::WalkProgress* progress = nullptr);
  // The same for a walk already done.
  static std::shared_ptr<const Document> Adopt(OpenedRiff opened,
                                               descriptions::DescriptionTables tables);

  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reading does not change what is shown, so a const document reads its file.
  riff::ByteSource& file() const { return *file_; }
  const riff::ChunkTree& tree() const { return tree_; }
  const descriptions::DescriptionTables& tables() const { return tables_; }
  const std::string& fileDir() const { return fileDir_; }

  // What `node` shows; the field rows, read as they are shown, keep this document alive.
  NodeReport Report(int32_t node, bool hexView, std::string_view decimalSeparator) const;

 private:
  Document() = default;

  std::unique_ptr<riff::FileSource> file_;
  riff::ChunkTree tree_;
  descriptions::DescriptionTables tables_;
  std::string fileDir_;
};

}  // namespace inspector
