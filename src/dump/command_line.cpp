/*
 * Turns tavrel-dump's argument list into a CommandLine and holds the full help text. Each option
 * is a table entry whose apply function sets fields of the CommandLine. ParseCommandLine walks the
 * arguments in order, looks each option up with FindOption, takes its value from "=VALUE" or the
 * next argument, and applies it. It returns early on the first usage error, on --help or on
 * --version. Checks on how options combine run only after every argument has been read.
 */
#include "dump/command_line.h"

#include <charconv>

#include "dump/escape.h"

namespace dump {
namespace {

// One entry per option. An option that takes a value gets it from "--name=VALUE" or
// from the argument after it.
struct Option {
  // Compared whole with the part of the argument before any '='. FindOption returns the first
  // entry that matches.
  std::string_view name;
  bool takesValue;
  // A plain function pointer, so the table can be constexpr. It gets an empty string for options
  // without a value. It reports a bad value by setting line.error, which makes the loop stop.
  void (*apply)(CommandLine& line, const std::string& value);
};

// A file offset in decimal or, after "0x", in hexadecimal.
bool ParseOffset(const std::string& text, uint64_t& value) {
  // Hexadecimal only with a prefix of more than two characters. "0x1F" gives 31, while "0x" alone
  // stays base 10, reads "0", and fails because bytes remain.
  std::string_view digits = text;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  // An empty argument, as from "--data=", is refused here rather than left to from_chars.
  if (digits.empty()) return false;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // Fails on a sign, since from_chars takes no '+' and no '-' for an unsigned value. It also fails
  // on a value past 64 bits (out of range) and on trailing bytes such as "12k".
  return error == std::errc() && end == digits.data() + digits.size();
}

// The last check in ParseCommandLine compares json and jsonNodes, but --json-nodes sets json too.
// The two flags alone cannot show that both forms were given, so each lambda records in
// bothJsonForms what an earlier option had set.
constexpr Option kOptions[] = {
    {"--json", false,
     [](CommandLine& line, const std::string&) {
       // "--json-nodes --json": jsonNodes is already true here, so bothJsonForms becomes true.
       line.bothJsonForms = line.jsonNodes;
       line.json = true;
     }},
    {"--json-nodes", false,
     [](CommandLine& line, const std::string&) {
       // "--json --json-nodes": json is already true here, so bothJsonForms becomes true. This is
       // read before json is set on the next line.
       line.bothJsonForms = line.json;
       line.json = line.jsonNodes = true;
     }},
    {"--data", true,
     [](CommandLine& line, const std::string& value) {
       uint64_t offset = 0;
       // On failure, dataOffset keeps what it held. The error makes the loop return right after
       // apply.
       if (ParseOffset(value, offset)) {
         line.dataOffset = offset;
       } else {
         // The value is escaped as file names are, because it comes straight from the user's
         // argument.
         line.error = "invalid offset '" + TerminalName(value) + "'";
       }
     }},
    {"--help", false, [](CommandLine& line, const std::string&) { line.help = true; }},
    {"-h", false, [](CommandLine& line, const std::string&) { line.help = true; }},
    {"--version", false, [](CommandLine& line, const std::string&) { line.version = true; }},
    {"--check-description", true,
     [](CommandLine& line, const std::string& value) { line.checkDescription = value; }},
};

// A linear scan of the table. An unknown name gives nullptr, which the caller turns into a usage
// error.
const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" (standard input) and arguments shorter than two bytes are files. After "--",
    // every argument is a file, even one that starts with '-'.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line.files.push_back(arg);  // "-" too: standard input
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Only arguments that begin with "--" split at '='. "--data=0x10" gives the name "--data" and
    // the value "0x10". "-h=x" is looked up whole and is unknown.
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const Option* option = FindOption(name);
    if (!option) {
      // Quoted as a file name is: an argument may hold anything, a terminal's controls too.
      line.error = "unknown option '" + TerminalName(arg) + "'";
      return line;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (!option->takesValue) {
        // Here, name is one of the table's option names, so it is quoted without escaping.
        line.error = "option '" + name + "' takes no value";
        return line;
      }
      value = arg.substr(equals + 1);
    } else if (option->takesValue) {
      // "--data" as the last argument has nothing to take.
      if (i + 1 == args.size()) {
        line.error = "option '" + name + "' needs a value";
        return line;
      }
      // The next argument is taken as the value whatever it looks like: "--data --json" gives
      // "--json" as the offset, and ParseOffset then refuses it. The index skips that argument so
      // it is not read again as a file or option.
      value = args[++i];
    }
    option->apply(line, value);
    // --help and --version end the reading, so later arguments are not checked at all, even
    // unknown ones.
    if (line.help || line.version || !line.error.empty()) return line;
  }
  // Checked only after the loop, so the order of options does not matter. The else-if chain
  // reports only the first rule that fails.
  if (line.checkDescription) {
    // One description, and nothing that would be ignored beside it.
    if (!line.files.empty() || line.json || line.dataOffset)
      line.error = "--check-description takes one description and no other option or file";
  } else if (line.files.empty()) {
    // Reached only without --check-description, which names its file as the option's value
    // instead.
    line.error = "no file given";
  } else if (line.dataOffset && line.files.size() != 1) {
    // Otherwise --data would have to pick one of several files to read its offset from.
    line.error = "--data takes one file";
  } else if (line.dataOffset && line.json) {
    // json is also true after --json-nodes alone, so this refuses --data with either JSON form.
    line.error = "--data writes bytes, not JSON: use it without --json or --json-nodes";
  } else if (line.json && line.jsonNodes && line.bothJsonForms) {
    // bothJsonForms is set only by the lambdas above, so json && jsonNodes alone does not trigger
    // this.
    line.error = "--json and --json-nodes are two forms: choose one";
  }
  return line;
}

