#include "descriptions/description_limits.h"

namespace descriptions {
namespace {

std::string Why() {
  return "the descriptions of one file may take " + std::to_string(kMaxDescriptionCost >> 20) +
         " MiB in all";
}

}  // namespace

std::string NotReadText(const std::string& fileName, uint64_t size, bool sizeUnknown) {
  return kTooLarge + fileName + (sizeUnknown ? " (more than " : " (") + std::to_string(size) +
         " bytes) was not read: " + Why();
}

std::string CutText(const std::string& fileName, uint64_t readUpTo, uint64_t size) {
  return kTooLarge + fileName + " was read up to byte " + std::to_string(readUpTo) + " of " +
         std::to_string(size) + ": " + Why();
}

}  // namespace descriptions
