// What kestrel-practice export writes for the practice page.

#include "practice/web_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "practice/canvas.h"
#include "recog/bmp_reader.h"

namespace kestrel::practice {
namespace {

namespace fs = std::filesystem;

// Two sprites, a layer of each kind, a marker place and one text.
SpriteSheet Fixture() {
  // Layers and the marker name sprites by their index in this list, so the order of the two pushes
  // matters: 0 is the screen, 1 the marker.
  SpriteSheet sheet;
  sheet.sprites.push_back({"screen-8", canvas::Filled(3, 2, canvas::Rgb(9, 8, 7))});
  sheet.sprites.push_back({"pick-marker", canvas::Filled(2, 2, canvas::Rgb(1, 1, 1))});
  sheet.layers.push_back({0, {0, 0}, Extra::kNone, {{8, {0, 1, 2}}}});
  sheet.layers.push_back({1, {5, 6}, Extra::kBucket, {{7, {1}}, {8, {0, 2}}}});
  // The marker size in the script is that of this sprite's picture, hence the expected
  // "size":[2,2].
  sheet.markerSprite = 1;
  sheet.markerPlaces[8] = {{10, 20}, {30, 40}};
  SheetText text;
  text.area = {TextField::kBet, "", {1, 2, 30, 20}, 5, GlyphSet::kBet, true};
  // The corners are inclusive: columns 0 to 1 and row 1 to 1. The script gives place and size
  // instead, so the test expects [0,1,2,1].
  text.under = {0, 1, 1, 1};  // 2 x 1 pixels
  text.underPicture = Bitmap::Make(2, 1, 24);
  text.underPicture.SetColour(0, 0, canvas::Rgb(1, 2, 3));
  text.underPicture.SetColour(1, 0, canvas::Rgb(4, 5, 6));
  text.shownIn = {{8, {0, 1, 2}}};
  sheet.texts.push_back(text);
  return sheet;
}

TEST(SheetScript, SetsTheGlobalWithLayersMarkersTextsAndFonts) {
  // The script is searched for fragments and not compared whole, so the order of the parts and the
  // text between them stay unchecked.
  const std::string js = SheetScript(Fixture());
  const std::string parts[] = {
      "var PLUMKIN_SHEET = {",
      "\"frame\":[760,616]",
      "\"sprites\":[\n\"sprites/screen-8.bmp\",\n\"sprites/pick-marker.bmp\"]",
      "{\"sprite\":0,\"x\":0,\"y\":0,\"when\":\"\",\"on\":{\"8\":[0,1,2]}}",
      "{\"sprite\":1,\"x\":5,\"y\":6,\"when\":\"bucket\",\"on\":{\"7\":[1],\"8\":[0,2]}}",
      "\"markers\":{\"sprite\":1,\"size\":[2,2],\"places\":{\"8\":[[10,20],[30,40]]}}",
      "\"spin\":[",
      "{\"field\":\"bet\",\"prefix\":\"\",\"box\":[1,2,30,20],\"top\":5,\"set\":\"2004\","
      "\"fillPaper\":true,\"under\":[0,1,2,1],\"pixels\":\"AQIDBAUG\"",
      "\"2004\":{\"ink\":[254,254,254],\"full\":4096,\"glyphSpacing\":2,\"wordSpacing\":4,"
      "\"glyphs\":{\"2\":[{",
      "module.exports = PLUMKIN_SHEET;",
  };
  for (const std::string& part : parts) EXPECT_NE(js.find(part), std::string::npos) << part;
  // Only the fonts the texts use.
  EXPECT_EQ(js.find("\"2005\":{\"ink\""), std::string::npos);
}

TEST(ExportSpriteSheet, WritesTheSpritesAndTheScript) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path folder =
      fs::temp_directory_path() / ("kestrel-export-" + std::to_string(::getpid()));
  // A failed ASSERT below returns before the final clean-up, so a folder may be left from an
  // earlier process with the same id.
  fs::remove_all(folder);
  const SpriteSheet sheet = Fixture();
  // An empty string means success; otherwise the returned text is the error.
  ASSERT_EQ(ExportSpriteSheet(sheet, folder), "");
  const BmpResult screen = ReadBmpFile(folder / "sprites" / "screen-8.bmp");
  ASSERT_TRUE(screen.Ok()) << screen.error;
  EXPECT_EQ(screen.bitmap.pixels, sheet.sprites[0].picture.pixels);
  EXPECT_TRUE(ReadBmpFile(folder / "sprites" / "pick-marker.bmp").Ok());
  std::ifstream in(folder / "sprites.js");
  std::stringstream js;
  js << in.rdbuf();
  // The script file must hold exactly what SheetScript returns, with nothing added around it.
  EXPECT_EQ(js.str(), SheetScript(sheet));
  fs::remove_all(folder);
}

TEST(ExportSpriteSheet, SaysWhyWhenTheFolderCannotBeMade) {
  const fs::path blocker =
      fs::temp_directory_path() / ("kestrel-export-file-" + std::to_string(::getpid()));
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // export tries to use its path as a folder.
  std::ofstream(blocker) << "a file where the folder should be";
  const std::string error = ExportSpriteSheet(Fixture(), blocker);
  fs::remove(blocker);
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // The error has to stay on one line.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace kestrel::practice
