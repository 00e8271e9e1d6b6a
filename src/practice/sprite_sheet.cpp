/*
 * Renders the screens in every glow frame with texts, extras and markers left out, and cuts from
 * those renderings the pictures and places a page needs to rebuild them. MakeSpriteSheet keeps the
 * bare renderings in one table and compares further renderings with them; the differences become
 * sprites and layers in a Builder, which merges repeats. Layers are drawn in the order they are
 * added, so backgrounds go in first, then glow patches, then extras. Marker places and the
 * pictures under the texts follow, and CheckSheet judges the finished sheet before it is handed
 * out.
 */
#include "practice/sprite_sheet.h"

#include <algorithm>
#include <array>

#include "practice/art.h"
#include "practice/diff_patches.h"
#include "practice/layout.h"

namespace kestrel::practice {
namespace {

// The marker is pixel art of a fixed size drawn around its centre.
constexpr std::int32_t kMarkerWidth = 13;
constexpr std::int32_t kMarkerHeight = 18;
// Leaves 6 columns on either side, and 9 rows above but 8 below. MakeSpriteSheet subtracts it to
// get from a marker's centre to its top-left.
constexpr Point kMarkerCentre{6, 9};
// A place no marker drawn there reaches the frame from.
constexpr Point kOffTheFrame{-100000, -100000};
constexpr std::int32_t kBonusMarkers = 3;

// Right and bottom are the last pixels inside, here and in the rectangles below: 13 columns from x
// 40 end at 52.
const Rect kFrameRect{0, 0, kFrameWidth - 1, kFrameHeight - 1};

Rect Clip(const Rect& r, const Rect& to) {
  return {std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
          std::min(r.bottom, to.bottom)};
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// The screen with nothing switched on: no extras, no markers, texts left out.
TableState Bare(std::int32_t mode, std::int32_t frame) {
  TableState s = DefaultTableState(mode);
  s.frame = frame;
  // The count is what removes the markers. Emptying the places alone would not, since an empty
  // list stands for the default places.
  s.picks = 0;
  s.pickPlaces.clear();
  return s;
}

TableState With(TableState s, Extra extra) {
  switch (extra) {
    case Extra::kBucket:
      s.bucket = true;
      break;
    case Extra::kOutOfCoins:
      s.outOfCoins = true;
      break;
    case Extra::kRedMark:
      s.redMark = true;
      break;
    case Extra::kBonusMessage:
      // Enough markers for the bonus, drawn where they leave no trace.
      s.picks = kBonusMarkers;
      // Setting the count without places would draw markers at the default places, and they would
      // end up in the message's patch.
      s.pickPlaces.assign(kBonusMarkers, kOffTheFrame);
      break;
    case Extra::kNone:
      break;
  }
  return s;
}

// The areas of the left-out texts are still listed in the result, and MakeSpriteSheet reads them
// from there.
GameFrame Blank(const TableState& state) {
  GameFrameOptions options;
  options.writeTexts = false;
  return RenderGameFrame(state, options);
}

Bitmap MarkerSprite() {
  Bitmap marker = Bitmap::Make(kMarkerWidth, kMarkerHeight, 24);
  art::PickMarker(marker, kMarkerCentre);
  return marker;
}

std::string Tag(std::int32_t mode, std::int32_t frame) {
  return "m" + std::to_string(mode) + "-f" + std::to_string(frame);
}

class Builder {
 public:
  // The sprite's index; a picture the sheet already holds is not added again.
  std::size_t AddSprite(const std::string& name, Bitmap picture) {
    // Sprites are appended and not reordered, so an index given out earlier stays valid. A
    // repeated picture keeps the name it was first added with.
    for (std::size_t i = 0; i < sheet_.sprites.size(); ++i) {
      if (SamePixels(sheet_.sprites[i].picture, picture)) return i;
    }
    sheet_.sprites.push_back({name, std::move(picture)});
    return sheet_.sprites.size() - 1;
  }

  // Patches drawn at the same place with the same picture are one layer
  // shown in several screens and frames.
  void AddLayer(std::size_t sprite, Point at, Extra when, std::int32_t mode, std::int32_t frame) {
    // A merged layer keeps its first position in the list, and so its turn in the drawing order. A
    // background added for frames 0, 1 and 2 becomes one layer whose mode maps to {0, 1, 2}.
    for (SheetLayer& layer : sheet_.layers) {
      if (layer.sprite == sprite && layer.at == at && layer.when == when) {
        layer.shownIn[mode].insert(frame);
        return;
      }
    }
    sheet_.layers.push_back({sprite, at, when, {{mode, {frame}}}});
  }

  void AddPatches(const Bitmap& from, const Bitmap& to, const std::string& name, Extra when,
                  std::int32_t mode, std::int32_t frame) {
    std::int32_t n = 0;
    // The pixels come from `to`, the picture the page has to reach. The number rises even when the
    // sprite is already held, so names such as glow-m1-f2-0 may have gaps but do not repeat.
    for (const Rect& patch : DiffPatches(from, to)) {
      const std::size_t sprite = AddSprite(name + "-" + std::to_string(n++), to.Copy(patch));
      AddLayer(sprite, {patch.left, patch.top}, when, mode, frame);
    }
  }

  void AddText(const TextArea& area, const Bitmap& frame, std::int32_t mode,
               std::int32_t glowFrame) {
    // Ink may spill past the frame's edge, where there are no pixels to copy.
    const Rect under = Clip(WriterReach(area), kFrameRect);
    Bitmap underPicture = frame.Copy(under);
    for (SheetText& text : sheet_.texts) {
      // The same box over a background that changes with the glow gives several entries. Their
      // frames differ, so CheckSheet does not take them for overlapping texts.
      if (text.area == area && text.under == under && SamePixels(text.underPicture, underPicture)) {
        text.shownIn[mode].insert(glowFrame);
        return;
      }
    }
    sheet_.texts.push_back({area, under, std::move(underPicture), {{mode, {glowFrame}}}});
  }

  SpriteSheet& Sheet() { return sheet_; }

 private:
  SpriteSheet sheet_;
};

// Sharing a mode is not enough: {1: {0, 1}} and {1: {2}} are not shown together, while {1: {0, 1}}
// and {1: {1}} are.
bool ShownTogether(const ShownIn& a, const ShownIn& b) {
  for (const auto& [mode, frames] : a) {
    const auto it = b.find(mode);
    if (it == b.end()) continue;
    for (std::int32_t frame : frames) {
      if (it->second.count(frame) != 0) return true;
    }
  }
  return false;
}

Rect LayerRect(const SpriteSheet& sheet, const SheetLayer& layer) {
  const Bitmap& p = sheet.sprites[layer.sprite].picture;
  return {layer.at.x, layer.at.y, layer.at.x + p.width - 1, layer.at.y + p.height - 1};
}

}  // namespace

std::string CheckSheet(const SpriteSheet& sheet) {
  const auto& layers = sheet.layers;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].when == Extra::kNone) continue;
    for (std::size_t j = i + 1; j < layers.size(); ++j) {
      // Each extra was rendered without the others, so where two patches overlap the later one
      // would hide the earlier. Patches of one extra come and go together and need no check, and
      // layers without an extra are already part of the picture the extras were cut against.
      if (layers[j].when == Extra::kNone || layers[j].when == layers[i].when) continue;
      if (ShownTogether(layers[i].shownIn, layers[j].shownIn) &&
          Overlap(LayerRect(sheet, layers[i]), LayerRect(sheet, layers[j]))) {
        return "the patches of " + std::string(NameOf(layers[i].when)) + " and " +
               std::string(NameOf(layers[j].when)) + " overlap";
      }
    }
  }
  // Must come before the marker loop below, which indexes the sprites with this number.
  if (!sheet.markerPlaces.empty() && sheet.markerSprite >= sheet.sprites.size()) {
    return "the marker sprite is missing";
  }
  auto textAt = [](const SheetText& text) {
    return "the text at " + std::to_string(text.area.box.left) + "," +
           std::to_string(text.area.box.top);
  };
  for (std::size_t t = 0; t < sheet.texts.size(); ++t) {
    const SheetText& text = sheet.texts[t];
    const std::string what = textAt(text);
    for (const SheetLayer& layer : layers) {
      // The under-picture shows the screen without extras, so pasting it would wipe out the part
      // of a patch it covers.
      if (layer.when != Extra::kNone && ShownTogether(layer.shownIn, text.shownIn) &&
          Overlap(LayerRect(sheet, layer), text.under)) {
        return what + " lies under the patch of " + std::string(NameOf(layer.when));
      }
    }
    for (const auto& [mode, places] : sheet.markerPlaces) {
      // Marker places are kept per mode, so a text shown in just one glow frame is still tested
      // against all of that mode's places.
      if (text.shownIn.count(mode) == 0) continue;
      const Bitmap& marker = sheet.sprites[sheet.markerSprite].picture;
      for (const Point& p : places) {
        if (Overlap({p.x, p.y, p.x + marker.width - 1, p.y + marker.height - 1}, text.under)) {
          return what + " lies under a pick marker";
        }
      }
    }
    for (std::size_t u = t + 1; u < sheet.texts.size(); ++u) {
      if (ShownTogether(text.shownIn, sheet.texts[u].shownIn) &&
          Overlap(text.under, sheet.texts[u].under)) {
        return what + " and " + textAt(sheet.texts[u]) + " overlap";
      }
    }
  }
  return {};
}

