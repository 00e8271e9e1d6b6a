/*
 * Decides what each repaint of the display shows, without drawing anything. ShowState and ShowMove
 * store the state string and the marker places; NextFrame turns them into one picture and a list
 * of marker corners. NextFrame also advances the blink and empties used-up markers, so it must be
 * called once per repaint, and a second call gives a different answer.
 */
#include "ui/display_model.h"

#include <algorithm>
#include <limits>

namespace kestrel {

namespace {

bool HasArea(const Rect& region) {
  return region.Width() > 0 && region.Height() > 0;
}

bool IsSet(Point p) {
  // Zero is a valid coordinate, so only negative values count as unset.
  return p.x > -1 && p.y > -1;
}

}  // namespace

std::optional<Point> DisplayPlace(std::int32_t statePosition) {
  if (statePosition < 0 || statePosition >= static_cast<std::int32_t>(kStateLength)) {
    return std::nullopt;
  }
  switch (statePosition) {
    case 0:
    case 15:
      return Point{60, 60};
    case 12:
      return Point{60, 61};
    default:
      return Point{60, 80};
  }
}

PixelSize PictureSize(const Rect& region) {
  if (!HasArea(region)) return {};
  return {std::min(kPictureMaxWidthPx, region.Width()),
          std::min(kPictureMaxHeightPx, region.Height())};
}

Point MapIntoDisplay(const Rect& region, Point point) {
  if (point == kNoPoint || !HasArea(region)) return kNoPoint;
  // Taking the size from PictureSize keeps the markers aligned with the shrunken picture.
  const PixelSize size = PictureSize(region);
  const double sx = static_cast<double>(size.width) / region.Width();
  const double sy = static_cast<double>(size.height) / region.Height();
  // For a region 420 wide with left 100, the scale is 0.5 and x = 300 becomes 200 * 0.5 + 1 = 101.
  return {static_cast<std::int32_t>((point.x - region.left) * sx + kPictureOrigin.x),
          static_cast<std::int32_t>((point.y - region.top) * sy + kPictureOrigin.y)};
}

MarkerSlots MarkersForMove(const MoveList& moves, const Rect& region, Point firstHint,
                           Point secondHint) {
  MarkerSlots markers = kNoMarkers;
  if (moves.empty()) return markers;
  if (moves.front() == kActOnHintPoints) {
    markers[0] = MapIntoDisplay(region, firstHint);
    markers[1] = MapIntoDisplay(region, secondHint);
  } else if (const std::optional<Point> place = DisplayPlace(moves.front())) {
    markers[0] = *place;
  }
  return markers;
}

std::optional<std::size_t> ButtonPictureSlot(const StateString& state) {
  // A state string shorter than 16 is searched only to its own end.
  const std::size_t end = std::min(kPictureButtons, state.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (state[i] == 'X') return i;
  }
  return std::nullopt;
}

void DisplayModel::ShowState(const StateString& state) {
  state_ = state;
}

void DisplayModel::ShowMove(const MoveList& moves, const Rect& region, Point firstHint,
                            Point secondHint) {
  blink_.repaintCounter = 0;
  markers_ = MarkersForMove(moves, region, firstHint, secondHint);
  // Showing the same markers again restarts the count but keeps the phase, so repeated calls don't
  // hold the marker permanently lit.
  if (markers_ != blink_.previous) blink_.phase = false;
  blink_.previous = markers_;
}

DisplayFrame DisplayModel::NextFrame(const Rect& region, bool alwaysHint) {
  DisplayFrame frame;
  if (state_.empty()) return frame;

  if (const std::optional<std::size_t> slot = ButtonPictureSlot(state_)) {
    frame.picture = DisplayFrame::Picture::kButton;
    frame.button = *slot;
    // The slot is below 16, so DisplayPlace has a value to dereference.
    frame.at = *DisplayPlace(static_cast<std::int32_t>(*slot));
  } else if (const PixelSize size = PictureSize(region); size.width > 0) {
    frame.picture = DisplayFrame::Picture::kGame;
    frame.at = kPictureOrigin;
    frame.size = size;
  }

  // By reference, because the loop empties slots in markers_ itself.
  for (Point& marker : markers_) {
    if (!IsSet(marker)) continue;
    if (!blink_.phase || !alwaysHint) {
      frame.markers.push_back({marker.x - kMarkerOffsetPx, marker.y - kMarkerOffsetPx});
    }
    // Tested after drawing, so the last repaint can still show the marker. With alwaysHint on and
    // the phase starting off, it is drawn at counts 0, 2, 4 and 6, then emptied at 6.
    if (blink_.repaintCounter > kMarkerLastRepaint || !alwaysHint) marker = kNoPoint;
  }

  // The display repaints for as long as the program runs; the count only
  // matters up to the blink's end, so it stops short of overflowing.
  if (blink_.repaintCounter < std::numeric_limits<std::int32_t>::max()) ++blink_.repaintCounter;
  blink_.phase = !blink_.phase;
  return frame;
}

}  // namespace kestrel
