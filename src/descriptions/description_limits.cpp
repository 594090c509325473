#include "descriptions/description_limits.h"

namespace descriptions {
namespace {

std::string Why() {
  return "the descriptions of one file may take " + std::to_string(kMaxDescriptionCost >> 20) +
         " MiB in all";
}

}  // namespace

std::string NotReadText(const std::string& fileName, uint64_t size, bool sizeUnknown) {
  // A file over the limit of one file is told that limit, not the limit of all together
  // that it comes from.
  const std::string why = sizeUnknown || size > kMaxDescriptionSize
                              ? "a description file may have at most " +
                                    std::to_string(kMaxDescriptionSize) +
                                    " bytes (its text is kept twice)"
                              : Why();
  return kTooLarge + fileName + (sizeUnknown ? " (more than " : " (") + std::to_string(size) +
         " bytes) was not read: " + why;
}

std::string CutText(const std::string& fileName, uint64_t readUpTo, uint64_t size) {
  return kTooLarge + fileName + " was read up to byte " + std::to_string(readUpTo) + " of " +
         std::to_string(size) + ": " + Why();
}

}  // namespace descriptions