// These names also go into sprite file names and the exported script, so renaming one changes what
// the page has to look for.
std::string_view NameOf(Extra extra) {
  switch (extra) {
    case Extra::kNone:
      return "";
    case Extra::kBucket:
      return "bucket";
    case Extra::kOutOfCoins:
      return "outOfCoins";
    case Extra::kRedMark:
      return "redMark";
    case Extra::kBonusMessage:
      return "bonusMessage";
  }
  return "";
}

Rect WriterReach(const TextArea& area) {
  // Glyphs start a column inside the box and end a column before its right
  // edge; their ink spills around the text box by what the map holds.
  std::int32_t left = 0, right = 0, top = area.top, bottom = area.top;
  bool any = false;
  // The value written changes while the page runs, so the reach is taken over every variant of
  // every glyph in the set, not over the text of one state.
  const std::string_view order = GlyphOrder(area.set);
  for (char ch : order) {
    for (std::int32_t v = 0; v < VariantCount(area.set, ch); ++v) {
      const std::optional<GlyphInk> ink = InkOf(area.set, ch, v);
      if (!ink) continue;
      // Column 0 of the ink counts as lying at -1 in the text box's coordinates, and row 0
      // likewise one above the drop. With a text box from 0 to 6 and ink 9 wide, the spill is -1
      // on the left and 9 - 2 - 6 = 1 on the right.
      const std::int32_t inkLeft = -ink->textBox.left - 1;
      const std::int32_t inkRight = ink->width - 2 - ink->textBox.right;
      const std::int32_t inkTop = area.top + ink->drop - 1;
      const std::int32_t inkBottom = area.top + ink->drop + ink->height - 2;
      // The first glyph replaces the starting zeros, so a set whose ink stays inside its text box
      // on one side can give an inward value.
      left = any ? std::min(left, inkLeft) : inkLeft;
      right = any ? std::max(right, inkRight) : inkRight;
      top = any ? std::min(top, inkTop) : inkTop;
      bottom = any ? std::max(bottom, inkBottom) : inkBottom;
      any = true;
    }
  }
  // For a box from 100 to 150 and spills of -1 and 1, the ink runs from 100 to 150. The union then
  // keeps the whole box even where the ink is smaller.
  const Rect ink{area.box.left + 1 + left, area.box.top + top, area.box.right - 1 + right,
                 area.box.top + bottom};
  return Union(area.box, ink);
}

