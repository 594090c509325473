// A count of bytes as a sentence says it: "1 byte", "2 bytes".
#pragma once

#include <QString>
#include <cstdint>

inline QString ByteCount(uint64_t count) {
  return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}