// Declared extern in the header and defined here. The raw string with the HELP delimiter lets the
// text hold quotes, backslashes and ")" as written, with its line breaks kept.
const std::string_view kHelpText =
    R"HELP(Usage: tavrel-dump [--json | --json-nodes] [--] FILE...
       tavrel-dump --data OFFSET FILE
       tavrel-dump --check-description DESCRIPTION
Prints the chunk tree of RIFF files as the Tavrel viewer shows it with Hex View off:
for each chunk its file offset, offset within its list, size and number of subchunks,
the name of its description, and the decoded fields of described chunks. Descriptions
(.rld files) are looked up beside each file, then in $XDG_DATA_HOME/tavrel, then in the
program's data folder. A FILE of '-' is standard input; it and any FILE that is no
regular file (a pipe, a FIFO, <(command), /dev/stdin) are read as a stream: refused at
once when their first bytes are no RIFF header, else copied whole into $TMPDIR before
they are walked; the descriptions of standard input are looked up in the current
directory first.

Options:
  --json      one JSON object per file, one file per line (JSON Lines)
  --json-nodes
              one JSON object per node, one node per line, for files too large to
              load as one object; a refused file writes no line
  --data OFFSET
              write the data of the chunk whose header is at OFFSET (decimal, or hex
              after 0x) of FILE to standard output as it stands: the bytes that the
              window's hex dump shows, from the node's dataOffset (a list's after its
              list type), any number; exit 2 when no chunk's header is at OFFSET, 1
              when the file ends before the data does
  -h, --help  print this help and exit
  --version   print the version and exit
  --check-description DESCRIPTION
              print how each line of a description file (.rld) is read, and why a
              skipped line is skipped; exit 1 when a line that looks meant as a chunk,
              field or extended line is skipped or the file is too large to be read
              (32 MiB), 2 when the file cannot be read
  --          end of options: every later argument is a file

Text output: one line per chunk, indented two spaces per level (past 64 levels the
line starts with its depth instead), with its labels and its description's name in
parentheses, then one "name = value" line per field. With more than one FILE each tree
follows a line "==> FILE <==". Control characters from files are written escaped:
U+0000..U+001F and U+007F as \xNN, U+0080..U+009F, the bidirectional controls (U+061C,
U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) and U+2028, U+2029 as \uNNNN. Floats
are written with the decimal separator of the locale (LC_NUMERIC), as the window writes
them. --check-description escapes what it shows of the description the same way, and
each byte that is not UTF-8 as \xNN.

File names: in JSON "file" is FILE exactly as given when it is valid UTF-8; a byte
that is not part of valid UTF-8 is written as the lone surrogate \udcNN (NN its value;
Python reads it back with os.fsencode), and the record also has "fileHex", the name's
bytes as hexadecimal pairs (jq turns lone surrogates into U+FFFD). In text and on
standard error '\' is doubled and such a byte is \xNN, with the escapes above. So no
name is ever written as another.

