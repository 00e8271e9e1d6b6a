/*
 * Turns the program's arguments into a PracticeCommand or a one-line reason for refusing them.
 * ParsePracticeCommand looks for a help request first, then reads the verb and its operand, and
 * then walks the rest as name and value pairs. Each pair goes to ApplyRenderOption, which converts
 * the value with the small parsers and stores it in the command. The first error ends the parse,
 * and nothing is printed or opened here.
 */
#include "practice/command_line.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "practice/layout.h"

namespace kestrel::practice {
namespace {

constexpr std::int32_t kMaxWindowSide = 8192;

// Accepts a value only if the whole text is a number within low to high, both included. from_chars
// takes no leading space or plus sign, so "12x", " 12", "+12" and empty text all fail, as does a
// number too large for the type.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number low, Number high) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<Point> ParsePoint(std::string_view text) {
  // Splits at the first comma; a second one lands in the y text and makes it fail, so "10,20,30"
  // is refused while "-40,12" gives -40 and 12.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  // Bounds both coordinates well inside 32 bits, leaving room for later sums with window
  // positions.
  constexpr std::int32_t kFar = 100000;
  const auto x = ParseNumber<std::int32_t>(text.substr(0, comma), -kFar, kFar);
  const auto y = ParseNumber<std::int32_t>(text.substr(comma + 1), -kFar, kFar);
  if (!x || !y) return std::nullopt;
  return Point{*x, *y};
}

std::optional<bool> ParseSwitch(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

std::optional<GlyphSet> ParseGlyphSet(std::string_view text) {
  for (GlyphSet set : kAllGlyphSets) {
    // Compares as text, so the number must be written exactly as the enum value prints: "2004"
    // matches, "02004" does not.
    if (text == std::to_string(static_cast<std::int32_t>(set))) return set;
  }
  if (text == "rank") return GlyphSet::kRank;
  if (text == "dark") return GlyphSet::kDarkDigits;
  if (text == "bet") return GlyphSet::kBet;
  if (text == "coins") return GlyphSet::kCoins;
  return std::nullopt;
}

ParsedCommand Fail(std::string error) {
  return {std::nullopt, std::move(error)};
}

// Applies one render option and its value; an error text, or empty.
std::string ApplyRenderOption(std::string_view name, std::string_view value, PracticeCommand& c) {
  // Each branch stores its value only after it has parsed, so a refused option leaves the command
  // as it was. Repeating an option replaces the earlier value, except for --pick-at, which adds
  // another place.
  TableState& s = c.state;
  auto bad = [&](std::string_view what) {
    return "bad value for " + std::string(name) + ": '" + std::string(value) + "' (" +
           std::string(what) + ")";
  };
  if (name == "--out") {
    c.out = value;
  } else if (name == "--coins") {
    // Coins are parsed as 64-bit, unlike the bet, win and rank below, so balances above 2147483647
    // are accepted.
    const auto v = ParseNumber<std::int64_t>(value, 0, std::numeric_limits<std::int64_t>::max());
    if (!v) return bad("a number of 0 or more");
    s.coins = *v;
  } else if (name == "--bet" || name == "--win" || name == "--rank") {
    // The three options share one check, and the conditional below selects the field to assign.
    // That works only while the fields have the same type.
    const auto v = ParseNumber<std::int32_t>(value, 0, std::numeric_limits<std::int32_t>::max());
    if (!v) return bad("a number of 0 or more");
    (name == "--bet" ? s.bet : name == "--win" ? s.win : s.rank) = *v;
  } else if (name == "--width" || name == "--height") {
    const auto v = ParseNumber<std::int32_t>(value, 1, kMaxWindowSide);
    // The limit is spelled out in this message, so it has to change together with kMaxWindowSide.
    if (!v) return bad("1 to 8192 pixels");
    (name == "--width" ? s.windowWidth : s.windowHeight) = *v;
  } else if (name == "--origin") {
    const auto p = ParsePoint(value);
    if (!p) return bad("X,Y");
    s.origin = *p;
  } else if (name == "--frame") {
    const auto v = ParseNumber<std::int32_t>(value, 0, 2);
    if (!v) return bad("0, 1 or 2");
    s.frame = *v;
  } else if (name == "--picks") {
    const auto v = ParseNumber<std::int32_t>(value, 0, 1000);
    if (!v) return bad("a count of 0 or more");
    s.picks = *v;
  } else if (name == "--pick-at") {
    const auto p = ParsePoint(value);
    if (!p) return bad("X,Y relative to the origin");
    // Only the place is recorded; the count set by --picks is not touched here.
    s.pickPlaces.push_back(*p);
  } else if (name == "--bucket" || name == "--out-of-coins" || name == "--red-mark") {
    const auto on = ParseSwitch(value);
    if (!on) return bad("on or off");
    (name == "--bucket" ? s.bucket : name == "--out-of-coins" ? s.outOfCoins : s.redMark) = *on;
  } else if (name == "--rank-place") {
    if (value == "right") {
      s.rankPlace = RankPlace::kRight;
    } else if (value == "left") {
      s.rankPlace = RankPlace::kLeft;
    } else {
      return bad("right or left");
    }
  } else if (name == "--play-again") {
    if (value == "near") {
      s.playAgain = PlayAgainLayout::kNear;
    } else if (value == "far") {
      s.playAgain = PlayAgainLayout::kFar;
    } else if (value == "alone") {
      s.playAgain = PlayAgainLayout::kAlone;
    } else {
      return bad("near, far or alone");
    }
  } else {
    return "unknown option " + std::string(name) + " (see kestrel-practice --help)";
  }
  // Empty text means success to the caller, so every refusal above must return some text.
  return {};
}

}  // namespace

ParsedCommand ParsePracticeCommand(std::span<const std::string_view> args) {
  if (args.empty()) return Fail("no command given (see kestrel-practice --help)");
  for (std::string_view a : args) {
    // Help wins wherever it stands, even in the place of an option's value, and before any other
    // argument is checked. A default PracticeCommand already has the kind kHelp.
    if (a == "--help" || a == "-h") return {PracticeCommand{}, {}};
  }
  PracticeCommand command;
  const std::string_view verb = args[0];
  if (verb == "render") {
    command.kind = PracticeCommand::Kind::kRender;
    if (args.size() < 2) return Fail("render needs a screen mode, 1 to 11");
    const auto mode = ParseNumber<std::int32_t>(args[1], kFirstScreenMode, kLastScreenMode);
    if (!mode) return Fail("bad screen mode '" + std::string(args[1]) + "' (1 to 11)");
    // Fills the whole state from the mode, so it must come before the options are applied; done
    // later it would wipe out what they set.
    command.state = DefaultTableState(*mode);
  } else if (verb == "glyphs") {
    command.kind = PracticeCommand::Kind::kGlyphs;
    if (args.size() < 2) return Fail("glyphs needs a glyph set: 2013, 2001, 2004 or 2005");
    const auto set = ParseGlyphSet(args[1]);
    if (!set)
      return Fail("bad glyph set '" + std::string(args[1]) + "' (2013, 2001, 2004 or 2005)");
    command.glyphSet = *set;
  } else if (verb == "export") {
    command.kind = PracticeCommand::Kind::kExport;
    // The count must match exactly because export returns below without reaching the option loop,
    // where extra arguments would otherwise be noticed.
    if (args.size() != 2) return Fail("export takes one folder: export DIR");
    // The empty test comes first because front() needs at least one character. Refusing a leading
    // dash keeps "export --out" from being taken as a folder named --out.
    if (args[1].empty() || args[1].front() == '-') {
      return Fail("bad folder '" + std::string(args[1]) + "'");
    }
    command.out = args[1];
    return {command, {}};
  } else {
    return Fail("unknown command '" + std::string(verb) + "' (see kestrel-practice --help)");
  }
  // Starts after the verb and its operand and moves two at a time. In "render 8 --bet 50 --out
  // a.bmp" the names are at 2 and 4, and a name left without a value is an error.
  for (std::size_t i = 2; i < args.size(); i += 2) {
    const std::string_view name = args[i];
    if (i + 1 >= args.size()) return Fail("option " + std::string(name) + " needs a value");
    // Checked before the option is applied, since ApplyRenderOption would accept render options
    // for any kind of command.
    if (command.kind == PracticeCommand::Kind::kGlyphs && name != "--out") {
      return Fail("glyphs takes only --out FILE.bmp");
    }
    const std::string error = ApplyRenderOption(name, args[i + 1], command);
    if (!error.empty()) return Fail(error);
  }
  // Render and glyphs both arrive here. An explicitly empty --out value is refused just like a
  // missing one.
  if (command.out.empty()) return Fail("--out FILE.bmp is required");
  return {command, {}};
}

std::string PracticeUsage() {
  // A raw string printed as it stands, line breaks included. Modes, defaults and limits are
  // written out by hand, so a change to the parser or to the default state needs a matching change
  // here.
  return R"(kestrel-practice: the Plumkin Slots practice table.

usage:
  kestrel-practice render MODE --out FILE.bmp [options]
  kestrel-practice glyphs SET --out FILE.bmp
  kestrel-practice export DIR
  kestrel-practice --help

render draws one screen of the game in a browser window, as a 24-bit BMP.
MODE is the screen mode:
   1  welcome back, with PLAY
   2  choose one of four plumkins
   3  free coins: CLAIM and CONTINUE
   4  reels spinning
   5  loading
   6  big win
   7  bonus round: pick a pumpkin (5 pick markers unless --picks says)
   8  the slot machine, waiting for SPIN
   9  round over: PLAY AGAIN
  10  treasure found: COLLECT
  11  rank up: GREAT

options (window positions in pixels):
  --width W --height H      window size (default 1280 x 900)
  --origin X,Y              where the screen's reference image is centred
                            (default: the game frame centred in the window)
  --frame 0|1|2             glow animation frame of buttons and lamps (0)
  --coins N --bet N         coin balance (25000) and bet (200)
  --win N                   last win on the WIN plaque (0)
  --bucket on|off           the free-coin bucket (off)
  --out-of-coins on|off     the OUT OF COINS sign (off)
  --red-mark on|off         the FREE SPIN lamp lit (off)
  --picks N                 pick markers shown (0; 3 or more make a pick)
  --pick-at X,Y             a pick marker centre relative to the origin;
                            repeat for more (default places: over the reels)
  --rank N                  the rank on the badge (7)
  --rank-place right|left   where the player card puts the rank badge (right)
  --play-again near|far|alone   SHARE button beside PLAY AGAIN (near)

glyphs draws every glyph of a glyph set (2013 rank, 2001 dark, 2004 bet,
2005 coins) in glyph-table order, for learning the glyph table.

export writes the practice page's pictures into DIR: sprites/*.bmp and
sprites.js, which tells the page where each goes and how to write the
numbers (copy practice/web/ beside them, or run scripts/practice-page).

Bad input prints one line on stderr and exits with status 2.
)";
}

}  // namespace kestrel::practice
