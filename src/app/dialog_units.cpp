#include "app/dialog_units.h"

namespace kestrel {
namespace {

constexpr std::int32_t kUnitsPerCharacterX = 4;
constexpr std::int32_t kUnitsPerCharacterY = 8;
constexpr std::int32_t kAlphabetLetters = 52;

// value * numerator / denominator, rounded half away from zero (positive
// denominators).
std::int32_t Scale(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = denominator / 2;
  const std::int64_t rounded =
      product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(std::int32_t alphabetWidthPx, std::int32_t fontHeightPx) {
  return {Scale(alphabetWidthPx, 1, kAlphabetLetters), fontHeightPx};
}

WindowRect ToPixels(const DialogRect& rect, const DialogBaseUnits& units) {
  // Each edge is mapped on its own, as the platform that drew these layouts
  // first maps a dialog rectangle.
  return {Scale(rect.x, units.x, kUnitsPerCharacterX), Scale(rect.y, units.y, kUnitsPerCharacterY),
          Scale(rect.x + rect.width, units.x, kUnitsPerCharacterX),
          Scale(rect.y + rect.height, units.y, kUnitsPerCharacterY)};
}

}  // namespace kestrel
