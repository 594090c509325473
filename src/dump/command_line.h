// tavrel-dump's command line: its options, in one table, and its files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dump {

struct CommandLine {
  bool json = false;
  bool jsonNodes = false;              // --json-nodes: one JSON line per node
  bool bothJsonForms = false;          // --json and --json-nodes were both given
  std::optional<uint64_t> dataOffset;  // --data OFFSET: the data of the chunk there
  bool help = false;
  bool version = false;
  std::optional<std::string> checkDescription;  // --check-description FILE
  std::vector<std::string> files;               // "-" is standard input
  std::string error;                            // a usage error, to follow "tavrel-dump: "
};

// Reads the arguments after the program's name. Options come before "--" (which ends
// them); "--help" and "--version" end the reading at once, as the first usage error does.
// Options that cannot be used together are a usage error. What a usage error quotes of
// the arguments is escaped as file names are.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

inline constexpr std::string_view kProgramName = "tavrel-dump";
inline constexpr std::string_view kUsageHint = "Try 'tavrel-dump --help' for more information.";
// The full help: usage, options, output formats and exit statuses.
extern const std::string_view kHelpText;

}  // namespace dump
