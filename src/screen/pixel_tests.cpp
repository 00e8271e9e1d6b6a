/*
 * Holds one picture of a window and answers template searches, marker searches, colour counts and
 * copies from it. A capture or a supplied picture sets the view, its offset in the window and the
 * window's size together. Queries take window-relative rectangles, shift them by that offset to
 * reach the pixels, and give positions back in window coordinates. What lies outside the picture
 * counts as black. Searches can also add to the outline and record lists, which a new snapshot
 * does not clear.
 */
#include "screen/pixel_tests.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "screen/many_template_search.h"
#include "screen/outline.h"
#include "screen/pick_markers.h"
#include "screen/template_search.h"

namespace kestrel {
namespace {

// The part of `rect` that lies inside a width x height picture.
Rect Inside(const Rect& rect, std::int32_t width, std::int32_t height) {
  // Without an overlap the result is inverted, which IsEmpty detects: columns 12 to 15 in a width
  // of 10 give left 12, right 9.
  return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width - 1),
          std::min(rect.bottom, height - 1)};
}

bool IsEmpty(const Rect& r) {
  return r.left > r.right || r.top > r.bottom;
}

std::int64_t Area(const Rect& r) {
  return IsEmpty(r) ? 0 : static_cast<std::int64_t>(r.Width()) * r.Height();
}

}  // namespace

PixelTests::PixelTests(Desktop& desktop, ReferenceImages& references)
    : desktop_(desktop), references_(references) {}

bool PixelTests::TakeWindowSnapshot(WindowId window) {
  const std::optional<WindowInfo> info = desktop_.Describe(window);
  if (!info) {
    DropSnapshot();
    return false;
  }
  return TakeWindowSnapshot(*info);
}

bool PixelTests::TakeWindowSnapshot(const WindowInfo& window) {
  // Forgets the padded copy. It holds pixels of the old snapshot, and a search of the same
  // rectangle would otherwise be answered from them.
  paddedRect_ = {0, 0, -1, -1};
  at_ = {0, 0};
  window_ = {window.outer.Width(), window.outer.Height()};
  return Take(window.outer);
}

bool PixelTests::TakeWindowSnapshot(const WindowInfo& window, const Rect& part) {
  paddedRect_ = {0, 0, -1, -1};
  const PixelSize size{window.outer.Width(), window.outer.Height()};
  const Rect inside = Inside(part, size.width, size.height);
  if (IsEmpty(inside)) {
    DropSnapshot();
    return false;
  }
  // Window-relative coordinates lie within the window, so the screen
  // rectangle is worked out in 64 bits only to stay clear of overflow.
  const auto screen = [](std::int32_t origin, std::int32_t offset) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{origin} + offset, INT32_MIN, INT32_MAX));
  };
  // Rect includes its right and bottom corners, while the capture area ends one past them. Columns
  // 10 to 19 of a window at 100 become 110 to 120, ten pixels wide.
  const WindowRect area{
      screen(window.outer.left, inside.left), screen(window.outer.top, inside.top),
      screen(window.outer.left, inside.right + 1), screen(window.outer.top, inside.bottom + 1)};
  at_ = {inside.left, inside.top};
  window_ = size;
  return Take(area);
}

bool PixelTests::Take(const WindowRect& area) {
  // The desktop may lend its own copy of the pixels rather than convert
  // them into ours; either way `shot_` looks at them.
  LentPixels lent;
  if (!desktop_.CaptureLent(area, snapshot_, lent)) {
    DropSnapshot();
    return false;
  }
  shot_ = {lent.top, lent.width, lent.height, static_cast<std::ptrdiff_t>(lent.stride), 4};
  return true;
}

Bitmap PixelTests::Snapshot() const {
  return CopyOf(shot_, {0, 0, shot_.width - 1, shot_.height - 1}, shot_.bytesPerPixel * 8);
}

void PixelTests::DropSnapshot() {
  paddedRect_ = {0, 0, -1, -1};
  snapshot_ = Bitmap{};
  // The view may point into the bitmap just replaced, so it must be cleared with it.
  shot_ = {};
  at_ = {0, 0};
  window_ = {};
}

