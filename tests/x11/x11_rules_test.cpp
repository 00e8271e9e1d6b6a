// The X11 desktop's pure rules: geometry, text properties, pointer mapping
// and pixel layouts. No X server needed.
#include <gtest/gtest.h>

#include "platform/x11/keyboard_map.h"
#include "platform/x11/pixel_layout.h"
#include "platform/x11/pointer_mapping.h"
#include "platform/x11/text_properties.h"
#include "platform/x11/window_geometry.h"

namespace kestrel::x11 {
namespace {

// The box for an undecorated client starts inside its own X border: a client at 102,52 with border
// 2 begins at 100,50 and ends at 102 + 800 + 2 = 904. Known extents replace this with the frame's
// widths, and the frame window's geometry counts only when there are no extents.
TEST(WindowGeometry, OuterRectangleTakesTheFrameIntoAccount) {
  struct Case {
    const char* name;
    ClientBox client;
    std::optional<FrameExtents> extents;
    std::optional<FrameGeometry> frame;
    WindowRect expect;
  };
  // FrameExtents holds left, right, top, bottom, in that order. With {5, 5, 30, 5}, a client at
  // 105,80 of 800 by 600 gives 105 - 5 = 100, 80 - 30 = 50, 905 + 5 = 910 and 680 + 5 = 685. The
  // frame window case adds its border twice instead: 100 + 808 + 2 = 910.
  const Case cases[] = {
      {"no window manager", {100, 50, 800, 600, 0}, {}, {}, {100, 50, 900, 650}},
      {"own X border", {102, 52, 800, 600, 2}, {}, {}, {100, 50, 904, 654}},
      {"frame extents", {105, 80, 800, 600, 0}, FrameExtents{5, 5, 30, 5}, {}, {100, 50, 910, 685}},
      {"extents win over the frame",
       {105, 80, 800, 600, 0},
       FrameExtents{5, 5, 30, 5},
       FrameGeometry{0, 0, 10, 10, 0},
       {100, 50, 910, 685}},
      {"frame window without extents",
       {105, 80, 800, 600, 0},
       {},
       FrameGeometry{100, 50, 808, 632, 1},
       {100, 50, 910, 684}},
      {"partly off the screen",
       {-20, -40, 300, 200, 0},
       FrameExtents{1, 1, 20, 1},
       {},
       {-21, -60, 281, 161}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OuterRect(c.client, c.extents, c.frame), c.expect);
  }
}

// Unlike a client box, a frame's position already includes the border, so the left and top stay as
// they are and twice the border goes on the right and bottom: 100 + 800 + 2 * 3 = 906.
TEST(WindowGeometry, AFrameIsItsGeometryWithItsBorder) {
  struct Case {
    const char* name;
    FrameGeometry frame;
    WindowRect expect;
  };
  const Case cases[] = {
      {"no border", {100, 50, 800, 600, 0}, {100, 50, 900, 650}},
      // The position is the border's outer corner: the border widens the
      // window to the right and below only.
      {"a border", {100, 50, 800, 600, 3}, {100, 50, 906, 656}},
      {"partly off the screen", {-30, -10, 200, 100, 1}, {-30, -10, 172, 92}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrameRect(c.frame), c.expect);
  }
}

// Right and bottom edges are exclusive. An area that starts at x 1920 or ends at y 0 therefore
// shares no pixel with the screen, and an area with nothing left comes back as nullopt rather than
// as an empty rectangle.
TEST(WindowGeometry, ClipToScreenKeepsThePartOnTheScreen) {
  struct Case {
    const char* name;
    WindowRect area;
    std::optional<WindowRect> expect;
  };
  const ScreenSize screen{1920, 1080};
  const Case cases[] = {
      {"inside", {10, 20, 30, 40}, WindowRect{10, 20, 30, 40}},
      {"the whole screen", {0, 0, 1920, 1080}, WindowRect{0, 0, 1920, 1080}},
      {"over the top-left", {-10, -20, 30, 40}, WindowRect{0, 0, 30, 40}},
      {"over the bottom-right", {1900, 1070, 2000, 1200}, WindowRect{1900, 1070, 1920, 1080}},
      {"larger than the screen", {-1, -1, 3000, 3000}, WindowRect{0, 0, 1920, 1080}},
      {"right of the screen", {1920, 0, 1930, 10}, std::nullopt},
      {"above the screen", {0, -30, 100, 0}, std::nullopt},
      {"empty", {50, 50, 50, 60}, std::nullopt},
      {"upside down", {60, 60, 50, 50}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClipToScreen(c.area, screen), c.expect);
  }
  EXPECT_EQ(ClipToScreen({0, 0, 10, 10}, {0, 0}), std::nullopt) << "no screen";
}

// The search goes through the first column of the whole map before it looks at the second, so a
// key that needs no Shift is preferred even when its keycode is higher. The answer 0 means no key,
// which is free for this because X keycodes start at 8.
TEST(KeyboardMap, AKeyIsFoundColumnByColumn) {
  constexpr std::uint32_t kZero = 0x30, kParenRight = 0x29, kControlL = 0xFFE3, kKp0 = 0xFFB0;
  // Keycodes 8.., two columns (unshifted, shifted).
  const KeyboardMap usual{
      8, 2, {0, 0, kControlL, 0, kParenRight, kZero, kZero, kParenRight, kKp0, 0}};
  struct Case {
    const char* name;
    KeyboardMap map;
    std::uint32_t keysym;
    std::uint8_t expect;
  };
  // In `usual`, keycode 10 has zero only in its shifted column and keycode 11 has it unshifted, so
  // a search key by key would wrongly answer 10. In the map cut short, keycode 9 has one of its
  // three keysyms; such an incomplete key is not matched, nor read past the end.
  const Case cases[] = {
      {"unshifted", usual, kControlL, 9},
      {"unshifted wins over a lower key that needs Shift", usual, kZero, 11},
      {"only shifted", KeyboardMap{8, 2, {0, 0, kParenRight, kZero}}, kZero, 9},
      {"no key for it", usual, 0xFFE4, 0},
      {"NoSymbol is no key", usual, 0, 0},
      {"an empty map", KeyboardMap{}, kZero, 0},
      {"a map cut short", KeyboardMap{8, 3, {0, 0, 0, kZero}}, kZero, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeycodeFor(c.map, c.keysym), c.expect);
  }
}

// The instance runs up to the first NUL and the class from there to the next NUL or the end, so a
// missing terminator loses nothing. The sv suffix matters: a view made from a plain char pointer
// would stop at the first NUL and drop the class.
TEST(TextProperties, ClassAndInstanceParts) {
  using namespace std::string_view_literals;
  struct Case {
    const char* name;
    std::string_view wmClass;
    std::string instance, className;
  };
  const Case cases[] = {
      {"browser", "chromium\0Chromium\0"sv, "chromium", "Chromium"},
      {"profile path in the instance", "chromium (/tmp/p q)\0Chromium\0"sv, "chromium (/tmp/p q)",
       "Chromium"},
      {"Firefox ESR", "Navigator\0firefox-esr\0"sv, "Navigator", "firefox-esr"},
      {"no final NUL", "xterm\0XTerm"sv, "xterm", "XTerm"},
      {"instance only", "lonely\0"sv, "lonely", ""},
      {"no NUL at all", "lonely"sv, "lonely", ""},
      {"empty", ""sv, "", ""},
      {"empty instance", "\0Cls\0"sv, "", "Cls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InstancePart(c.wmClass), c.instance);
    EXPECT_EQ(ClassPart(c.wmClass), c.className);
  }
}

TEST(TextProperties, Latin1BecomesUtf8) {
  struct Case {
    std::string latin1, utf8;
  };
  // Bytes from 0x80 up become two bytes, so 0xFF turns into C3 BF. The last literal is split
  // before its "e" because a hex escape takes in each hex digit that follows, and \xDFe would be a
  // single escape too large for a char.
  const Case cases[] = {{"", ""},
                        {"plain ASCII", "plain ASCII"},
                        {"caf\xE9", "café"},
                        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
                        {"Gr\xF6\xDF"
                         "e",
                         "Größe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Latin1ToUtf8(c.latin1), c.utf8);
  }
}

// Entry i of the mapping belongs to physical button i + 1 and holds the logical number it sends. A
// 0 stands both for a disabled button and for one beyond the end of the mapping.
TEST(PointerMapping, PhysicalButtonsThroughTheMapping) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> mapping;
    std::uint8_t left, middle, right;
    bool primaryIsRight;
  };
  // The right button counts as primary only when it sends 1 and the left does not. So {3, 2, 1} is
  // swapped, while {1, 2, 1}, where both send 1, and {3, 2, 0}, where neither does, are not.
  const Case cases[] = {
      {"usual", {1, 2, 3, 4, 5, 6, 7}, 1, 2, 3, false},
      {"left-handed", {3, 2, 1, 4, 5}, 3, 2, 1, true},
      {"middle disabled", {1, 0, 3}, 1, 0, 3, false},
      {"only two buttons", {1, 2}, 1, 2, 0, false},
      {"right disabled too", {3, 2, 0}, 3, 2, 0, false},
      {"both give the primary", {1, 2, 1}, 1, 2, 1, false},
      {"no mapping", {}, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogicalButton(MouseButton::kLeft, c.mapping), c.left);
    EXPECT_EQ(LogicalButton(MouseButton::kMiddle, c.mapping), c.middle);
    EXPECT_EQ(LogicalButton(MouseButton::kRight, c.mapping), c.right);
    EXPECT_EQ(PrimaryIsRightButton(c.mapping), c.primaryIsRight);
  }
}

// The core X state field has bits for buttons 1 to 5 only, from 0x100 upwards: button 5 is 0x100
// << 4 = 0x1000. Numbers outside that range must give 0 rather than a shift into unrelated bits.
TEST(PointerMapping, StateBits) {
  struct Case {
    std::uint8_t logical;
    std::uint16_t bit;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0x100}, Case{2, 0x200}, Case{3, 0x400}, Case{5, 0x1000},
                        Case{6, 0}, Case{255, 0}}) {
    // Widened to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(int{c.logical});
    EXPECT_EQ(ButtonStateBit(c.logical), c.bit);
  }
}

