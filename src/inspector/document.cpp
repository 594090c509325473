/*
 * Opening a file runs OpenRiff and, only when it is shown, moves the file, chunk tree, description
 * tables and folder into a new immutable Document held by shared_ptr. Report builds a node's field
 * rows and ties their lifetime to that document.
 */
#include "inspector/document.h"

namespace inspector {
namespace {

// Field rows together with the document they read from; the rows go first.
struct RowsWithDocument {
  // Members are destroyed in reverse order, so the rows, which read the document's file, are
  // released before the document.
  std::shared_ptr<const Document> document;
  std::shared_ptr<FieldRows> rows;
};

}  // namespace

Document::Opened Document::Open(const std::string& path, const std::string& appDir,
                                const std::string& userDir, riff::WalkProgress* progress) {
  descriptions::DescriptionTables tables;
  OpenedRiff opened = OpenRiff(path, appDir, tables, userDir, progress);
  Opened result;
  result.outcome = opened.outcome;
  result.endPos = opened.endPos;
  result.openError = opened.openError;
  if (opened.outcome == OpenOutcome::kShown)
    result.document = Adopt(std::move(opened), std::move(tables));
  return result;
}

std::shared_ptr<const Document> Document::Adopt(OpenedRiff opened,
                                                descriptions::DescriptionTables tables) {
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<Document> document(new Document());
  document->file_ = std::move(opened.file);
  document->tree_ = std::move(opened.tree);
  document->tables_ = std::move(tables);
  document->fileDir_ = std::move(opened.fileDir);
  return document;
}

NodeReport Document::Report(int32_t node, bool hexView, std::string_view decimalSeparator) const {
  NodeReport report = ReportNodeRows(*file_, tree_, node, tables_, hexView, decimalSeparator);
  if (report.rows) {
    auto kept = std::make_shared<RowsWithDocument>(
        RowsWithDocument{shared_from_this(), std::move(report.rows)});
    // The aliasing constructor points at the rows but owns the pair, so any holder of the rows
    // keeps the document alive.
    report.rows = std::shared_ptr<FieldRows>(kept, kept->rows.get());
  }
  return report;
}

}  // namespace inspector
