// The layout of a chunk as an extended description file gives it: fields of more types,
// skipped bytes, bit fields, groups repeated to the chunk's end and layouts chosen by a
// value read before. Built by the extended parser, read by the inspector's decoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace descriptions {

// A value written in a description: a number, or a short text compared with the bytes
// of a field ("vids", "cue ").
struct LiteralValue {
  bool isText = false;
  uint64_t number = 0;  // two's complement for a negative number
  std::string text;     // at most 8 bytes
};

struct EnumEntry {
  LiteralValue value;
  std::string name;
};

struct EnumDef {
  std::string name;
  std::vector<EnumEntry> entries;
};

enum class FieldKind : uint8_t {
  kUnsigned,
  kSigned,
  kHex,
  kTruth,
  kFloat,
  kFourcc,
  kGuid,
  kText,         // fixed length, up to its first NUL
  kTextRest,     // the rest of the chunk, up to its first NUL
  kClassicText,  // a classic text line: the rest of the chunk, cut as classic files cut it
};

inline constexpr int32_t kNoEnum = -1;
inline constexpr uint32_t kMaxTextBytes = 65535;

struct FieldSpec {
  FieldKind kind = FieldKind::kUnsigned;
  uint8_t bits = 0;    // numbers: width in bits (1 to 64 inside a bits block)
  uint32_t bytes = 0;  // bytes taken; 0 for the rest-of-chunk kinds and for bit fields
  uint64_t add = 0;    // "+N", added to the shown value (modulo 2^64)
  int32_t enumIndex = kNoEnum;
  uint8_t classicSize = 0;  // kClassicText: the classic line's number
  bool hidden = false;      // bits passed over in a bits block ("skip N" there): no row
  std::string name;         // raw bytes of the description
};

struct LayoutNode;
using LayoutBody = std::vector<LayoutNode>;

struct SwitchCase {
  std::vector<LiteralValue> values;  // empty for "else"
  LayoutBody body;
};

struct LayoutNode {
  enum class Kind : uint8_t { kField, kSkip, kBits, kRepeat, kSwitch };
  Kind kind = Kind::kField;
  FieldSpec field;                   // kField
  uint64_t skip = 0;                 // kSkip: bytes
  uint8_t bitsWidth = 0;             // kBits: the word's width in bits
  std::vector<FieldSpec> bitFields;  // kBits
  std::string label;                 // kRepeat
  std::string countField;            // kRepeat: entries as many as this field says, if set
  LayoutBody body;                   // kRepeat
  bool otherChunk = false;           // kSwitch: the selector is a field of another chunk
  uint32_t selectorChunk = 0;        // its id
  std::string selector;              // the selecting field's name
  std::vector<SwitchCase> cases;     // kSwitch, "else" included, in file order
};

// One chunk's extended layout. The enumerations are those of its file, shared.
struct ChunkLayout {
  LayoutBody body;
  std::shared_ptr<const std::vector<EnumDef>> enums;
};

// Whether a value written in a description names a field's stored value: numbers compare
// with the value (sign-extended for signed fields), texts with its bytes, padded with
// spaces to the field's width.
bool LiteralMatches(const LiteralValue& literal, uint64_t raw, uint32_t widthBytes, bool isSigned,
                    uint8_t bits);

}  // namespace descriptions