// --- Pixel layouts ---

// One pixel of 0x00BBGGRR colour `colour` as the layout stores it.
std::vector<std::uint8_t> Encode(const PixelLayout& l, std::uint32_t r, std::uint32_t g,
                                 std::uint32_t b) {
  // Scales an 8-bit channel to the width of its mask, rounding to nearest, then moves it into
  // place. For 130 in the 6-bit green of 565: (130 * 63 + 127) / 255 = 32, and 32 << 5 = 0x400.
  const auto put = [](std::uint32_t value, std::uint32_t mask) {
    // An empty mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined. The
    // literal is unsigned so that both returns deduce the same type.
    if (!mask) return 0u;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return ((value * max + 127) / 255) << shift;
  };
  const std::uint32_t pixel = put(r, l.redMask) | put(g, l.greenMask) | put(b, l.blueMask);
  const std::size_t bytes = static_cast<std::size_t>(l.bitsPerPixel) / 8;
  std::vector<std::uint8_t> out(bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    // For a 3-byte pixel the shifts run 16, 8, 0 with the most significant byte first, and 0, 8,
    // 16 otherwise.
    const std::size_t shift = 8 * (l.mostSignificantFirst ? bytes - 1 - i : i);
    out[i] = static_cast<std::uint8_t>(pixel >> shift);
  }
  return out;
}

