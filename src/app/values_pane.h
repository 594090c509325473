// View > Values: the bytes at the dump's cursor as numbers, text and times in the byte
// order chosen, and where the selection lies. Every row can be selected and copied
// (Ctrl+C) as "name = value" lines; no value is cut short.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "search/cursor_values.h"

class QCheckBox;
class QTableWidget;

class ValuesPane final : public QWidget {
  Q_OBJECT

 public:
  explicit ValuesPane(QWidget* parent);

  // The values of `bytes` (read at the cursor, at most the rest of the chunk's data) and
  // the selection's place in the file.
  void Show(const std::vector<uint8_t>& bytes, uint64_t cursor, uint64_t first, uint64_t length);
  void Clear();

  QSize sizeHint() const override;

  bool bigEndian() const;
  void SetBigEndian(bool on);

  // The rows selected, or all of them, as "name = value" lines.
  QString RowsText() const;

 signals:
  // The byte order was switched: the values are to be read again.
  void byteOrderChanged();

 private:
  void Fill(const std::vector<search::CursorValue>& rows);

  QCheckBox* chkBigEndian_ = nullptr;
  QTableWidget* table_ = nullptr;
};
