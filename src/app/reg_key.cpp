/*
 * Reads and writes settings in the user's native settings store through QSettings; each Open
 * closes what was open and opens the store afresh. Reads return nothing for a value that is
 * missing or of the wrong type, and writes do nothing while no store is open.
 */
#include "app/reg_key.h"

#include <QFileInfo>
#include <limits>

namespace {

std::unique_ptr<QSettings> OpenStore() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Norquin",
                                     "Tavrel");
}

}  // namespace

bool RegKey::OpenRead() {
  Close();
  settings_ = OpenStore();
  return settings_->status() == QSettings::NoError;
}

bool RegKey::OpenWrite() {
  Close();
  settings_ = OpenStore();
  // A store that cannot be written is not kept, so later writes do nothing.
  if (!settings_->isWritable()) {
    settings_.reset();
    return false;
  }
  return true;
}

void RegKey::Close() {
  if (settings_) settings_->sync();  // a store that cannot be written is skipped quietly
  settings_.reset();
}

std::optional<int32_t> RegKey::ReadInt(const char* name) const {
  if (!settings_) return std::nullopt;
  const QVariant value = settings_->value(name);
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int &&
      value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::UInt)
    return std::nullopt;
  bool ok = false;
  // The value is read through its text, so a number stored as a string and one stored as an
  // integer are read alike.
  const qlonglong n = value.toString().trimmed().toLongLong(&ok);
  if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<uint32_t>::max())
    return std::nullopt;
  // A value above INT32_MAX is a 32-bit pattern written unsigned: read back its bits.
  return static_cast<int32_t>(static_cast<uint32_t>(n));
}

std::optional<std::string> RegKey::ReadString(const char* name, int maxLen) const {
  if (!settings_) return std::nullopt;
  const QVariant value = settings_->value(name);
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = value.toString();
  // A text longer than maxLen is refused whole, not cut.
  if (text.size() > maxLen) return std::nullopt;
  return text.toStdString();
}

void RegKey::WriteInt(const char* name, int32_t value) {
  if (settings_) settings_->setValue(name, value);
}

void RegKey::WriteString(const char* name, const std::string& text) {
  if (settings_) settings_->setValue(name, QString::fromStdString(text));
}
