#include "dump/node_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "dump/escape.h"
#include "dump/file_text.h"
#include "inspector/display_text.h"
#include "riff/fourcc.h"

namespace dump {
namespace {

// Writes straight into room reserved in the buffer, so that the fixed parts of a line
// cost no bookkeeping per piece; texts of any length go through the buffer's own road.
class Cursor final {
 public:
  explicit Cursor(OutBuffer& out) : out_(out), p_(out.Reserve(kRoom)) {}
  ~Cursor() { out_.Commit(p_); }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  template <size_t N>
  void Lit(const char (&text)[N]) {
    std::memcpy(p_, text, N - 1);
    p_ += N - 1;
  }
  template <typename Integer>
  void Num(Integer value) {
    p_ = std::to_chars(p_, p_ + kNumberRoom, value).ptr;
  }
  void Char(char c) { *p_++ = c; }
  void Code(uint32_t code) {
    for (int i = 0; i < 4; ++i) *p_++ = static_cast<char>(code >> (8 * i));
  }
  void Spaces(size_t count) {
    std::memset(p_, ' ', count);
    p_ += count;
  }
  // A text escaped already.
  void Raw(std::string_view text) {
    out_.Commit(p_);
    out_.Append(text);
    p_ = out_.Reserve(kRoom);
  }
  void Escaped(std::string_view text, Escape escape) {
    out_.Commit(p_);
    AppendEscaped(out_, text, escape);
    p_ = out_.Reserve(kRoom);
  }
  // The display text of bytes left in the file, escaped for JSON, read in blocks.
  void FileText(riff::ByteSource& source, uint64_t offset, uint64_t length) {
    out_.Commit(p_);
    AppendFileText(out_, source, offset, length, Escape::kJson);
    p_ = out_.Reserve(kRoom);
  }
  // A fresh stretch of room, before a part whose size is not bounded by the last one.
  void Refresh() {
    out_.Commit(p_);
    p_ = out_.Reserve(kRoom);
  }

