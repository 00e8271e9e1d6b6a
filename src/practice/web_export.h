#pragma once

#include <filesystem>
#include <string>

#include "practice/sprite_sheet.h"

namespace kestrel::practice {

// Writes the sheet for the practice page into `folder`: every sprite as a
// 24-bit BMP under sprites/, and sprites.js, which sets the global
// PLUMKIN_SHEET to the sheet's layers, markers, texts and the glyph fonts
// the texts are written in (plain script, so the page also works from a
// file:// address). Creates the folders it needs. Returns an error text
// (one line), or empty.
std::string ExportSpriteSheet(const SpriteSheet& sheet, const std::filesystem::path& folder);

// The JavaScript of sprites.js for the sheet, with sprites named
// sprites/NAME.bmp.
std::string SheetScript(const SpriteSheet& sheet);

}  // namespace kestrel::practice
