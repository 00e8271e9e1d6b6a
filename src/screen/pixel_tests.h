#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/geometry.h"
#include "recog/region_source.h"
#include "screen/pixel_view.h"
#include "screen/reference_images.h"

namespace kestrel {

// The primitives the locator and the reader look at the game with: one
// snapshot of the game window per location pass, and template searches,
// colour counts and copies cut from it. All rectangles are window-relative
// (pixels from the top-left corner of the window's outer rectangle, both
// corners included), so they address the snapshot directly.
class PixelTests : public RegionSource {
 public:
  // An outline drawn for diagnosis: the searched rectangle, or a match.
  struct Outline {
    Rect rect;
    std::uint32_t colour;
  };
  // One template search, kept for diagnosis.
  struct SearchRecord {
    int number;
    Rect rect;
    std::int32_t tolerance;
    bool found;
  };

  PixelTests(Desktop& desktop, ReferenceImages& references);

  // Replaces the snapshot with a capture of the window's whole outer
  // rectangle as the screen shows it (windows on top included). False, with
  // an empty snapshot, when the window has gone or nothing could be captured.
  bool TakeWindowSnapshot(WindowId window);
  // The same for a window whose facts the caller has just read.
  bool TakeWindowSnapshot(const WindowInfo& window);
  // The same for the part of the window inside `part` (window-relative,
  // both corners included) only: every test below answers as on a whole
  // capture as long as the rectangles it looks at lie inside `part` or
  // outside the window. False, with an empty snapshot, when `part` holds
  // no pixel of the window or nothing could be captured.
  bool TakeWindowSnapshot(const WindowInfo& window, const Rect& part);
  // A 32-bit copy of the captured pixels; they start at SnapshotOrigin() in
  // the window. Empty when there is no snapshot.
  Bitmap Snapshot() const;
  // Where the snapshot's top-left pixel lies in the window: (0, 0) unless
  // only a part was captured.
  Point SnapshotOrigin() const { return at_; }
  ReferenceImages& References() { return references_; }
  // Uses `picture` as the snapshot (a picture file taken as the whole window).
  void SetSnapshot(Bitmap picture);

  // A copy of `rect` from the snapshot. Parts outside the snapshot come out
  // black. An empty bitmap for an empty rectangle.
  Bitmap CaptureRegion(const Rect& rect) const override;

  // Every copy of `marker` in `area`, as FindPickMarkers finds them in a
  // capture of the whole window (window-relative centres).
  std::vector<Point> FindMarkers(const Rect& area, const Bitmap& marker,
                                 std::int32_t tolerance) const;

  // Searches reference image `number` in `rect` of the snapshot, accepting
  // pixels whose channels each differ by at most `tolerance`. On a match sets
  // `centre` to the match's window-relative centre and returns true;
  // otherwise leaves `centre` alone. The outline flags ask for the match or
  // the searched rectangle to be outlined in the annotation.
  bool FindTemplate(int number, const Rect& rect, std::int32_t tolerance, Point& centre,
                    bool outlineMatch = false, bool outlineSearch = false);

  // One image for FindFirstTemplate and the tolerance it is searched with.
  struct TemplateRequest {
    int number;
    std::int32_t tolerance;
  };
  // Searches the requested images in `rect` in one pass and answers as
  // FindTemplate called for each in turn until one is found: the index of
  // the first image found, with `centre` set to its window-relative centre;
  // nullopt, leaving `centre` alone, when none is found. The searches made
  // that way are recorded and outlined as FindTemplate records them; the flag
  // asks for the first one's rectangle to be outlined.
  std::optional<std::size_t> FindFirstTemplate(std::span<const TemplateRequest> requests,
                                               const Rect& rect, Point& centre,
                                               bool outlineFirstSearch = false);

  // The number of pixels in `rect` whose red, green and blue each lie within
  // `tolerance` of `colour`'s (0x00BBGGRR), bounds included.
  std::int32_t CountColour(std::uint32_t colour, const Rect& rect, std::int32_t tolerance) const;

  // When on, every searched rectangle and every match is outlined in the
  // annotation, not only those a caller asked for.
  void SetOutlineEverything(bool on) { outlineEverything_ = on; }
  const std::vector<Outline>& Outlines() const { return outlines_; }
  void ClearOutlines() { outlines_.clear(); }
  // When on, every template search is kept in Searches().
  void SetRecordSearches(bool on) { recordSearches_ = on; }
  const std::vector<SearchRecord>& Searches() const { return searches_; }
  // A 24-bit copy of the snapshot with the outlines drawn in. (Other
  // programs' windows are not ours to draw on, so diagnosis draws here.)
  Bitmap Annotated() const;

 private:
  Desktop& desktop_;
  ReferenceImages& references_;
  // A copy of a rectangle reaching outside the snapshot, black outside, in
  // the snapshot's layout. Kept for the next search of the same rectangle
  // until the snapshot changes: a location pass searches one rectangle for
  // up to 17 images.
  const PixelView& PaddedArea(const Rect& rect);
  // The snapshot's pixels in `rect`, in place or padded.
  PixelView SearchArea(const Rect& rect);
  // A window-relative rectangle in the snapshot's own coordinates.
  Rect InSnapshot(const Rect& rect) const;
  void DropSnapshot();
  // Captures the screen's `area` as the snapshot; false, with none, on failure.
  bool Take(const WindowRect& area);
  // Outlines a match of `reference` centred at `centre` when asked to.
  void OutlineMatch(const Bitmap& reference, Point centre, bool asked);

  Bitmap snapshot_;   // pixels the desktop converted for us, when it did
  PixelView shot_;    // the snapshot: in `snapshot_`, or lent by the desktop
  Point at_{0, 0};    // where it lies in the window
  PixelSize window_;  // the size of the window it was taken from
  Rect paddedRect_{0, 0, -1, -1};
  Bitmap padded_;
  PixelView paddedView_;
  bool outlineEverything_ = false;
  std::vector<Outline> outlines_;
  bool recordSearches_ = false;
  std::vector<SearchRecord> searches_;
};

}  // namespace kestrel
