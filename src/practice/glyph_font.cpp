#include "practice/glyph_font.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

#include "practice/canvas.h"

namespace kestrel::practice {
namespace {

using canvas::Blue;
using canvas::Green;
using canvas::Red;
using canvas::Rgb;

enum class Family { kGame, kDark, kRank };

struct Master {
  Family family;
  char ch;
  std::int32_t width;
  const char* rows;
};

constexpr Master kMasters[] = {
#include "practice/glyph_masters.inc"
};

// Coverage is counted in 1/256 of a pixel; a master's own pixels are full.
constexpr std::int32_t kFull = 256;
// Edge coverage of a pixel next to the glyph: a share for each fully covered
// neighbour, more for a side than for a corner, and never enough to pass for
// a covered pixel.
constexpr std::int32_t kSideShare = 72;
constexpr std::int32_t kCornerShare = 26;
constexpr std::int32_t kEdgeCap = 218;
// Sub-pixel offsets come in quarters of a pixel; a shifted glyph's coverage
// is counted in kFull * 16.
constexpr std::int32_t kQuarters = 4;
constexpr std::int32_t kShiftedFull = kFull * kQuarters * kQuarters;

// The sub-pixel offsets a glyph may be drawn at, (x, y) in quarters, in the
// order the variants of a character take them.
constexpr std::array<std::array<std::int32_t, 2>, 16> kPhases = {{
    {0, 0},
    {2, 0},
    {0, 2},
    {2, 2},
    {1, 0},
    {3, 0},
    {0, 1},
    {0, 3},
    {1, 1},
    {3, 3},
    {1, 3},
    {3, 1},
    {2, 1},
    {1, 2},
    {3, 2},
    {2, 3},
}};

struct SetInfo {
  GlyphSet set;
  Family family;
  const char* order;
  GlyphReading reading;
  std::int32_t capHeight;  // rows of the family's tallest glyphs
  std::int32_t minRows, maxRows;
  std::int32_t minWidth, maxWidth;  // with a blank column on each side
};

constexpr std::uint32_t kNearWhite = 0xFEFEFE;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kDarkGreyInk = Rgb(0x30, 0x30, 0x30);
constexpr std::uint32_t kCream = Rgb(246, 236, 208);
constexpr std::uint32_t kRankInk = 0x212121;
constexpr std::uint32_t kBadgeGold = Rgb(252, 206, 74);

const SetInfo kSets[] = {
    {GlyphSet::kRank,
     Family::kRank,
     "Rank186743529rank100rank99881234567101234567rank98",
     {kRankInk, kWhite, 25, kBadgeGold},
     10,
     8,
     10,
     4,
     10},
    {GlyphSet::kDarkDigits,
     Family::kDark,
     "05948176327105386249511263571980475916380464270112989439102345678",
     {kDarkGreyInk, kWhite, 25, kCream},
     11,
     9,
     13,
     6,
     10},
    {GlyphSet::kBet,
     Family::kGame,
     "2034058110723996",
     {kNearWhite, kBlack, 25, kBlack},
     15,
     14,
     16,
     7,
     11},
    {GlyphSet::kCoins,
     Family::kGame,
     "447604560313937601229598852",
     {kNearWhite, kBlack, 10, kBlack},
     15,
     14,
     16,
     7,
     11},
};

const SetInfo& InfoOf(GlyphSet set) {
  for (const SetInfo& info : kSets) {
    if (info.set == set) return info;
  }
  return kSets[0];
}

const Master* MasterOf(Family family, char ch) {
  for (const Master& m : kMasters) {
    if (m.family == family && m.ch == ch) return &m;
  }
  return nullptr;
}

// A coverage map: the master with a one-pixel ring of edge coverage around it.
struct Coverage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::int32_t> value;

