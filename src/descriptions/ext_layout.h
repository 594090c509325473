// The layout of a chunk as an extended description file gives it: fields of more types,
// skipped bytes, bit fields, groups repeated to the chunk's end and layouts chosen by a
// value read before. Built by the extended parser, read by the inspector's decoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace descriptions {

// A value written in a description: a number, or a short text compared with the bytes
// of a field ("vids", "cue ").
struct LiteralValue {
  bool isText = false;
  bool isGuid = false;  // text holds the GUID as GuidText writes it
  uint64_t number = 0;  // two's complement for a negative number
  std::string text;     // at most 8 bytes, or a GUID's 36 characters
};

struct EnumEntry {
  LiteralValue value;
  std::string name;
};

struct EnumDef {
  std::string name;
  std::vector<EnumEntry> entries;
  // Look-ups of a value's entry, built once the enumeration ends (BuildIndex): the
  // first entry of each value wins, as a scan from the top would find it.
  std::unordered_map<uint64_t, uint32_t> byNumber;
  std::unordered_map<std::string, uint32_t> byText;  // texts without trailing spaces; GUIDs

  void BuildIndex();
  // Appends an entry and indexes it; false when an earlier entry has its value (that
  // one keeps naming it).
  bool Add(EnumEntry entry);
  // The entry a stored value names; null when none. `raw` is sign-extended for signed
  // fields; a text entry names a value of `widthBytes` bytes padded with spaces.
  const EnumEntry* Find(uint64_t raw, uint32_t widthBytes, bool isSigned, uint8_t bits) const;
  const EnumEntry* FindGuid(const std::string& guidText) const;
};

enum class FieldKind : uint8_t {
  kUnsigned,
  kSigned,
  kHex,
  kTruth,
  kFloat,
  kFourcc,
  kGuid,
  kText,          // fixed length, up to its first NUL
  kTextRest,      // the rest of the chunk, up to its first NUL
  kClassicText,   // a classic text line: the rest of the chunk, cut as classic files cut it
  kBytes,         // raw bytes in hexadecimal, in file order
  kRange,         // two numbers of half the width, low then high: "0-60"
  kUtf16,         // UTF-16LE text of fixed length, or (bytes 0) to the chunk's end
  kPrefixedText,  // a text after its length (prefixBytes wide)
  kFileTime,      // 64-bit count of 100 ns since 1601, as a date
  kUnixTime,      // 32-bit count of seconds since 1970, as a date
  kCodedText,     // text in an encoding (see TextEncoding): fixed, to the end, or to a NUL
  kByteCount,     // the bytes to the end of the chunk (or entry), shown as their count
};

// How a text's bytes encode its characters.
enum class TextEncoding : uint8_t {
  kAsStored,  // bytes shown as they are (UTF-8 and ASCII)
  kLatin1,    // ISO-8859-1
  kUtf16Le,
  kUtf16Be,
  kUtf16Bom,  // UTF-16 whose byte order mark says its order (little-endian without one)
};

// An arithmetic expression over numbers and earlier fields ([Name]), or a template of
// quoted texts and fields ("[Major]" "." "[Minor]"), kept in postfix order.
struct ExprItem {
  enum class Kind : uint8_t { kNumber, kField, kText, kOp };
  Kind kind = Kind::kNumber;
  double number = 0;
  std::string text;  // field name, literal text, or the operator (+ - * / <<)
};
struct Expr {
  bool isTemplate = false;
  std::vector<ExprItem> items;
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
  bool bigEndian = false;   // numbers stored most significant byte first
  bool syncsafe = false;    // 7 bits a byte, big-endian (ID3v2 sizes)
  uint8_t prefixBytes = 0;  // kPrefixedText: width of the length before the text
  // kCodedText: its encoding, or the one of `encodings` that field `encodingField`'s
  // value counts to (0 the first); `terminated`: it ends after its first NUL (two
  // bytes in UTF-16), which belongs to it.
  TextEncoding encoding = TextEncoding::kAsStored;
  bool terminated = false;
  std::string encodingField;
  std::vector<TextEncoding> encodings;
  std::string lengthField;  // kCodedText: its bytes as many as this field says, if set
  uint64_t multiply = 1;    // "*N": the shown value is the stored one times N
  uint64_t divide = 1;      // "/N": ... divided by N, with decimals
  std::string unit;         // shown after the value
  std::string name;         // raw bytes of the description
};

// Whether the field takes as many bytes as the data holds it: to the chunk's end (or a
// sized entry's), the last field read.
inline bool RunsToEnd(const FieldSpec& f) {
  return f.bytes == 0 && f.bits == 0 && f.kind != FieldKind::kPrefixedText && !f.terminated &&
         f.lengthField.empty();
}
// Whether the field's size depends on its bytes (a length before it, a NUL after it).
inline bool VariesInSize(const FieldSpec& f) {
  return f.kind == FieldKind::kPrefixedText || f.terminated || !f.lengthField.empty();
}

struct LayoutNode;
using LayoutBody = std::vector<LayoutNode>;

struct SwitchCase {
  std::vector<LiteralValue> values;  // empty for "else"
  LayoutBody body;
};

struct LayoutNode {
  enum class Kind : uint8_t { kField, kSkip, kBits, kRepeat, kSwitch, kDerived, kAt };
  Kind kind = Kind::kField;
  FieldSpec field;                   // kField
  uint64_t skip = 0;                 // kSkip: bytes
  Expr skipBytes;                    // kSkip: "skip EXPR", bytes from earlier fields, if set
  uint8_t bitsWidth = 0;             // kBits: the word's width in bits
  std::vector<FieldSpec> bitFields;  // kBits
  std::string label;                 // kRepeat
  std::string countField;            // kRepeat: entries as many as this field says, if set
  bool fixedCount = false;           // kRepeat: "count N"
  uint64_t count = 0;                //   its N
  Expr countExpr;                    // kRepeat: "count EXPR" when not empty
  Expr entrySize;                    // kRepeat: "size EXPR": each entry's bytes, from its fields
  Expr derived;                      // kDerived: the value shown (field: name, unit)
  Expr place;                        // kAt: the byte of the chunk's data its fields start at
  bool bigEndian = false;            // kBits: the word is stored most significant byte first
  LayoutBody body;                   // kRepeat, kAt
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
