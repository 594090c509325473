// Reads the lines of an extended description file that the classic rules leave unmatched
// (and the chunk and field lines that they accept) into the chunks' layouts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "descriptions/description_tables.h"
#include "descriptions/ext_layout.h"
#include "descriptions/ext_syntax.h"

namespace descriptions {

// The directive that makes a file extended, as the first line after the list's name.
inline constexpr std::string_view kExtendedDirective = "#extended";
// Whether a line (without its line break) is the directive.
bool IsExtendedDirective(std::string_view line);

// How one line was read.
struct ExtLineResult {
  // kWarning: read, but likely not what was meant (the checker reports it).
  enum class Kind { kRead, kComment, kMistake, kWarning };
  Kind kind = Kind::kRead;
  std::string detail;  // what was read, or why the line was skipped
};

class ExtParser final {
 public:
  explicit ExtParser(DescriptionTables& tables);
  ~ExtParser();
  ExtParser(const ExtParser&) = delete;
  ExtParser& operator=(const ExtParser&) = delete;

  // A chunk line has made the entry chunkDefs[index]; its fields follow.
  // Returns a note on blocks it closed (empty when none).
  std::string OnChunk(uint32_t index);
  // A field line the classic rules accept, after the first chunk line.
  ExtLineResult OnClassicField(uint8_t letter, uint8_t size, std::string_view name);
  // A line the classic rules leave unmatched (its text without the line break).
  ExtLineResult OnLine(std::string_view line);
  // The file ends.
  void Finish();

 private:
  struct Open;
  ExtLineResult Field(std::string_view line);
  ExtLineResult EnumLine(std::string_view line);
  ExtLineResult Keyword(std::string_view word, std::string_view rest);
  ExtLineResult EnumKeyword(std::string_view rest);
  ExtLineResult ChunkKeyword(std::string_view word, std::string_view rest);
  ExtLineResult OrderKeyword(std::string_view rest);
  ExtLineResult EndKeyword(std::string_view rest);
  ExtLineResult CaseKeyword(std::string_view word, std::string_view rest);
  ExtLineResult RepeatKeyword(std::string_view word, std::string_view rest);
  ExtLineResult BytesKeyword(std::string_view word, std::string_view rest);
  ExtLineResult SwitchKeyword(std::string_view rest);
  ExtLineResult Derived(std::string_view line);
  LayoutNode* Innermost();
  const LayoutNode* OpenRepeat() const;
  ExtLineResult Add(LayoutNode node, std::string detail);
  LayoutBody* Target(std::string* why);
  void CloseAll();
  bool BigEndianHere() const;
  bool& EndedHere();
  std::string RangeProblem(const LiteralValue& value, const FieldSpec& field) const;
  std::string EnumRangeProblem(const FieldSpec& field);
  void NoteField(const FieldSpec& spec);

  DescriptionTables& tables_;
  std::shared_ptr<std::vector<EnumDef>> enums_;
  std::unordered_map<std::string, int32_t> enumNames_;
  std::shared_ptr<ChunkLayout> chunk_;  // the chunk whose fields are being read
  bool likeOther_ = false;              // it is laid out as an earlier chunk ("like")
  std::unordered_map<uint32_t, std::shared_ptr<ChunkLayout>> chunkLayouts_;  // by chunk id
  uint32_t chunkId_ = 0;
  uint32_t chunkIndex_ = 0;
  std::vector<Open> open_;  // blocks not yet ended, innermost last
  bool inEnum_ = false;
  bool topEnded_ = false;  // the chunk's fields so far reach its end: no more are read
  // The fields read so far in the chunk, by name, and those of the file's chunks.
  std::unordered_map<std::string, FieldSpec> fields_;
  std::unordered_map<uint32_t, std::unordered_map<std::string, FieldSpec>> chunkFields_;
  std::unordered_set<uint64_t> enumWidthsChecked_;
};

}  // namespace descriptions