 private:
  // Room enough for the fixed part of any node line (JSON's is under 300 bytes) and for
  // a field line's indentation; within OutBuffer::kMinCapacity.
  static constexpr size_t kRoom = 512;
  static constexpr size_t kNumberRoom = 24;
  OutBuffer& out_;
  char* p_;
};

// The four bytes of a code as display text, none cut off.
std::string CodeText(uint32_t code) {
  const char bytes[4] = {static_cast<char>(code), static_cast<char>(code >> 8),
                         static_cast<char>(code >> 16), static_cast<char>(code >> 24)};
  return inspector::ToDisplayText(std::string_view(bytes, 4));
}

// The node's text in the tree ("RIFF(WAVE)", "fmt ", "Error"), escaped.
void NodeText(Cursor& c, const DumpNode& node, Escape escape) {
  const inspector::HeaderFields& h = node.header;
  if (!node.IsError() && PlainCode(h.id) && (!h.listType || PlainCode(*h.listType))) {
    c.Code(h.id);
    if (h.listType) {
      c.Char('(');
      c.Code(*h.listType);
      c.Char(')');
    }
    return;
  }
  std::string text;
  if (node.IsError()) {
    text = riff::kErrorText;
  } else if (node.IsTrailing()) {
    text = node.trailer ? riff::kTrailerText
           : node.zeros ? riff::kTrailingZerosText
                        : riff::kTrailingText;
  } else {
    text = riff::ChunkText(h.id, h.list, h.listType.value_or(0));
  }
  c.Escaped(inspector::ToDisplayText(text), escape);
}

void JsonText(Cursor& c, std::string_view text) {
  c.Char('"');
  c.Escaped(text, Escape::kJson);
  c.Char('"');
}

void JsonCode(Cursor& c, const std::optional<uint32_t>& code) {
  if (!code) {
    c.Lit("null");
  } else if (PlainCode(*code)) {
    c.Char('"');
    c.Code(*code);
    c.Char('"');
  } else {
    JsonText(c, CodeText(*code));
  }
}

template <typename Integer>
void JsonNumber(Cursor& c, const std::optional<Integer>& value) {
  if (value) {
    c.Num(*value);
  } else {
    c.Lit("null");
  }
}

template <typename Integer>
void Label(Cursor& c, const std::optional<Integer>& value) {
  if (value) {
    c.Num(*value);
  } else {
    c.Lit("n/a");
  }
}

void Indent(Cursor& c, int32_t depth) {
  if (depth > kMaxIndentDepth) {
    c.Num(depth);
    c.Char(' ');
  } else {
    c.Spaces(static_cast<size_t>(depth) * 2);
  }
}

// The typed value of a field: a number, a truth value, a whole text, or null.
void JsonValue(Cursor& c, const inspector::FieldItem& field, riff::ByteSource* source) {
  using Kind = inspector::TypedValue::Kind;
  const inspector::TypedValue& t = field.typed;
  switch (t.kind) {
    case Kind::kUnsigned:
      c.Num(t.bits);
      return;
    case Kind::kSigned:
      c.Num(static_cast<int64_t>(t.bits));
      return;
    case Kind::kTruth:
      if (t.bits != 0) {
        c.Lit("true");
      } else {
        c.Lit("false");
      }
      return;
    case Kind::kFloat:
      if (!std::isfinite(t.number)) break;  // JSON has no infinities and no NaN
      if (field.type == "f32") {
        c.Num(static_cast<float>(t.number));  // an f32 is written with the digits of a float
      } else {
        c.Num(t.number);
      }
      return;
    case Kind::kText:
      JsonText(c, t.text);
      return;
    case Kind::kTextInFile:
      if (!source) break;
      c.Char('"');
      c.FileText(*source, t.textOffset, t.textLength);
      c.Char('"');
      return;
    case Kind::kNone:
      break;
  }
  c.Lit("null");
}

// {"name", ["group", "index", "field",] "type", "value", ["enum",] "text"}
void JsonField(Cursor& c, const inspector::FieldItem& field, riff::ByteSource* source) {
  c.Lit("{\"name\":");
  JsonText(c, field.name);
  if (field.group) {
    c.Lit(",\"group\":");
    JsonText(c, field.group->label);
    c.Lit(",\"index\":");
    c.Num(field.group->index);
    if (!field.group->field.empty()) {
      c.Lit(",\"field\":");
      JsonText(c, field.group->field);
    }
  }
  c.Lit(",\"type\":");
  if (field.type.empty()) {
    c.Lit("null");
  } else {
    JsonText(c, field.type);
  }
  c.Lit(",\"value\":");
  JsonValue(c, field, source);
  if (field.enumName) {
    c.Lit(",\"enum\":");
    JsonText(c, *field.enumName);
  }
  c.Lit(",\"text\":");
  if (field.value) {
    JsonText(c, *field.value);
  } else {
    c.Lit("null");
  }
  c.Char('}');
}

}  // namespace

bool PlainCode(uint32_t code) {
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<uint8_t>(code >> (8 * i));
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

std::string LeafText(uint32_t id, Escape escape) {
  return Escaped(inspector::ToDisplayText(riff::ChunkText(id, false, 0)), escape);
}

std::string JsonCodeText(uint32_t code) {
  return Escaped(CodeText(code), Escape::kJson);
}

void WriteTextNode(OutBuffer& out, const DumpNode& node) {
  const inspector::LabelValues& v = node.facts->labels;
  Cursor c(out);
  Indent(c, node.depth);
  NodeText(c, node, Escape::kTerminal);
  c.Lit("  File Offset: ");
  c.Num(v.fileOffset);
  c.Lit("  List Offset: ");
  Label(c, v.listOffset);
  c.Lit("  Chunk Size: ");
  c.Num(v.size);
  if (v.inFile) {
    c.Lit(" (");
    c.Num(*v.inFile);
    c.Lit(" in the file)");
  }
  c.Lit("  Subchunks: ");
  Label(c, v.subchunks);
  if (!node.title->empty()) {
    c.Lit("  (");
    c.Raw(*node.title);
    c.Char(')');
  }
  c.Char('\n');
  for (uint64_t i = 0; node.rows && i < node.rows->size(); ++i) {
    const inspector::FieldItem field = node.rows->Row(i);
    c.Refresh();
    Indent(c, node.depth + 1);
    c.Escaped(field.name, Escape::kTerminal);
    c.Lit(" = ");
    if (field.value) c.Escaped(*field.value, Escape::kTerminal);
    c.Char('\n');
  }
}

void WriteJsonNode(OutBuffer& out, const DumpNode& node, bool first, bool withBrace) {
  const inspector::ChunkFacts& f = *node.facts;
  const inspector::LabelValues& v = f.labels;
  Cursor c(out);
  if (!first) c.Char(',');
  if (withBrace) c.Char('{');
  c.Lit("\"depth\":");
  c.Num(node.depth);
  c.Lit(",\"parent\":");
  if (node.parent == riff::kNoParent) {
    c.Lit("null");
  } else {
    c.Num(node.parent);
  }
  c.Lit(",\"text\":\"");
  NodeText(c, node, Escape::kJson);
  c.Lit("\",\"id\":");
  // Neither the "Error" node nor trailing data has a header of its own.
  const bool headerless = node.IsError() || node.IsTrailing();
  JsonCode(c, headerless ? std::nullopt : std::optional(node.header.id));
  c.Lit(",\"listType\":");
  JsonCode(c, headerless ? std::nullopt : node.header.listType);
  c.Lit(",\"offset\":");
  c.Num(v.fileOffset);
  c.Lit(",\"listOffset\":");
  JsonNumber(c, v.listOffset);
  c.Lit(",\"size\":");
  c.Num(v.size);
  c.Lit(",\"subchunks\":");
  JsonNumber(c, v.subchunks);
  c.Lit(",\"sizeField\":");
  if (node.IsTrailing()) {
    c.Lit("null");
  } else {
    c.Num(f.chunkSize);
  }
  c.Lit(",\"dataOffset\":");
  if (node.IsTrailing()) {
    c.Num(f.dataOffset);
  } else {
    c.Num(f.chunkPos + (node.header.list ? riff::kListHeaderSize : riff::kHeaderSize));
  }
  c.Lit(",\"title\":\"");
  c.Raw(*node.title);
  c.Char('"');
  c.Lit(",\"fields\":[");
  for (uint64_t i = 0; node.rows && i < node.rows->size(); ++i) {
    if (i) c.Char(',');
    JsonField(c, node.rows->Row(i), node.source);
  }
  c.Char(']');
  // Chunks after the first RIFF chunk are beyond what the format's walk shows.
  if (node.afterRiff) c.Lit(",\"afterRiff\":true");
  c.Char('}');
}

}  // namespace dump
