// kestrel-practice: draws the practice table's screens and glyph sets into
// BMP files, and exports the practice page's sprites (see PracticeUsage()).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "practice/command_line.h"
#include "practice/glyph_font.h"
#include "practice/render.h"
#include "practice/sprite_sheet.h"
#include "practice/web_export.h"
#include "recog/cx_image.h"

namespace {

// Sets a command line that could not be understood apart from EXIT_FAILURE, which means that the
// work itself failed.
constexpr int kBadInput = 2;

// Makes the sheet, then writes it to the folder, stopping at the first step that fails. The first
// step reports failure by an absent sheet, the second by a non-empty message.
int Export(const std::string& folder) {
  const kestrel::practice::SheetResult made = kestrel::practice::MakeSpriteSheet();
  if (!made.sheet) {
    std::fprintf(stderr, "kestrel-practice: %s\n", made.error.c_str());
    return EXIT_FAILURE;
  }
  const std::string error = kestrel::practice::ExportSpriteSheet(*made.sheet, folder);
  if (!error.empty()) {
    std::fprintf(stderr, "kestrel-practice: %s\n", error.c_str());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrel::practice;
  // Leaves out the program's name. The views point into argv, which lasts as long as main, so
  // nothing needs copying.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedCommand parsed = ParsePracticeCommand(args);
  if (!parsed.command) {
    std::fprintf(stderr, "kestrel-practice: %s\n", parsed.error.c_str());
    return kBadInput;
  }
  // A reference into `parsed`, which must therefore stay alive until the command is done.
  const PracticeCommand& command = *parsed.command;
  if (command.kind == PracticeCommand::Kind::kHelp) {
    // Help that was asked for is output and goes to stdout; errors go to stderr.
    std::fputs(PracticeUsage().c_str(), stdout);
    return EXIT_SUCCESS;
  }
  if (command.kind == PracticeCommand::Kind::kExport) return Export(command.out);
  // Help and export have returned by now, so whatever is not a render is drawn as a glyph
  // specimen. A new kind needs its own branch before this line.
  const kestrel::Bitmap picture = command.kind == PracticeCommand::Kind::kRender
                                      ? RenderScreen(command.state)
                                      : GlyphSpecimen(command.glyphSet);
  if (!kestrel::SaveBitmapFile(picture, command.out)) {
    std::fprintf(stderr, "kestrel-practice: cannot write %s\n", command.out.c_str());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