TEST(PixelLayout, ConvertsEveryReadableLayoutToBlueGreenRedPad) {
  struct Case {
    const char* name;
    PixelLayout layout;
    int tolerance;  // channels with fewer than 8 bits lose precision
  };
  // The tolerance follows from the narrowest channel. Five bits leave steps of 255 / 31, about
  // 8.2, so rounding moves a value by up to about 4.1; ten bits lose at most 1.
  const Case cases[] = {
      {"24-bit depth, 32 bpp, LSB first", {32, 32, false, 0xFF0000, 0xFF00, 0xFF}, 0},
      {"32 bpp, MSB first", {32, 32, true, 0xFF0000, 0xFF00, 0xFF}, 0},
      {"red and blue the other way", {32, 32, false, 0xFF, 0xFF00, 0xFF0000}, 0},
      {"24 bpp packed", {24, 8, false, 0xFF0000, 0xFF00, 0xFF}, 0},
      {"24 bpp packed, MSB first", {24, 32, true, 0xFF0000, 0xFF00, 0xFF}, 0},
      {"16 bpp 565", {16, 32, false, 0xF800, 0x07E0, 0x001F}, 5},
      {"16 bpp 565, MSB first", {16, 32, true, 0xF800, 0x07E0, 0x001F}, 5},
      {"15-bit depth", {16, 32, false, 0x7C00, 0x03E0, 0x001F}, 5},
      {"30-bit depth", {32, 32, false, 0x3FF00000, 0xFFC00, 0x3FF}, 1},
  };
  const std::uint32_t colours[][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},  {0, 255, 0},
                                      {0, 0, 255}, {12, 130, 201},  {128, 64, 32}};
  // Seven pixels make rows that need padding: 14 bytes grow to 16 at 16 bpp, and 21 to 24 at 24
  // bpp with a 32-bit pad. A converter that ignored the stride would drift from the second row on.
  constexpr std::int32_t kWidth = 7, kHeight = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(LayoutProblem(c.layout), "");
    const std::size_t stride = RowBytes(c.layout, kWidth);
    std::vector<std::uint8_t> image(stride * kHeight, 0xEE);
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x) {
        // Each row starts one colour later than the row above, so reading the wrong row shows up
        // as wrong colours.
        const auto* col = colours[(x + y) % 7];
        const auto px = Encode(c.layout, col[0], col[1], col[2]);
        std::copy(
            px.begin(), px.end(),
            image.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride +
                                                        static_cast<std::size_t>(x) * px.size()));
      }
    // The target is larger than the image, which lands at 1,1, so row 0 and column 0 keep the 0x55
    // fill unless the conversion writes outside its rectangle.
    Bitmap into = Bitmap::Make(kWidth + 2, kHeight + 1, 32);
    std::fill(into.pixels.begin(), into.pixels.end(), 0x55);
    ConvertRows(image.data(), stride, c.layout, kWidth, kHeight, into, {1, 1});
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const auto* col = colours[(x + y) % 7];
        const std::uint8_t* p = into.Row(y + 1) + 4 * (x + 1);
        EXPECT_NEAR(p[2], col[0], c.tolerance) << x << "," << y;
        EXPECT_NEAR(p[1], col[1], c.tolerance) << x << "," << y;
        EXPECT_NEAR(p[0], col[2], c.tolerance) << x << "," << y;
        // The fill was 0x55, so a 0 here proves that the pad byte is written and not skipped.
        EXPECT_EQ(p[3], 0);
      }
    EXPECT_EQ(into.Row(0)[0], 0x55) << "outside the rectangle nothing changes";
    EXPECT_EQ(into.Row(1)[0], 0x55);
  }
}

