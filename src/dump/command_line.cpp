#include "dump/command_line.h"

namespace dump {
namespace {

// One entry per option. An option that takes a value gets it from "--name=VALUE" or
// from the argument after it.
struct Option {
  std::string_view name;
  bool takesValue;
  void (*apply)(CommandLine& line, const std::string& value);
};

constexpr Option kOptions[] = {
    {"--json", false, [](CommandLine& line, const std::string&) { line.json = true; }},
    {"--help", false, [](CommandLine& line, const std::string&) { line.help = true; }},
    {"-h", false, [](CommandLine& line, const std::string&) { line.help = true; }},
    {"--version", false, [](CommandLine& line, const std::string&) { line.version = true; }},
    {"--check-description", true,
     [](CommandLine& line, const std::string& value) { line.checkDescription = value; }},
};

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
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line.files.push_back(arg);  // "-" too: standard input
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const Option* option = FindOption(name);
    if (!option) {
      line.error = "unknown option '" + arg + "'";
      return line;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (!option->takesValue) {
        line.error = "option '" + name + "' takes no value";
        return line;
      }
      value = arg.substr(equals + 1);
    } else if (option->takesValue) {
      if (i + 1 == args.size()) {
        line.error = "option '" + name + "' needs a value";
        return line;
      }
      value = args[++i];
    }
    option->apply(line, value);
    if (line.help || line.version) return line;
  }
  if (line.files.empty() && !line.checkDescription) line.error = "no file given";
  return line;
}

const std::string_view kHelpText =
    R"HELP(Usage: tavrel-dump [--json] [--] FILE...
       tavrel-dump --check-description DESCRIPTION
Prints the chunk tree of RIFF files as the Tavrel viewer shows it with Hex View off:
for each chunk its file offset, offset within its list, size and number of subchunks,
the name of its description, and the decoded fields of described chunks. Descriptions
(.rld files) are looked up beside each file, then in $XDG_DATA_HOME/tavrel, then in the
program's data folder. A FILE of '-' is standard input, read whole before it is walked;
its descriptions are looked up in the current directory first.

Options:
  --json      one JSON object per file, one file per line (JSON Lines)
  -h, --help  print this help and exit
  --version   print the version and exit
  --check-description DESCRIPTION
              print how each line of a description file (.rld) is read, and why a
              skipped line is skipped; exit 1 when a line that looks meant as a chunk,
              field or extended line is skipped, 2 when the file cannot be read
  --          end of options: every later argument is a file

Text output: one line per chunk, indented two spaces per level (past 64 levels the
line starts with its depth instead), with its labels and its description's name in
parentheses, then one "name = value" line per field. With more than one FILE each tree
follows a line "==> FILE <==". Control characters from files are written escaped:
U+0000..U+001F and U+007F as \xNN, U+0080..U+009F as \uNNNN. Floats are written with
the decimal separator of the locale (LC_NUMERIC), as the window writes them.

JSON output: one line per FILE, in the order given:
  {"file":FILE,"status":STATUS,"error":TEXT or null,"nodes":[NODE,...]}
  status  "ok": walked whole; "damaged": the walk ended in an "Error" node;
          "refused": the file could not be shown (error holds why; nodes is [])
  NODE, in the order of the tree, each parent before its subchunks:
  depth       nesting level, 0 at the top
  text        the node's text in the tree: "RIFF(WAVE)", "fmt ", "Error"
  id          the chunk id's four bytes as text; null for the "Error" node
  listType    the four bytes of a list's type; null for other chunks
  offset      file offset of the chunk's header
  listOffset  offset of the header within the parent list's data; null at the top
  size        the chunk's size; a list's size field minus 4
  subchunks   a list's number of subchunks; null for other chunks
  sizeField   the size field as stored
  dataOffset  file offset of the chunk's data: offset + 8, or + 12 for a list
  title       the list's or chunk's description name ("unknown" for an undescribed
              list, "" for an undescribed chunk)
  fields      [{"name":TEXT,"value":TEXT},...] of a described chunk
  The numbers are what the window's labels show, null where they show "n/a"; texts are
  the window's texts, and floats always have "." in JSON. The "Error" node shows the
  chunk at offset 0, as the window does.
Example:
  $ tavrel-dump --json tone.wav
  {"file":"tone.wav","status":"ok","error":null,"nodes":[{"depth":0,"text":"RIFF(WAVE)",
  "id":"RIFF","listType":"WAVE","offset":0,"listOffset":null,"size":5076,"subchunks":12,
  "sizeField":5080,"dataOffset":12,"title":"WAVE audio","fields":[]},{"depth":1,
  "text":"fmt ","id":"fmt ","listType":null,"offset":12,"listOffset":0,"size":16,
  "subchunks":null,"sizeField":16,"dataOffset":20,"title":"Format","fields":[{"name":
  "Format tag","value":"0001 (PCM)"},{"name":"Channels","value":"2"},...]},...]}
  (one line, broken here)

Errors go to standard error as "tavrel-dump: FILE: TEXT", and the run goes on with the
next FILE. TEXT is the window's: "Error opening file", "Big endian files are not
supported", "Not a RIFF file"; or "File too short" (under eight bytes) or "The chunk
structure is damaged".

Exit status: 0 when every FILE was walked whole; 1 when some FILE is damaged; 2 when
some FILE was refused, on a usage error, or when the output could not be written. The
highest applies.
)HELP";

}  // namespace dump