void PixelTests::SetSnapshot(Bitmap picture) {
  paddedRect_ = {0, 0, -1, -1};
  at_ = {0, 0};
  window_ = {picture.width, picture.height};
  snapshot_ = std::move(picture);
  // Taken after the move, so that the view points at the member's pixels and not at the
  // parameter's.
  shot_ = ViewOf(snapshot_);
}

Rect PixelTests::InSnapshot(const Rect& rect) const {
  if (at_ == Point{0, 0}) return rect;
  // Only a rectangle billions of pixels away could be clamped here; it lies
  // outside the snapshot either way.
  const auto moved = [](std::int32_t v, std::int32_t by) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{v} - by, INT32_MIN, INT32_MAX));
  };
  // With the snapshot starting at column 100 of the window, window column 120 becomes 20 and
  // column 90 becomes -10, which is outside.
  return {moved(rect.left, at_.x), moved(rect.top, at_.y), moved(rect.right, at_.x),
          moved(rect.bottom, at_.y)};
}

const PixelView& PixelTests::PaddedArea(const Rect& rect) {
  static const PixelView kNone{};
  if (!(rect == paddedRect_)) {
    const std::int32_t bpp = shot_.Empty() ? 24 : shot_.bytesPerPixel * 8;
    padded_ = Bitmap::Make(rect.Width(), rect.Height(), bpp);
    // Remembered even if the bitmap turns out empty: the next call with this rectangle then skips
    // the copying and gets an empty view of the same bitmap.
    paddedRect_ = rect;
    if (padded_.Empty()) return kNone;
    const Rect local = InSnapshot(rect);
    const Rect part = shot_.Empty() ? Rect{0, 0, -1, -1} : Inside(local, shot_.width, shot_.height);
    const std::size_t bytes = padded_.BytesPerPixel();
    // The column test matters as much as the row test: an inverted part has no positive width, and
    // a negative one cast to size_t would make a huge copy length.
    for (std::int32_t y = part.top; y <= part.bottom && part.left <= part.right; ++y) {
      // Whole row pieces can be copied because both sides have the same bytes per pixel. If the
      // rectangle starts 5 columns left of the snapshot, the piece lands 5 pixels into the padded
      // row.
      std::memcpy(
          padded_.Row(y - local.top) + static_cast<std::size_t>(part.left - local.left) * bytes,
          shot_.Pixel(part.left, y), static_cast<std::size_t>(part.Width()) * bytes);
    }
  }
  paddedView_ = ViewOf(padded_);
  return paddedView_;
}

Bitmap PixelTests::CaptureRegion(const Rect& rect) const {
  return CopyOf(shot_, InSnapshot(rect), 24);
}

std::vector<Point> PixelTests::FindMarkers(const Rect& area, const Bitmap& marker,
                                           std::int32_t tolerance) const {
  std::vector<Point> found = FindPickMarkers(shot_, InSnapshot(area), marker, tolerance);
  for (Point& p : found) p = {p.x + at_.x, p.y + at_.y};
  return found;
}

// The returned view owns nothing: it points into the snapshot or the padded copy, so use it before
// either is replaced.
PixelView PixelTests::SearchArea(const Rect& rect) {
  // Search the snapshot in place when the rectangle lies inside it; a
  // rectangle reaching outside is searched in a copy, black outside.
  const PixelView area = SubView(shot_, InSnapshot(rect));
  return area.Empty() ? PaddedArea(rect) : area;
}

void PixelTests::OutlineMatch(const Bitmap& reference, Point centre, bool asked) {
  if (!asked && !outlineEverything_) return;
  const std::int32_t halfW = reference.width / 2, halfH = reference.height / 2;
  outlines_.push_back(
      {{centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH}, kMatchPenColour});
}

