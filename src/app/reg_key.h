// The small owner of the settings store: open for reading or writing, typed reads with
// defaults, writes whose failure is ignored. Backed by QSettings of "Norquin"/"Tavrel".
#pragma once

#include <QSettings>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RegKey final {
 public:
  RegKey() = default;
  ~RegKey() { Close(); }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  bool OpenRead();
  bool OpenWrite();
  void Close();

  // A 32-bit number, or none when the value is missing, not a whole number, or outside
  // what 32 bits hold (signed or unsigned).
  std::optional<int32_t> ReadInt(const char* name) const;
  // A text of at most maxLen characters, or none when missing, not a text, or longer.
  std::optional<std::string> ReadString(const char* name, int maxLen) const;
  void WriteInt(const char* name, int32_t value);
  void WriteString(const char* name, const std::string& text);

 private:
  std::unique_ptr<QSettings> settings_;
};
