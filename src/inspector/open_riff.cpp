#include "inspector/open_riff.h"

#include <cerrno>
#include <cstring>

#include "descriptions/list_def_loader.h"

namespace inspector {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

OpenedRiff OpenRiff(const std::string& path, const std::string& appDir,
                    descriptions::DescriptionTables& tables, const std::string& userDir,
                    riff::WalkProgress* progress) {
  errno = 0;
  std::unique_ptr<riff::FileSource> file = riff::FileSource::Open(path);
  const int openError = file ? 0 : errno;
  OpenedRiff opened =
      OpenRiff(std::move(file), DirectoryOf(path), appDir, tables, userDir, progress);
  opened.openError = openError;
  return opened;
}

namespace {

OpenedRiff Open(std::unique_ptr<riff::FileSource> file, const std::string& fileDir,
                const std::string& appDir, descriptions::DescriptionTables& tables,
                const std::string& userDir, riff::ChunkSink* sink, riff::WalkProgress* progress) {
  OpenedRiff opened;
  opened.file = std::move(file);
  if (!opened.file) {
    opened.outcome = OpenOutcome::kCannotOpen;
    return opened;
  }
  const riff::FileHeader header = riff::CheckHeader(*opened.file);
  switch (header.kind) {
    case riff::HeaderKind::kRiff:
      break;
    case riff::HeaderKind::kTooShort:
      opened.outcome = OpenOutcome::kTooShort;
      break;
    case riff::HeaderKind::kBigEndian:
      opened.outcome = OpenOutcome::kBigEndian;
      break;
    case riff::HeaderKind::kNotRiff:
      opened.outcome = OpenOutcome::kNotRiff;
      break;
  }
  if (header.kind != riff::HeaderKind::kRiff) {
    opened.file.reset();
    return opened;
  }
  opened.outcome = OpenOutcome::kShown;
  opened.fileDir = fileDir;
  const descriptions::LookupDirs dirs{opened.fileDir, appDir, userDir};
  const riff::ListTypeSeen onListType = [&](uint32_t listType) {
    descriptions::OnListType(tables, listType, dirs);
  };
  const riff::SubchunksRule subchunksIn = [&](uint32_t id, std::optional<uint32_t> parentListType) {
    return tables.SubchunksAt(id, parentListType);
  };
  opened.fileSize = opened.file->Size();
  const riff::WalkResult walked =
      sink ? riff::WalkFile(*opened.file, opened.fileSize, *sink, onListType, subchunksIn, progress)
           : riff::WalkFile(*opened.file, opened.fileSize, opened.tree, onListType, subchunksIn,
                            progress);
  opened.endPos = walked.endPos;
  if (walked.stopped) {
    opened.outcome = OpenOutcome::kStopped;
    opened.tree = riff::ChunkTree();
    opened.file.reset();
  }
  return opened;
}

}  // namespace

OpenedRiff OpenRiff(std::unique_ptr<riff::FileSource> file, const std::string& fileDir,
                    const std::string& appDir, descriptions::DescriptionTables& tables,
                    const std::string& userDir, riff::WalkProgress* progress) {
  return Open(std::move(file), fileDir, appDir, tables, userDir, nullptr, progress);
}

OpenedRiff OpenRiff(std::unique_ptr<riff::FileSource> file, const std::string& fileDir,
                    const std::string& appDir, descriptions::DescriptionTables& tables,
                    const std::string& userDir, riff::ChunkSink& sink) {
  return Open(std::move(file), fileDir, appDir, tables, userDir, &sink, nullptr);
}

std::string_view OutcomeText(OpenOutcome outcome) {
  switch (outcome) {
    case OpenOutcome::kCannotOpen:
      return riff::kErrorOpeningFile;
    case OpenOutcome::kBigEndian:
      return riff::kBigEndianNotSupported;
    case OpenOutcome::kNotRiff:
      return riff::kNotRiffFile;
    case OpenOutcome::kShown:
    case OpenOutcome::kTooShort:
    case OpenOutcome::kStopped:
      break;
  }
  return {};
}

std::string OpenFailureReason(int openError) {
  return openError != 0 ? std::string(std::strerror(openError)) : std::string("Not a regular file");
}

}  // namespace inspector
