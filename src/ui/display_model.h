#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/play_types.h"
#include "platform/geometry.h"

namespace kestrel {

// The board display's geometry, in pixels of the display control.
inline constexpr Point kPictureOrigin{1, 6};  // top-left of the game picture
inline constexpr std::int32_t kPictureMaxWidthPx = 210;
inline constexpr std::int32_t kPictureMaxHeightPx = 160;
inline constexpr Point kBackgroundSource{8, 11};     // the skin under the display's top-left
inline constexpr std::int32_t kMarkerOffsetPx = 12;  // centres the 23 x 23 marker on its point
inline constexpr int kMarkerBitmap = 158;
// Repaints after which a blinking marker is gone (counter values 0..6 show it).
inline constexpr std::int32_t kMarkerLastRepaint = 5;
// State positions 0..15 can show a button picture.
inline constexpr std::size_t kPictureButtons = 16;

// Where the display puts the picture of state position 0..21 (and the marker
// of a move that presses it): (60, 80), except 0 and 15 at (60, 60) and 12 at
// (60, 61). Positions outside 0..21 have no place.
std::optional<Point> DisplayPlace(std::int32_t statePosition);

// The size of the game picture for a display region (both corners included):
// at most 210 x 160, each axis shrunk on its own; a smaller region keeps its
// size. Zero for a region with no width or no height.
PixelSize PictureSize(const Rect& region);

// Where a window-relative point of the display region shows in the display:
// scaled like the picture, then moved to the picture's origin, truncated
// toward zero. kNoPoint for kNoPoint and for a region with no width or height.
Point MapIntoDisplay(const Rect& region, Point point);

// The hint markers: five display points, kNoPoint for an empty slot.
inline constexpr std::size_t kMarkerSlots = 5;
using MarkerSlots = std::array<Point, kMarkerSlots>;
inline constexpr MarkerSlots kNoMarkers{kNoPoint, kNoPoint, kNoPoint, kNoPoint, kNoPoint};

// The markers of a move list, from its first entry only: a button move marks
// that button's place in slot 0; kActOnHintPoints marks the first and second
// hint points (in the region's frame) in slots 0 and 1, each only when set.
// An empty list, or an entry with no place, marks nothing.
MarkerSlots MarkersForMove(const MoveList& moves, const Rect& region, Point firstHint,
                           Point secondHint);

// The first position 0..15 whose button the state offers; nullopt when none.
std::optional<std::size_t> ButtonPictureSlot(const StateString& state);

// What one repaint of the display draws over the skin background.
struct DisplayFrame {
  enum class Picture : std::uint8_t { kNone, kButton, kGame };
  Picture picture = Picture::kNone;
  std::size_t button = 0;      // kButton: the button image cache slot to draw
  Point at{};                  // kButton, kGame: top-left of the picture
  PixelSize size{};            // kGame: the size the display image is stretched to
  std::vector<Point> markers;  // top-left corners of the marker images, in slot order

  friend bool operator==(const DisplayFrame&, const DisplayFrame&) = default;
};

// The blink of the hint markers, carried from repaint to repaint.
struct MarkerBlink {
  bool phase = false;               // flips at every repaint; markers blink in the off phase
  std::int32_t repaintCounter = 0;  // repaints since the last ShowMove
  MarkerSlots previous{};  // the markers as the last ShowMove left them (all (0, 0) at first)
};

// The board display without painting: the last state string, the marker
// slots and their blink. The display widget asks it what to draw.
class DisplayModel {
 public:
  // Keeps a copy of the state string the next frames show.
  void ShowState(const StateString& state);
  // Places the markers of `moves` and restarts the blink count; a marker
  // placement that differs from the previous one starts in the visible phase.
  void ShowMove(const MoveList& moves, const Rect& region, Point firstHint, Point secondHint);
  // One repaint. With an empty state string only the background shows and
  // the blink does not move. Otherwise the picture is the first offered
  // button's cached image at its place, or else the game picture; each marker
  // is drawn in the off phase (in every phase with alwaysHint off), and
  // emptied after the blink's last repaint (at once with alwaysHint off).
  DisplayFrame NextFrame(const Rect& region, bool alwaysHint);

  const StateString& State() const { return state_; }
  const MarkerSlots& Markers() const { return markers_; }
  const MarkerBlink& Blink() const { return blink_; }

 private:
  StateString state_;
  MarkerSlots markers_ = kNoMarkers;
  MarkerBlink blink_;
};

}  // namespace kestrel
