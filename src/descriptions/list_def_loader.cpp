#include "descriptions/list_def_loader.h"

#include <string>

#include "descriptions/description_file.h"
#include "descriptions/description_limits.h"
#include "descriptions/rld_parser.h"
#include "riff/narrow.h"

namespace descriptions {
namespace {

std::string FileName(uint32_t listType) {
  std::string name;
  for (int i = 0; i < 4; ++i) name.push_back(static_cast<char>((listType >> (8 * i)) & 0xFF));
  return name + ".rld";
}

std::unique_ptr<riff::FileSource> OpenDescription(const std::string& dir, uint32_t listType,
                                                  bool confined = false) {
  return OpenDescriptionFile(dir, FileName(listType), confined);
}

// The list is named by the message, so that the window and the dump show it where the
// list's name would be; the message is kept among the tables' problems as well.
void TooLarge(DescriptionTables& tables, ListDef& entry, const std::string& message) {
  tables.problems.push_back(message);
  entry.nameOfs = riff::Narrow<int32_t>(tables.defText.size());
  tables.defText.insert(tables.defText.end(), message.begin(), message.end());
  tables.defText.push_back(0);
}

bool HoldsSlash(uint32_t listType) {
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((listType >> (8 * i)) & 0xFF);
    if (c == '/' || c == '\\') return true;
  }
  return false;
}

}  // namespace

void LoadListDef(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs) {
  ListDef& entry = tables.listDefs[tables.numListDefs++];
  entry = {loweredListType, kNoName};
  if (HoldsSlash(loweredListType)) return;

  // The shown file's folder may come from anyone: only a file that lies in it is read.
  // Messages name the file with its folder: three folders may hold one of that name.
  std::string dir = dirs.fileDir;
  auto file = OpenDescription(dir, loweredListType, true);
  if (!file && !dirs.userDir.empty()) file = OpenDescription(dir = dirs.userDir, loweredListType);
  if (!file) file = OpenDescription(dir = dirs.appDir, loweredListType);
  if (!file) return;

  // Offsets into the buffer are 32-bit and a name offset is signed; the descriptions of
  // one file have a cost limit far below that range. A file that would pass the limit
  // with its text and record area alone is not read; one whose parse would, is cut.
  const uint64_t start = tables.defText.size();
  const uint64_t size = file->Size();
  const std::string fileName = dir + FileName(loweredListType);
  if (size > kMaxDescriptionCost || tables.Cost() + 2 * size + 1 > kMaxDescriptionCost) {
    file.reset();
    TooLarge(tables, entry, NotReadText(fileName, size));
    return;
  }

  tables.defText.reserve(static_cast<size_t>(start + 2 * size + 1));  // no room beyond the block
  tables.defText.resize(static_cast<size_t>(start + 2 * size + 1));
  const size_t read = file->ReadAt(0, tables.defText.data() + start, static_cast<size_t>(size));
  file.reset();
  // A read that comes up short parses what it got.
  tables.defText.resize(static_cast<size_t>(start + 2 * read + 1));
  tables.defText[start + read] = 0;
  entry.nameOfs = riff::Narrow<int32_t>(start);
  if (const auto readUpTo = ParseDescriptionBlock(tables, riff::Narrow<uint32_t>(start),
                                                  riff::Narrow<uint32_t>(read)))
    TooLarge(tables, entry, CutText(fileName, *readUpTo, read));
}

void OnListType(DescriptionTables& tables, uint32_t loweredListType, const LookupDirs& dirs) {
  if (tables.numListDefs >= kMaxDefs) return;
  if (!tables.HasListDef(loweredListType)) LoadListDef(tables, loweredListType, dirs);
}

}  // namespace descriptions