JSON output (--json): one line per FILE, in the order given:
  {"schema":2,"file":FILE,"status":STATUS,"error":TEXT or null,"size":BYTES or null,
   "nodes":[NODE,...],"problems":[PROBLEM,...]}
  schema  2 for the shapes described here; a later change of shape changes it
  status  "ok": walked whole (warnings alone leave a file ok); "damaged": the walk
          ended in an "Error" node or met an error; "refused": the file could not be
          shown (error holds why; size is null, nodes and problems are [])
  size    the file's size in bytes
  problems
          every fault the walk met, once, in the order of the offsets:
          {"offset":N,"severity":SEVERITY,"kind":KIND,"text":TEXT}, its file offset,
          "warning" where nothing of the file is lost or "error" where data is missing
          or the structure cannot be read on, its kind and a sentence (in text output,
          lines "problem at offset N (SEVERITY): TEXT" after the tree). KIND: errors
          "truncated", "header-cut", "overrun", "too-small", "no-ds64",
          "out-of-memory"; warnings "pad-missing", "trailing-data", "trailing-zeros",
          "trailer" (an ID3v1 tag)
  NODE, in the order of the tree, each parent before its subchunks:
  depth       nesting level, 0 at the top
  parent      index in nodes of the node's list; null at the top
  text        the node's text in the tree: "RIFF(WAVE)", "fmt ", "Error"
  id          the chunk id's four bytes as text; null for the "Error" node
  listType    the four bytes of a list's type; null for other chunks
  offset      file offset of the chunk's header
  listOffset  offset of the header within the parent list's data (or the parent
              chunk's data, for chunks held in a chunk's data); null at the top
  size        the chunk's size; a list's size field minus 4
  subchunks   a list's number of subchunks, or those a chunk's data holds where its
              description says so; null for other chunks
  sizeField   the size field as stored
  dataOffset  file offset of the chunk's data: offset + 8, or + 12 for a list
  title       the list's or chunk's description name ("unknown" for an undescribed
              list, "" for an undescribed chunk)
  fields      [FIELD,...] of a described chunk
  afterRiff   true at or under a chunk after the RIFF chunk; absent elsewhere
  FIELD:
  name        the row's name as the window shows it
  group, index, field
              in a repeated group only: the group's name, the entry's number from 1
              and the field's own name, after the places of groups inside the entry
              ("Value 2: Numerator"; no field on the row of a cut-off last entry)
  type        "u8".."u64", "s8".."s64", "x8".."x64" (hexadecimal), "b8".."b32"
              (truth), "f32", "f64", "u3" and the like for bit fields, "fourcc",
              "guid", "text"; null for a row that is no field
  value       typed: a number for the number types (hexadecimal ones too), true or
              false for truth values, the whole text for "text" (never cut), the
              characters for "fourcc", the GUID's text for "guid"; null where the
              window shows no number (an incomplete field, an infinite float or NaN)
  enum        the name of the described value that the value matched, if any
  text        what the window shows
  The numbers are what the window's labels show, null where they show "n/a"; texts are
  the window's texts, and floats always have "." in JSON. The "Error" node shows the
  chunk at offset 0, as the window does. JSON escapes U+2028, U+2029 and the bidi
  controls too, so that each record stays one line for any reader.
JSON node lines (--json-nodes): per node one line {"schema":2,"file":FILE,"index":N,
  ...the keys of NODE}, where index is the node's place in the file's nodes (what
  parent refers to); whether a file is damaged or refused shows on standard error and
  in the exit status.
Example:
  $ tavrel-dump --json tone.wav
  {"schema":2,"file":"tone.wav","status":"ok","error":null,"size":5088,"nodes":[{
  "depth":0,"parent":null,"text":"RIFF(WAVE)","id":"RIFF","listType":"WAVE","offset":0,
  "listOffset":null,"size":5076,"subchunks":12,"sizeField":5080,"dataOffset":12,
  "title":"WAVE audio","fields":[]},{"depth":1,"parent":0,"text":"fmt ","id":"fmt ",
  "listType":null,"offset":12,"listOffset":0,"size":16,"subchunks":null,"sizeField":16,
  "dataOffset":20,"title":"Format","fields":[{"name":"Format tag","type":"x16",
  "value":1,"enum":"PCM","text":"0001 (PCM)"},{"name":"Channels","type":"u16","value":2,
  "text":"2"},...]},...,{"depth":1,"parent":0,"text":"cue ",...,"fields":[...,
  {"name":"Cue point 2: Sample offset","group":"Cue point","index":2,"field":
  "Sample offset","type":"u32","value":500,"text":"500"},...]},...],"problems":[]}
  (one line, broken here)
  $ tavrel-dump --json tone.wav | jq '.nodes[] | select(.id == "fmt ") | .fields[]
      | select(.name == "Sample rate") | .value'
  44100
  $ tavrel-dump --data 802 tone.wav > samples.raw    # the "data" chunk's bytes

Errors go to standard error as "tavrel-dump: FILE: TEXT", and the run goes on with the
next FILE. TEXT is the window's: "Error opening file" (followed by the system's reason,
as in "Error opening file: No such file or directory"), "Big endian files are not
supported", "Not a RIFF file"; or "File too short" (under eight bytes) or "The chunk
structure is damaged".

Exit status: 0 when every FILE was walked whole; 1 when some FILE is damaged; 2 when
some FILE was refused, on a usage error, or when memory ran out; 3 when the output
could not be written ("write error: REASON" on standard error). The highest applies.
Options that cannot be used together are a usage error: --json with --json-nodes,
--data with either, --check-description with a FILE. An option's value may also follow
it as --data=OFFSET.
)HELP";

}  // namespace dump
