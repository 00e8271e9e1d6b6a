#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace kestrel::practice::art {

// The pictures of the game: reel symbols, the plumkin creatures, and the
// small icons and lamps that Kestrel recognises the screens by.

enum class Symbol { kPlum, kPumpkin, kCherries, kBell, kSeven, kCoin, kClover, kStar, kWild };

// A reel symbol, about 84 pixels across, centred at `centre`.
void ReelSymbol(Bitmap& b, Point centre, Symbol symbol);

// A plumkin: a pumpkin-shaped plum with a leafy stem and a happy face,
// `size` pixels wide, in the body colour given (and a deeper shade of it).
void Plumkin(Bitmap& b, Point centre, std::int32_t size, std::uint32_t body, std::uint32_t deep);

// A closed mystery pumpkin of the pick round, about 80 pixels across.
void MysteryPumpkin(Bitmap& b, Point centre);

// The status lamp left of the message strip, 15 x 15 centred at `centre`:
// its pictogram names the screen (play, pick, choose-one, refill, spinning);
// the play and pick lamps glow in look 1.
void StatusLamp(Bitmap& b, Point centre, std::int32_t screenMode, std::int32_t look);
// The empty lamp socket of screens without a lamp.
void LampSocket(Bitmap& b, Point centre);

// The pick marker: a green tag under a white top row, 13 x 18, opaque.
void PickMarker(Bitmap& b, Point centre);

// The bucket of free coins, filling `rect` (40 x 41) exactly.
void Bucket(Bitmap& b, const Rect& rect);

// The welcome screen's medallion, 23 x 23 centred at `centre`.
void WelcomeMedallion(Bitmap& b, Point centre);
// The treasure screen's chest plate, 19 x 19; its lock shines in look 1.
void TreasurePlate(Bitmap& b, Point centre, std::int32_t look);
// The big-win gem, 13 x 13.
void BigWinGem(Bitmap& b, Point centre);
// The loading spinner, 15 x 15: a rainbow ring on black.
void LoadingSpinner(Bitmap& b, Point centre);

}  // namespace kestrel::practice::art