// The exact comparison matters for green: a plain shift gives 63 << 2 = 252, which the tolerance
// of 5 in the table test would let through.
TEST(PixelLayout, FullChannelsStayFull) {
  // A 5-bit maximum must come out as 255, not 248.
  const PixelLayout l{16, 32, false, 0xF800, 0x07E0, 0x001F};
  const std::uint8_t white[2] = {0xFF, 0xFF};
  Bitmap into = Bitmap::Make(1, 1, 32);
  ConvertRows(white, 2, l, 1, 1, into, {0, 0});
  EXPECT_EQ(into.Colour(0, 0), 0xFFFFFFu);
}

TEST(PixelLayout, RowBytesFollowTheScanlinePad) {
  struct Case {
    std::int32_t bpp, pad, width;
    std::size_t expect;
  };
  // A row's bits are rounded up to a multiple of the pad: 3 pixels of 24 bits are 72, which become
  // 96 bits or 12 bytes with a pad of 32, but stay at 9 bytes with a pad of 8.
  for (const Case& c : {Case{32, 32, 1920, 7680}, Case{24, 32, 3, 12}, Case{24, 8, 3, 9},
                        Case{16, 32, 3, 8}, Case{16, 16, 3, 6}}) {
    SCOPED_TRACE(testing::Message()
                 << c.bpp << " bpp, pad " << c.pad << ", " << c.width << " wide");
    PixelLayout l;
    l.bitsPerPixel = c.bpp;
    l.scanlinePadBits = c.pad;
    EXPECT_EQ(RowBytes(l, c.width), c.expect);
  }
}

TEST(PixelLayout, UnreadableLayoutsSayWhy) {
  struct Case {
    const char* name;
    PixelLayout layout;
    const char* mention;
  };
  // The first two layouts have no masks either, yet the message must name their bit count. The
  // mask beyond the pixel needs bits 16 to 23, where a 16-bit pixel ends at bit 15.
  const Case cases[] = {
      {"8-bit colour map", {8, 32, false, 0, 0, 0}, "8 bits per pixel"},
      {"1-bit", {1, 32, false, 0, 0, 0}, "1 bits per pixel"},
      {"no masks", {32, 32, false, 0, 0, 0}, "true colour"},
      {"holes in a mask", {32, 32, false, 0xF0F000, 0xFF00, 0xFF}, "true colour"},
      {"mask beyond the pixel", {16, 32, false, 0xFF0000, 0xFF00, 0xFF}, "true colour"},
      {"odd padding", {32, 4, false, 0xFF0000, 0xFF00, 0xFF}, "padded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = LayoutProblem(c.layout);
    // Only a fragment is looked for, so the rest of the wording may change. A layout wrongly
    // accepted gives an empty text and fails here too.
    EXPECT_NE(problem.find(c.mention), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace kestrel::x11
