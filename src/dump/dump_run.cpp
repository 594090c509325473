#include "dump/dump_run.h"

#include <algorithm>

#include "dump/command_line.h"
#include "dump/escape.h"
#include "dump/standard_input.h"
#include "inspector/display_text.h"
#include "inspector/open_riff.h"

namespace dump {
namespace {

inspector::OpenedRiff Open(const std::string& path, const std::string& appDir,
                           const std::string& userDir, descriptions::DescriptionTables& tables) {
  // Standard input has no directory: its descriptions are looked for in the current one.
  if (path == "-") return inspector::OpenRiff(OpenStandardInput(), "", appDir, tables, userDir);
  return inspector::OpenRiff(path, appDir, tables, userDir);
}

std::string_view RefusalText(inspector::OpenOutcome outcome) {
  if (outcome == inspector::OpenOutcome::kTooShort) return kFileTooShort;
  return inspector::OutcomeText(outcome);
}

void JsonRecordStart(OutBuffer& out, const std::string& shownPath, std::string_view status,
                     std::string_view error) {
  out.Append("{\"file\":");
  out.Append(JsonString(shownPath));
  out.Append(",\"status\":\"");
  out.Append(status);
  out.Append("\",\"error\":");
  out.Append(error.empty() ? "null" : JsonString(error));
  out.Append(",\"nodes\":[");
}

}  // namespace

int DumpFiles(const std::vector<std::string>& files, const DumpOptions& options,
              const std::string& appDir, const std::string& userDir, OutBuffer& out,
              const ErrorLine& error) {
  int status = kExitOk;
  bool headingWritten = false;
  for (const std::string& path : files) {
    const std::string shownPath = inspector::ToDisplayText(path);
    auto report = [&](std::string_view text) {
      error(std::string(kProgramName) + ": " + TerminalSafe(shownPath) + ": " + std::string(text));
    };

    descriptions::DescriptionTables tables;
    inspector::OpenedRiff opened = Open(path, appDir, userDir, tables);
    if (opened.outcome != inspector::OpenOutcome::kShown) {
      const std::string_view text = RefusalText(opened.outcome);
      if (options.json) {
        JsonRecordStart(out, shownPath, "refused", text);
        out.Append("]}\n");
      }
      if (!out.Flush()) return status;
      report(text);
      status = std::max<int>(status, kExitRefused);
      continue;
    }

    const bool damaged = opened.tree.errorIndex() >= 0;
    if (options.json) {
      JsonRecordStart(out, shownPath, damaged ? "damaged" : "ok", damaged ? kDamaged : "");
    } else if (files.size() > 1) {
      out.Append(headingWritten ? "\n==> " : "==> ");
      AppendEscaped(out, shownPath, Escape::kTerminal);
      out.Append(" <==\n");
      headingWritten = true;
    }
    WriteNodes(out, *opened.file, opened.tree, tables, options);
    if (options.json) out.Append("]}\n");
    if (!out.Flush()) return status;
    // A description cut or passed over is said, but is no fault of the file.
    for (const std::string& problem : tables.problems) report(TerminalSafe(problem));
    if (damaged) {
      report(kDamaged);
      status = std::max<int>(status, kExitDamaged);
    }
  }
  return status;
}

}  // namespace dump