SheetResult MakeSpriteSheet() {
  Builder b;
  // Indexed by the mode itself, so rows below kFirstScreenMode stay empty. Backgrounds, patches
  // and texts all read these renderings.
  std::array<std::array<GameFrame, kGlowFrames>, kLastScreenMode + 1> bare;
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    for (std::int32_t frame = 0; frame < kGlowFrames; ++frame) {
      bare[static_cast<std::size_t>(mode)][static_cast<std::size_t>(frame)] =
          Blank(Bare(mode, frame));
    }
  }
  auto bareOf = [&](std::int32_t mode, std::int32_t frame) -> const GameFrame& {
    return bare[static_cast<std::size_t>(mode)][static_cast<std::size_t>(frame)];
  };

  // Backgrounds first, under every frame; then the glow frames' patches.
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    const std::size_t sprite =
        b.AddSprite("screen-" + std::to_string(mode), bareOf(mode, 0).picture);
    for (std::int32_t frame = 0; frame < kGlowFrames; ++frame) {
      b.AddLayer(sprite, {0, 0}, Extra::kNone, mode, frame);
    }
  }
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    for (std::int32_t frame = 1; frame < kGlowFrames; ++frame) {
      b.AddPatches(bareOf(mode, 0).picture, bareOf(mode, frame).picture, "glow-" + Tag(mode, frame),
                   Extra::kNone, mode, frame);
    }
  }

  // The extras, each over its screen in each frame.
  for (Extra extra : kAllExtras) {
    for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
      for (std::int32_t frame = 0; frame < kGlowFrames; ++frame) {
        // Compared with the bare screen of the same frame, so that the patch holds what the extra
        // changes and not the glow as well.
        const GameFrame with = Blank(With(Bare(mode, frame), extra));
        b.AddPatches(bareOf(mode, frame).picture, with.picture,
                     std::string(NameOf(extra)) + "-" + Tag(mode, frame), extra, mode, frame);
      }
    }
  }

  // The pick marker, on the screens that show markers.
  SpriteSheet& sheet = b.Sheet();
  const Bitmap marker = MarkerSprite();
  sheet.markerSprite = b.AddSprite("pick-marker", marker);
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    TableState one = Bare(mode, 0);
    one.picks = 1;
    one.pickPlaces = {DefaultPickPlaces().front()};
    const GameFrame shown = Blank(one);
    // A screen that looks the same with a marker switched on shows none, and gets no entry in
    // markerPlaces.
    if (SamePixels(shown.picture, bareOf(mode, 0).picture)) continue;
    const Point origin = OriginInFrame(one);
    std::vector<Point>& places = sheet.markerPlaces[mode];
    for (const Point& place : DefaultPickPlaces()) {
      // With the origin at (300, 200), a centre at (10, 20) gives the top-left (304, 211).
      places.push_back(
          {origin.x + place.x - kMarkerCentre.x, origin.y + place.y - kMarkerCentre.y});
    }
    // Only the first default place was drawn in this rendering. A difference there, such as
    // background showing through the marker, means that pasting the opaque sprite cannot reproduce
    // the screen.
    const Point first = places.front();
    const Bitmap drawn = shown.picture.Copy(
        {first.x, first.y, first.x + kMarkerWidth - 1, first.y + kMarkerHeight - 1});
    if (!SamePixels(drawn, marker)) {
      return {std::nullopt, "screen " + std::to_string(mode) + " draws the pick marker otherwise"};
    }
  }

  // The texts the page writes, over what the screen shows without them.
  for (std::int32_t mode = kFirstScreenMode; mode <= kLastScreenMode; ++mode) {
    for (std::int32_t frame = 0; frame < kGlowFrames; ++frame) {
      const GameFrame& f = bareOf(mode, frame);
      for (const TextArea& area : f.texts) b.AddText(area, f.picture, mode, frame);
    }
  }

  const std::string error = CheckSheet(sheet);
  if (!error.empty()) return {std::nullopt, error};
  // `sheet` refers into the builder, so moving it out has to be the last use of either.
  return {std::move(sheet), {}};
}

}  // namespace kestrel::practice