  std::int32_t At(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return value[static_cast<std::size_t>(y * width + x)];
  }
};

Coverage MasterCoverage(const Master& m) {
  const std::int32_t rows = static_cast<std::int32_t>(std::strlen(m.rows)) / m.width;
  auto full = [&](std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x < m.width && y < rows && m.rows[y * m.width + x] == '#';
  };
  Coverage c{m.width + 2, rows + 2, {}};
  c.value.resize(static_cast<std::size_t>(c.width * c.height));
  for (std::int32_t y = 0; y < c.height; ++y) {
    for (std::int32_t x = 0; x < c.width; ++x) {
      const std::int32_t gx = x - 1, gy = y - 1;
      std::int32_t v = 0;
      if (full(gx, gy)) {
        v = kFull;
      } else {
        const std::int32_t sides =
            full(gx - 1, gy) + full(gx + 1, gy) + full(gx, gy - 1) + full(gx, gy + 1);
        const std::int32_t corners = full(gx - 1, gy - 1) + full(gx + 1, gy - 1) +
                                     full(gx - 1, gy + 1) + full(gx + 1, gy + 1);
        v = std::min(kEdgeCap, kSideShare * sides + kCornerShare * corners);
      }
      c.value[static_cast<std::size_t>(y * c.width + x)] = v;
    }
  }
  return c;
}

// The master moved right by qx and down by qy quarters of a pixel; one pixel
// larger than the master's map each way, values in kShiftedFull.
Coverage Shifted(const Coverage& m, std::int32_t qx, std::int32_t qy) {
  Coverage s{m.width + 1, m.height + 1, {}};
  s.value.resize(static_cast<std::size_t>(s.width * s.height));
  for (std::int32_t y = 0; y < s.height; ++y) {
    for (std::int32_t x = 0; x < s.width; ++x) {
      s.value[static_cast<std::size_t>(y * s.width + x)] =
          (kQuarters - qx) * (kQuarters - qy) * m.At(x, y) +
          qx * (kQuarters - qy) * m.At(x - 1, y) + (kQuarters - qx) * qy * m.At(x, y - 1) +
          qx * qy * m.At(x - 1, y - 1);
    }
  }
  return s;
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t ink, std::int32_t cover) {
  auto channel = [&](std::uint32_t (*get)(std::uint32_t)) {
    const std::int64_t u = get(under), i = get(ink);
    return static_cast<std::uint32_t>((u * (kShiftedFull - cover) + i * cover + kShiftedFull / 2) /
                                      kShiftedFull);
  };
  return Rgb(channel(Red), channel(Green), channel(Blue));
}

bool Within(std::uint32_t a, std::uint32_t b, std::int32_t tolerance) {
  auto near = [&](std::uint32_t (*get)(std::uint32_t)) {
    return std::abs(static_cast<std::int32_t>(get(a)) - static_cast<std::int32_t>(get(b))) <=
           tolerance;
  };
  return near(Red) && near(Green) && near(Blue);
}

// One variant: where it is drawn from and what the reader makes of it.
struct Variant {
  const Master* master = nullptr;
  Coverage shifted;  // cell (0, 0) is map (1, 1)
  GlyphShape shape;
  Rect textBox{0, 0, -1, -1};  // relative to the cell
};

// The reader's view of a shifted master drawn on the set's paper: the text
// pixels, cut to their columns and rows. False when they do not form one
// glyph (a blank column inside, or no text at all).
bool ReadBack(const SetInfo& info, const Coverage& shifted, GlyphShape& shape, Rect& box) {
  std::vector<std::uint8_t> text(static_cast<std::size_t>(shifted.width * shifted.height));
  std::int32_t left = shifted.width, right = -1, top = shifted.height, bottom = -1;
  for (std::int32_t y = 0; y < shifted.height; ++y) {
    for (std::int32_t x = 0; x < shifted.width; ++x) {
      const std::uint32_t pixel =
          Blend(info.reading.paperColour, info.reading.textColour, shifted.At(x, y));
      const bool isText = Within(pixel, info.reading.textColour, info.reading.tolerance);
      text[static_cast<std::size_t>(y * shifted.width + x)] = isText;
      if (isText) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) return false;
  for (std::int32_t x = left; x <= right; ++x) {
    bool any = false;
    for (std::int32_t y = top; y <= bottom && !any; ++y) {
      any = text[static_cast<std::size_t>(y * shifted.width + x)] != 0;
    }
    if (!any) return false;
  }
  shape.width = right - left + 1;
  shape.height = bottom - top + 1;
  shape.text.assign(static_cast<std::size_t>(shape.width * shape.height), 0);
  for (std::int32_t y = 0; y < shape.height; ++y) {
    for (std::int32_t x = 0; x < shape.width; ++x) {
      shape.text[static_cast<std::size_t>(y * shape.width + x)] =
          text[static_cast<std::size_t>((top + y) * shifted.width + left + x)];
    }
  }
  box = {left - 1, top - 1, right - 1, bottom - 1};
  return true;
}

struct Catalogue {
  std::map<char, std::vector<Variant>> variants;
};

// Gives every occurrence of a character in the set's order the next
// sub-pixel offset at which the character reads as a glyph of the set's size
// that no earlier glyph of the set already looks like.
Catalogue BuildCatalogue(const SetInfo& info) {
  Catalogue catalogue;
  std::map<char, std::size_t> nextPhase;
  std::vector<GlyphShape> taken;
  for (const char* p = info.order; *p != '\0'; ++p) {
    const char ch = *p;
    const Master* master = MasterOf(info.family, ch);
    if (master == nullptr) continue;
    const Coverage base = MasterCoverage(*master);
    for (std::size_t& phase = nextPhase[ch]; phase < kPhases.size(); ++phase) {
      Variant v;
      v.master = master;
      v.shifted = Shifted(base, kPhases[phase][0], kPhases[phase][1]);
      if (!ReadBack(info, v.shifted, v.shape, v.textBox)) continue;
      const std::int32_t width = v.shape.width + 2;
      if (v.shape.height < info.minRows || v.shape.height > info.maxRows || width < info.minWidth ||
          width > info.maxWidth) {
        continue;
      }
      if (std::find(taken.begin(), taken.end(), v.shape) != taken.end()) continue;
      taken.push_back(v.shape);
      catalogue.variants[ch].push_back(std::move(v));
      ++phase;
      break;
    }
  }
  return catalogue;
}

const Catalogue& CatalogueOf(GlyphSet set) {
  static const std::array<Catalogue, 4> catalogues = {
      BuildCatalogue(kSets[0]), BuildCatalogue(kSets[1]), BuildCatalogue(kSets[2]),
      BuildCatalogue(kSets[3])};
  for (std::size_t i = 0; i < 4; ++i) {
    if (kSets[i].set == set) return catalogues[i];
  }
  return catalogues[0];
}

const Variant* VariantOf(GlyphSet set, char ch, std::int32_t variant) {
  const Catalogue& catalogue = CatalogueOf(set);
  const auto it = catalogue.variants.find(ch);
  if (it == catalogue.variants.end() || variant < 0 ||
      variant >= static_cast<std::int32_t>(it->second.size())) {
    return nullptr;
  }
  return &it->second[static_cast<std::size_t>(variant)];
}

// Rows between the top of the family's tallest glyphs and this glyph's cell,
// so that every glyph stands on the same bottom row.
std::int32_t CellDrop(GlyphSet set, const Variant& v) {
  return InfoOf(set).capHeight - (v.shifted.height - 3);
}

}  // namespace

std::vector<std::int32_t> GlyphShape::RunCode() const {
  std::vector<std::int32_t> code;
  for (std::int32_t y = 0; y < height; ++y) {
    bool inText = false;
    std::int32_t run = 1;  // the blank column on the left
    for (std::int32_t x = 0; x <= width; ++x) {
      const bool here = x < width && At(x, y);
      if (here == inText) {
        ++run;
        continue;
      }
      code.push_back(run);
      inText = here;
      run = 1;
    }
    code.push_back(run);
    code.push_back(0);
  }
  return code;
}

GlyphReading ReadingOf(GlyphSet set) {
  return InfoOf(set).reading;
}

std::string_view GlyphOrder(GlyphSet set) {
  return InfoOf(set).order;
}

std::int32_t VariantCount(GlyphSet set, char ch) {
  const Catalogue& catalogue = CatalogueOf(set);
  const auto it = catalogue.variants.find(ch);
  return it == catalogue.variants.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

const GlyphShape& ShapeOf(GlyphSet set, char ch, std::int32_t variant) {
  static const GlyphShape kNone;
  const Variant* v = VariantOf(set, ch, variant);
  return v == nullptr ? kNone : v->shape;
}

Rect TextBoxOf(GlyphSet set, char ch, std::int32_t variant) {
  const Variant* v = VariantOf(set, ch, variant);
  return v == nullptr ? Rect{0, 0, -1, -1} : v->textBox;
}

std::optional<GlyphInk> InkOf(GlyphSet set, char ch, std::int32_t variant) {
  static_assert(kShiftedFull == kGlyphInkFull);
  const Variant* v = VariantOf(set, ch, variant);
  if (v == nullptr) return std::nullopt;
  return GlyphInk{v->shifted.width, v->shifted.height, v->shifted.value, v->textBox,
                  CellDrop(set, *v)};
}

Rect DrawGlyph(Bitmap& bitmap, Point topLeft, GlyphSet set, char ch, std::int32_t variant) {
  const Variant* v = VariantOf(set, ch, variant);
  if (v == nullptr) return {0, 0, -1, -1};
  const std::uint32_t ink = InfoOf(set).reading.textColour;
  for (std::int32_t y = 0; y < v->shifted.height; ++y) {
    for (std::int32_t x = 0; x < v->shifted.width; ++x) {
      const std::int32_t cover = v->shifted.At(x, y);
      if (cover == 0) continue;
      const std::int32_t bx = topLeft.x + x - 1, by = topLeft.y + y - 1;
      if (bx < 0 || by < 0 || bx >= bitmap.width || by >= bitmap.height) continue;
      bitmap.SetColour(bx, by, Blend(bitmap.Colour(bx, by), ink, cover));
    }
  }
  return {topLeft.x + v->textBox.left, topLeft.y + v->textBox.top, topLeft.x + v->textBox.right,
          topLeft.y + v->textBox.bottom};
}

std::int32_t VariantAt(GlyphSet set, char ch, std::int32_t column) {
  const std::int32_t count = VariantCount(set, ch);
  return count == 0 ? 0 : ((column % count) + count) % count;
}

std::int32_t TextWidthOf(GlyphSet set, std::string_view text) {
  std::int32_t width = 0;
  bool first = true;
  for (char ch : text) {
    if (ch == ' ') {
      width += kWordSpacing;
      continue;
    }
    const Variant* v = VariantOf(set, ch, 0);
    if (v == nullptr) continue;
    width += (first ? 0 : kGlyphSpacing + 1) + v->textBox.Width();
    first = false;
  }
  return width;
}

std::int32_t WriteText(Bitmap& bitmap, const Rect& box, std::int32_t top, GlyphSet set,
                       std::string_view text, bool fillPaper) {
  if (fillPaper) canvas::Fill(bitmap, box, InfoOf(set).reading.paperColour);
  // The reader needs a blank column before the first glyph and after the
  // last one inside the box.
  const std::int32_t first = box.left + 1, last = box.right - 1;
  std::int32_t pen = std::max(first, box.left + (box.Width() - TextWidthOf(set, text)) / 2);
  std::int32_t drawn = 0;
  for (char ch : text) {
    if (ch == ' ') {
      pen += kWordSpacing;
      continue;
    }
    const std::int32_t variant = VariantAt(set, ch, pen);
    const Variant* v = VariantOf(set, ch, variant);
    if (v == nullptr) continue;
    if (pen + v->textBox.Width() - 1 > last) break;
    const Point cell{pen - v->textBox.left, box.top + top + CellDrop(set, *v)};
    DrawGlyph(bitmap, cell, set, ch, variant);
    pen += v->textBox.Width() + kGlyphSpacing + 1;
    ++drawn;
  }
  return drawn;
}

Bitmap GlyphSpecimen(GlyphSet set) {
  constexpr std::int32_t kMargin = 3;
  constexpr std::int32_t kGap = 4;
  const SetInfo& info = InfoOf(set);
  std::int32_t width = kMargin;
  std::map<char, std::int32_t> seen;
  std::vector<std::pair<char, std::int32_t>> glyphs;
  for (const char* p = info.order; *p != '\0'; ++p) {
    const std::int32_t variant = seen[*p]++;
    const Variant* v = VariantOf(set, *p, variant);
    if (v == nullptr) continue;
    glyphs.emplace_back(*p, variant);
    width += v->textBox.Width() + kGap;
  }
  width += kMargin;
  Bitmap specimen =
      canvas::Filled(width, info.capHeight + 2 * kMargin + 2, info.reading.paperColour);
  std::int32_t pen = kMargin;
  for (const auto& [ch, variant] : glyphs) {
    const Variant* v = VariantOf(set, ch, variant);
    DrawGlyph(specimen, {pen - v->textBox.left, kMargin + CellDrop(set, *v)}, set, ch, variant);
    pen += v->textBox.Width() + kGap;
  }
  return specimen;
}

}  // namespace kestrel::practice