bool PixelTests::FindTemplate(int number, const Rect& rect, std::int32_t tolerance, Point& centre,
                              bool outlineMatch, bool outlineSearch) {
  const Bitmap& reference = references_.Get(number);
  const std::optional<Point> found = SearchTemplate(SearchArea(rect), ViewOf(reference), tolerance);

  if (recordSearches_) searches_.push_back({number, rect, tolerance, found.has_value()});
  if (outlineSearch || outlineEverything_) outlines_.push_back({rect, kSearchPenColour});
  if (!found) return false;
  // The search reports positions from the corner of the searched view, which is the corner of the
  // rectangle whether it was searched in place or padded. Adding that corner gives window
  // coordinates; adding the snapshot's offset too would count it twice.
  centre = {rect.left + found->x, rect.top + found->y};
  OutlineMatch(reference, centre, outlineMatch);
  return true;
}

std::optional<std::size_t> PixelTests::FindFirstTemplate(std::span<const TemplateRequest> requests,
                                                         const Rect& rect, Point& centre,
                                                         bool outlineFirstSearch) {
  std::vector<TemplateQuery> queries;
  queries.reserve(requests.size());
  for (const TemplateRequest& r : requests) {
    queries.push_back({ViewOf(references_.Get(r.number)), r.tolerance});
  }
  const std::optional<TemplateHit> hit = SearchTemplates(SearchArea(rect), queries);

  // The images after the one found were never searched one by one.
  const std::size_t searched = hit ? hit->index + 1 : requests.size();
  // A hit at index 2 of 5 requests logs three searches, the first two as misses; without a hit all
  // five are logged as misses.
  for (std::size_t i = 0; i < searched; ++i) {
    const bool found = hit && i == hit->index;
    if (recordSearches_)
      searches_.push_back({requests[i].number, rect, requests[i].tolerance, found});
    if ((i == 0 && outlineFirstSearch) || outlineEverything_) {
      outlines_.push_back({rect, kSearchPenColour});
    }
  }
  if (!hit) return std::nullopt;
  centre = {rect.left + hit->centre.x, rect.top + hit->centre.y};
  OutlineMatch(references_.Get(requests[hit->index].number), centre, false);
  return hit->index;
}

std::int32_t PixelTests::CountColour(std::uint32_t colour, const Rect& rect,
                                     std::int32_t tolerance) const {
  if (IsEmpty(rect)) return 0;
  const int r = static_cast<int>(colour & 0xFF);
  const int g = static_cast<int>((colour >> 8) & 0xFF);
  const int b = static_cast<int>((colour >> 16) & 0xFF);
  // Any tolerance, however extreme: the difference is what is bounded.
  auto within = [tolerance](int channel, int target) {
    return std::abs(channel - target) <= tolerance;
  };

  const Rect part =
      shot_.Empty() ? Rect{0, 0, -1, -1} : Inside(InSnapshot(rect), shot_.width, shot_.height);
  // Only the overlap is walked; the rest is added by area. A 100 x 100 rectangle with 60 columns
  // inside gains 4000 if black is within the tolerance.
  std::int64_t count = 0;
  if (!IsEmpty(part)) {
    const auto bpp = static_cast<std::size_t>(shot_.bytesPerPixel);
    for (std::int32_t y = part.top; y <= part.bottom; ++y) {
      const std::uint8_t* p = shot_.Pixel(part.left, y);
      for (std::int32_t x = part.left; x <= part.right; ++x, p += bpp) {
        // Pixel bytes run blue, green, red, while the colour value has red in its lowest byte,
        // hence the reversed indices.
        if (within(p[2], r) && within(p[1], g) && within(p[0], b)) ++count;
      }
    }
  }
  // What lies outside the snapshot is black in a capture of the rectangle.
  if (within(0, r) && within(0, g) && within(0, b)) count += Area(rect) - Area(part);
  // A rectangle far larger than the picture can add more black pixels than 32 bits hold, so the
  // count stops at INT32_MAX.
  return static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
}

Bitmap PixelTests::Annotated() const {
  // Copies the size of the whole window, not of the snapshot, so the window-relative outlines need
  // no shifting; after a partial capture the remainder is black.
  Bitmap picture = CaptureRegion({0, 0, window_.width - 1, window_.height - 1});
  for (const Outline& o : outlines_) DrawOutline(picture, o.rect, o.colour);
  return picture;
}

}  // namespace kestrel
