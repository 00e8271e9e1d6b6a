#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "practice/glyph_font.h"
#include "practice/table_state.h"

namespace kestrel::practice {

// What `kestrel-practice` was asked to do.
struct PracticeCommand {
  enum class Kind { kHelp, kRender, kGlyphs, kExport };
  Kind kind = Kind::kHelp;
  TableState state;                    // kRender
  GlyphSet glyphSet = GlyphSet::kBet;  // kGlyphs
  std::string out;                     // kRender and kGlyphs: a file; kExport: a folder
};

// The command, or the reason it is not one (a single line, no newline).
struct ParsedCommand {
  std::optional<PracticeCommand> command;
  std::string error;
};

// Parses the arguments after the program name:
//   render MODE --out FILE.bmp [options]   one screen of the game
//   glyphs SET --out FILE.bmp              every glyph of a set, in table order
//   export DIR                             the practice page's sprites
//   --help
ParsedCommand ParsePracticeCommand(std::span<const std::string_view> args);

// The text `--help` prints.
std::string PracticeUsage();

}  // namespace kestrel::practice
