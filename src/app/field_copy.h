// Copying the field list's selected rows as "name = value" lines. A selection of many rows
// is confirmed first and copied with a progress box that can cancel it.
#pragma once

#include <cstdint>

class QTableView;
class QWidget;
class FieldListModel;

// Selections of more rows than this ask before they are copied.
inline constexpr int64_t kCopyAskRows = 100000;

void CopyFieldRows(QWidget* parent, const QTableView& view, const FieldListModel& rows);
