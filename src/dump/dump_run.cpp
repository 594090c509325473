#include "dump/dump_run.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dump/command_line.h"
#include "dump/dump_input.h"
#include "dump/escape.h"
#include "dump/stream_dump.h"
#include "inspector/display_text.h"
#include "inspector/open_riff.h"
#include "riff/fourcc.h"

namespace dump {
namespace {

struct Opened {
  inspector::OpenedRiff riff;
  int error = 0;        // the system's reason when the file could not be opened or read
  std::string tempDir;  // where a stream could not be copied to, when that failed
};

// Walks the file into `sink` when one is given, else into the opened tree.
Opened Open(const std::string& path, const std::string& appDir, const std::string& userDir,
            descriptions::DescriptionTables& tables, riff::ChunkSink* sink = nullptr) {
  DumpInput input = OpenDumpInput(path);
  Opened opened;
  opened.error = input.error;
  opened.tempDir = input.tempDir;
  // Standard input has no directory: its descriptions are looked for in the current one.
  const std::string dir = path == "-" ? std::string() : inspector::DirectoryOf(path);
  opened.riff =
      sink ? inspector::OpenRiff(std::move(input.file), dir, appDir, tables, userDir, *sink)
           : inspector::OpenRiff(std::move(input.file), dir, appDir, tables, userDir);
  return opened;
}

std::string RefusalText(const Opened& opened) {
  const inspector::OpenOutcome outcome = opened.riff.outcome;
  if (outcome == inspector::OpenOutcome::kTooShort) return std::string(kFileTooShort);
  std::string text(inspector::OutcomeText(outcome));
  if (outcome == inspector::OpenOutcome::kCannotOpen && !opened.tempDir.empty())
    text += ": cannot copy it into the temporary folder " + TerminalName(opened.tempDir);
  if (outcome == inspector::OpenOutcome::kCannotOpen)
    text += ": " + inspector::OpenFailureReason(opened.error);
  return text;
}

void JsonRecordStart(OutBuffer& out, const std::string& path, std::string_view status,
                     std::string_view error, std::optional<uint64_t> size) {
  out.Append("{\"schema\":");
  out.PutNumber(kJsonSchema);
  out.Append(JsonFileKeys(path));
  out.Append(",\"status\":\"");
  out.Append(status);
  out.Append("\",\"error\":");
  out.Append(error.empty() ? "null" : JsonString(error));
  out.Append(",\"size\":");
  out.Append(size ? std::to_string(*size) : std::string("null"));
  out.Append(",\"nodes\":[");
}

// The faults of the walk: a JSON array, or one line each after the tree.
void WriteProblems(OutBuffer& out, const std::vector<riff::Problem>& problems, bool json) {
  if (json) out.Append("],\"problems\":[");
  bool first = true;
  for (const riff::Problem& problem : problems) {
    const std::string text = inspector::ToDisplayText(problem.text);
    const char* severity = riff::SeverityName(problem.severity());
    if (json) {
      if (!first) out.Append(",");
      out.Append("{\"offset\":" + std::to_string(problem.offset) + ",\"severity\":\"" + severity +
                 "\",\"kind\":\"" + riff::KindName(problem.kind) + "\",\"text\":");
      out.Append(JsonString(text));
      out.Append("}");
    } else {
      out.Append("problem at offset " + std::to_string(problem.offset) + " (" + severity + "): ");
      AppendEscaped(out, text, Escape::kTerminal);
      out.Append("\n");
    }
    first = false;
  }
}

}  // namespace

int DumpFiles(const std::vector<std::string>& files, const DumpOptions& options,
              const std::string& appDir, const std::string& userDir, OutBuffer& out,
              const ErrorLine& error) {
  int status = kExitOk;
  bool headingWritten = false;
  for (const std::string& path : files) {
    const std::string terminalName = TerminalName(path);
    auto report = [&](std::string_view text) {
      error(std::string(kProgramName) + ": " + terminalName + ": " + std::string(text));
    };

    descriptions::DescriptionTables tables;
    // The first walk counts; the second, in StreamNodes, writes.
    SubchunkCounter counted;
    Opened opened = Open(path, appDir, userDir, tables, &counted);
    counted.SortProblems();
    if (opened.riff.outcome != inspector::OpenOutcome::kShown) {
      const std::string text = RefusalText(opened);
      if (options.json && !options.jsonNodes) {
        JsonRecordStart(out, path, "refused", text, std::nullopt);
        out.Append("],\"problems\":[]}\n");
      }
      if (!out.Flush()) return status;
      report(text);
      status = std::max<int>(status, kExitRefused);
      continue;
    }

    const bool damaged = counted.damaged();
    DumpOptions fileOptions = options;
    if (options.jsonNodes) {
      fileOptions.nodeLineHead = "{\"schema\":" + std::to_string(kJsonSchema) + JsonFileKeys(path);
    } else if (options.json) {
      JsonRecordStart(out, path, damaged ? "damaged" : "ok", damaged ? kDamaged : "",
                      opened.riff.fileSize);
    } else if (files.size() > 1) {
      out.Append(headingWritten ? "\n==> " : "==> ");
      out.Append(terminalName);
      out.Append(" <==\n");
      headingWritten = true;
    }
    try {
      StreamNodes(out, *opened.riff.file, opened.riff.fileSize, counted, tables, fileOptions);
    } catch (const OutputFailed&) {
      return status;
    } catch (const WritingOutOfMemory&) {
      throw std::bad_alloc();
    }
    if (options.jsonNodes) {
      // Node lines carry no record of the file: its faults go where its status goes.
      for (const riff::Problem& problem : counted.problems())
        report("problem at offset " + std::to_string(problem.offset) + " (" +
               riff::SeverityName(problem.severity()) +
               "): " + TerminalSafe(inspector::ToDisplayText(problem.text)));
    } else {
      WriteProblems(out, counted.problems(), options.json);
      if (options.json) out.Append("]}\n");
    }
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

int DumpChunkData(const std::string& path, uint64_t offset, const std::string& appDir,
                  const std::string& userDir, OutBuffer& out, const ErrorLine& error) {
  auto report = [&](std::string_view text) {
    error(std::string(kProgramName) + ": " + TerminalName(path) + ": " + std::string(text));
  };
  descriptions::DescriptionTables tables;
  Opened opened = Open(path, appDir, userDir, tables);
  if (opened.riff.outcome != inspector::OpenOutcome::kShown) {
    report(RefusalText(opened));
    return kExitRefused;
  }
  const riff::ChunkTree& tree = opened.riff.tree;
  // Nodes are in file order: the first at or past the offset is the only candidate.
  size_t lo = 0, hi = tree.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const auto index = static_cast<int32_t>(mid);
    if (tree.IsError(index) || tree.node(index).offset >= offset) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  // The "Error" node (at offset 0, but last) is no chunk's header.
  const auto found = static_cast<int32_t>(lo);
  if (lo == tree.size() || tree.IsError(found) || tree.node(found).offset != offset) {
    report("no chunk header at offset " + std::to_string(offset));
    return kExitRefused;
  }
  // The bytes the JSON's dataOffset names, by the 64-bit size that may stand for the size
  // field: a list's data begins after its list type, and bytes that form no chunk are
  // their own data.
  const bool list = tree.IsList(found);
  const uint64_t begin = offset + (tree.IsTrailing(found) ? 0
                                   : list                 ? riff::kListHeaderSize
                                                          : riff::kHeaderSize);
  const uint64_t end =
      begin + tree.DataSize(found) - (list ? std::min<uint64_t>(tree.DataSize(found), 4) : 0);
  std::vector<uint8_t> block(static_cast<size_t>(1) << 20);
  for (uint64_t at = begin; at < end;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), end - at));
    const size_t got = opened.riff.file->ReadAt(at, block.data(), want);
    out.Append(std::string_view(reinterpret_cast<const char*>(block.data()), got));
    if (!out.Flush()) return kExitRefused;
    at += got;
    if (got < want) {
      report("the file ends at offset " + std::to_string(at) +
             ", before the chunk's data ends at " + std::to_string(end));
      return kExitDamaged;
    }
  }
  return kExitOk;
}

}  // namespace dump
