#include "descriptions/list_def_loader.h"

#include <limits>

#include "descriptions/rld_parser.h"
#include "riff/file_source.h"

namespace descriptions {
namespace {

std::unique_ptr<riff::FileSource> OpenDescription(const std::string& dir, uint32_t listType) {
  std::string name = dir;
  for (int i = 0; i < 4; ++i) name.push_back(char((listType >> (8 * i)) & 0xFF));
  name += ".rld";
  return riff::FileSource::Open(name);
}

bool HoldsSlash(uint32_t listType) {
  for (int i = 0; i < 4; ++i) {
    const char c = char((listType >> (8 * i)) & 0xFF);
    if (c == '/' || c == '\\') return true;
  }
  return false;
}

}  // namespace

void LoadListDef(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs) {
  ListDef& entry = tables.listDefs[tables.numListDefs++];
  entry = {loweredListType, kNoName};
  if (HoldsSlash(loweredListType)) return;

  auto file = OpenDescription(dirs.fileDir, loweredListType);
  if (!file && !dirs.userDir.empty()) file = OpenDescription(dirs.userDir, loweredListType);
  if (!file) file = OpenDescription(dirs.appDir, loweredListType);
  if (!file) return;

  // Offsets into the buffer are 32-bit and a name offset is signed: a file that could
  // push the buffer (text, NUL and records of up to 8 bytes per 3 bytes of text) past
  // that range is not loaded.
  const uint64_t start = tables.defText.size();
  const uint64_t size = file->Size();
  constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int32_t>::max());
  if (size > kLimit / 4 || start + 4 * size + 16 > kLimit) return;

  tables.defText.resize(size_t(start + 2 * size + 1));
  const size_t read = file->ReadAt(0, tables.defText.data() + start, size_t(size));
  file.reset();
  // A read that comes up short parses what it got.
  tables.defText.resize(size_t(start + 2 * read + 1));
  tables.defText[start + read] = 0;
  entry.nameOfs = int32_t(start);
  ParseDescriptionBlock(tables, uint32_t(start), uint32_t(read));
}

void OnListType(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs) {
  if (tables.numListDefs >= kMaxDefs) return;
  if (!tables.HasListDef(loweredListType)) LoadListDef(tables, loweredListType, dirs);
}

}  // namespace descriptions
