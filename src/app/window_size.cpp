/*
 * Scales the skin's size by whole percentages chosen from the screen's average dots per inch.
 */
#include "app/window_size.h"

namespace kestrel {
namespace {

constexpr std::int32_t kPlainDpi = 96;
constexpr std::int32_t kLargeDpi = 120;
constexpr std::int32_t kLargerDpi = 144;
// In hundredths, so the products stay exact integers.
constexpr std::int64_t kWiderPercent = 103;
constexpr std::int64_t kTallerPercent = 118;
constexpr std::int64_t kLargeTallerPercent = 121;
constexpr std::int64_t kLargerTallerPercent = 139;

}  // namespace

std::optional<PixelSize> EnlargedWindowSize(std::int32_t dpiX, std::int32_t dpiY, PixelSize skin) {
  // Integer division drops the half: 96 and 97 average to 96, which still yields no enlarged size.
  const std::int32_t dpi = (dpiX + dpiY) / 2;
  if (dpi <= kPlainDpi) return std::nullopt;
  // The higher threshold is tested first and both are exclusive: 120 takes 118 %, 121 takes 121 %.
  const std::int64_t taller = dpi > kLargerDpi  ? kLargerTallerPercent
                              : dpi > kLargeDpi ? kLargeTallerPercent
                                                : kTallerPercent;
  // A width of 401 gives 41303 / 100 = 413.
  return PixelSize{static_cast<std::int32_t>(skin.width * kWiderPercent / 100),
                   static_cast<std::int32_t>(skin.height * taller / 100)};
}

}  // namespace kestrel
