/*
 * Turns a finished sprite sheet into files a web page can load: a folder of bitmaps and one script
 * holding everything else. SheetScript builds the script as text, one section after another, with
 * small helpers for strings, number lists, frame sets, pixels and fonts. The sections refer to one
 * another by number: layers and markers to positions in the sprite list, texts to the glyph set
 * that keys their font. ExportSpriteSheet writes the bitmaps first and the script last, and stops
 * at the first failure.
 */
#include "practice/web_export.h"

#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include "practice/canvas.h"
#include "practice/glyph_font.h"
#include "practice/layout.h"
#include "practice/page_buttons.h"
#include "recog/cx_image.h"

namespace kestrel::practice {
namespace {

std::string_view FieldName(TextField field) {
  switch (field) {
    case TextField::kCoins:
      return "coins";
    case TextField::kBet:
      return "bet";
    case TextField::kWin:
      return "win";
    case TextField::kBadgeRank:
      return "badgeRank";
    case TextField::kRank:
      return "rank";
    case TextField::kNextRank:
      return "nextRank";
    case TextField::kPoints:
      return "points";
    case TextField::kGoal:
      return "goal";
  }
  return "";
}

// Red, green, blue of each pixel, top row first, in base64.
std::string Base64Rgb(const Bitmap& b) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(b.width * b.height * 3));
  for (std::int32_t y = 0; y < b.height; ++y) {
    for (std::int32_t x = 0; x < b.width; ++x) {
      const std::uint32_t c = b.Colour(x, y);
      bytes.push_back(static_cast<std::uint8_t>(canvas::Red(c)));
      bytes.push_back(static_cast<std::uint8_t>(canvas::Green(c)));
      bytes.push_back(static_cast<std::uint8_t>(canvas::Blue(c)));
    }
  }
  std::string out;
  // Three bytes make 24 bits, cut into four digits of 6 bits; the shift binds tighter than the
  // mask. A pure red pixel, 255, 0, 0, gives 63, 48, 0, 0 and so "/wAA". Every pixel adds three
  // bytes, so the '=' padding is not reached for a bitmap.
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    const std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16 |
                            (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                            (left > 2 ? bytes[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += left > 1 ? kDigits[n >> 6 & 63] : '=';
    out += left > 2 ? kDigits[n & 63] : '=';
  }
  return out;
}

// Escapes quotes and backslashes and copies the rest unchanged, so the text must not contain line
// breaks or other control characters.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

std::string Numbers(std::initializer_list<std::int64_t> values) {
  std::string out = "[";
  // A length above 1 means a value already follows the bracket, so 3 and -1 give "[3,-1]".
  for (std::int64_t v : values) out += (out.size() > 1 ? "," : "") + std::to_string(v);
  return out + "]";
}

std::string ShownInJson(const ShownIn& shownIn) {
  std::string out = "{";
  for (const auto& [mode, frames] : shownIn) {
    if (out.size() > 1) out += ",";
    // Object keys must be quoted in JSON, while the frames stay numbers: mode 1 in frames 0 and 2
    // gives {"1":[0,2]}. Both containers are sorted, so equal sets give equal text.
    out += "\"" + std::to_string(mode) + "\":[";
    bool first = true;
    for (std::int32_t f : frames) {
      out += (first ? "" : ",") + std::to_string(f);
      first = false;
    }
    out += "]";
  }
  return out + "}";
}

std::string FontJson(GlyphSet set) {
  const GlyphReading reading = ReadingOf(set);
  std::string out = "{\"ink\":" +
                    Numbers({canvas::Red(reading.textColour), canvas::Green(reading.textColour),
                             canvas::Blue(reading.textColour)}) +
                    ",\"full\":" + std::to_string(kGlyphInkFull) +
                    ",\"glyphSpacing\":" + std::to_string(kGlyphSpacing) +
                    ",\"wordSpacing\":" + std::to_string(kWordSpacing) + ",\"glyphs\":{";
  std::set<char> seen;
  for (char ch : GlyphOrder(set)) {
    // A character listed more than once in the glyph order gets a single entry, which holds all
    // its variants.
    if (!seen.insert(ch).second) continue;
    if (seen.size() > 1) out += ",";
    out += Quoted(std::string(1, ch)) + ":[";
    for (std::int32_t v = 0; v < VariantCount(set, ch); ++v) {
      const std::optional<GlyphInk> ink = InkOf(set, ch, v);
      if (!ink) continue;
      out += v > 0 ? "," : "";
      out +=
          "{\"w\":" + std::to_string(ink->width) + ",\"h\":" + std::to_string(ink->height) +
          ",\"box\":" +
          Numbers({ink->textBox.left, ink->textBox.top, ink->textBox.right, ink->textBox.bottom}) +
          ",\"drop\":" + std::to_string(ink->drop) + ",\"cover\":[";
      for (std::size_t i = 0; i < ink->cover.size(); ++i) {
        out += (i > 0 ? "," : "") + std::to_string(ink->cover[i]);
      }
      out += "]}";
    }
    out += "]";
  }
  return out + "}}";
}

}  // namespace

std::string SheetScript(const SpriteSheet& sheet) {
  std::string js =
      "// Written by `kestrel-practice export`: the practice table's pictures and\n"
      "// where the practice page draws them. Export again rather than edit.\n"
      "var PLUMKIN_SHEET = {\n";
  js += "\"frame\":" + Numbers({kFrameWidth, kFrameHeight}) + ",\n";
  js += "\"glowFrames\":" + std::to_string(kGlowFrames) + ",\n";
  js += "\"sprites\":[";
  for (std::size_t i = 0; i < sheet.sprites.size(); ++i) {
    // A sprite's position in this list is the index that layers and markers use, so no sprite may
    // be skipped or moved.
    js += (i > 0 ? ",\n" : "\n") + Quoted("sprites/" + sheet.sprites[i].name + ".bmp");
  }
  js += "],\n\"layers\":[";
  // The page draws layers in this order, so it must stay the sheet's own.
  for (std::size_t i = 0; i < sheet.layers.size(); ++i) {
    const SheetLayer& l = sheet.layers[i];
    js += (i > 0 ? ",\n" : "\n") + std::string("{\"sprite\":") + std::to_string(l.sprite) +
          ",\"x\":" + std::to_string(l.at.x) + ",\"y\":" + std::to_string(l.at.y) +
          ",\"when\":" + Quoted(NameOf(l.when)) + ",\"on\":" + ShownInJson(l.shownIn) + "}";
  }
  // Read even when no screen shows markers, so the sheet must hold its marker sprite, as one from
  // MakeSpriteSheet does.
  const Bitmap& marker = sheet.sprites[sheet.markerSprite].picture;
  js += "],\n\"markers\":{\"sprite\":" + std::to_string(sheet.markerSprite) +
        ",\"size\":" + Numbers({marker.width, marker.height}) + ",\"places\":{";
  bool firstMode = true;
  for (const auto& [mode, places] : sheet.markerPlaces) {
    js += (firstMode ? "" : ",") + Quoted(std::to_string(mode)) + ":[";
    for (std::size_t i = 0; i < places.size(); ++i) {
      js += (i > 0 ? "," : "") + Numbers({places[i].x, places[i].y});
    }
    js += "]";
    firstMode = false;
  }
  js += "}},\n\"buttons\":{";
  bool firstButton = true;
  // Buttons and choices do not come from the sheet, so a change to them reaches the page only
  // after another export.
  for (const auto& [name, r] : PageButtons()) {
    js +=
        (firstButton ? "" : ",") + Quoted(name) + ":" + Numbers({r.left, r.top, r.right, r.bottom});
    firstButton = false;
  }
  js += "},\n\"choices\":[";
  bool firstChoice = true;
  for (const Rect& r : PageChoices()) {
    js += (firstChoice ? "" : ",") + Numbers({r.left, r.top, r.right, r.bottom});
    firstChoice = false;
  }
  js += "],\n\"texts\":[";
  std::set<GlyphSet> sets;
  for (std::size_t i = 0; i < sheet.texts.size(); ++i) {
    const SheetText& t = sheet.texts[i];
    // Collects the glyph sets in use, so that the fonts section below holds these and no others.
    sets.insert(t.area.set);
    // The box is written as left, top, right and bottom, but the under-rectangle as left, top,
    // width and height. A reader needs that width to split the pixels into rows.
    js += (i > 0 ? ",\n" : "\n") + std::string("{\"field\":") + Quoted(FieldName(t.area.field)) +
          ",\"prefix\":" + Quoted(t.area.prefix) + ",\"box\":" +
          Numbers({t.area.box.left, t.area.box.top, t.area.box.right, t.area.box.bottom}) +
          ",\"top\":" + std::to_string(t.area.top) +
          ",\"set\":" + Quoted(std::to_string(static_cast<std::int32_t>(t.area.set))) +
          ",\"fillPaper\":" + (t.area.fillPaper ? "true" : "false") +
          ",\"under\":" + Numbers({t.under.left, t.under.top, t.under.Width(), t.under.Height()}) +
          ",\"pixels\":" + Quoted(Base64Rgb(t.underPicture)) + ",\"on\":" + ShownInJson(t.shownIn) +
          "}";
  }
  js += "],\n\"fonts\":{";
  bool firstSet = true;
  for (GlyphSet set : sets) {
    // The key is the same number the texts give as their set, and the two must be written alike
    // for the lookup to work.
    js += (firstSet ? "\n" : ",\n") + Quoted(std::to_string(static_cast<std::int32_t>(set))) + ":" +
          FontJson(set);
    firstSet = false;
  }
  // A browser has no `module`, and typeof tests for it without raising an error. Under Node the
  // same script can be loaded with require.
  js += "}\n};\nif (typeof module !== \"undefined\") module.exports = PLUMKIN_SHEET;\n";
  return js;
}

std::string ExportSpriteSheet(const SpriteSheet& sheet, const std::filesystem::path& folder) {
  std::error_code ec;
  // The error code form reports failure without throwing, and folders that already exist are not
  // an error. Files from an earlier export are left there unless a new one has the same name.
  std::filesystem::create_directories(folder / "sprites", ec);
  if (ec) return "cannot create " + (folder / "sprites").string() + ": " + ec.message();
  for (const Sprite& sprite : sheet.sprites) {
    // Must match the path SheetScript writes for the sprite. Two sprites of one name would
    // overwrite each other.
    const std::filesystem::path file = folder / "sprites" / (sprite.name + ".bmp");
    if (!SaveBitmapFile(sprite.picture, file)) return "cannot write " + file.string();
  }
  // Written after the bitmaps, so when one of them fails an earlier script stays as it was.
  const std::filesystem::path script = folder / "sprites.js";
  // Binary mode keeps the line ends as they are in the string on every platform.
  std::ofstream out(script, std::ios::binary | std::ios::trunc);
  out << SheetScript(sheet);
  // Closing flushes what is still buffered, so a full disk may show up only here. The test that
  // follows also catches a file that could not be opened.
  out.close();
  if (!out) return "cannot write " + script.string();
  return {};
}

}  // namespace kestrel::practice
