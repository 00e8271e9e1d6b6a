// Draws a view of the game from the exported sheet (sprites.js), pixel for
// pixel as kestrel-practice renders the same state:
//   1. the layers shown in the view's mode and glow frame, in the sheet's
//      order, where their extra (bucket, outOfCoins, redMark, bonusMessage)
//      is on or they have none;
//   2. the pick marker at each marker place shown;
//   3. each text of the mode and frame: its under-picture, with the text
//      written over it exactly as the practice table's glyph writer does.
// A view is {mode, frame, coins, bet, win, bucket, outOfCoins, redMark,
// marks (marker place indices), rank}.
(function (root) {
  "use strict";

  // The practice table's rank screen counts points this way.
  const POINTS_PER_RANK = 1750;
  const POINTS_BASE = 450;
  const GOAL_PER_RANK = 2000;

  function shownIn(on, mode, frame) {
    const frames = on[String(mode)];
    return frames !== undefined && frames.indexOf(frame) >= 0;
  }

  // The bonus message shows while the play screen holds a pick.
  const MARKERS_FOR_A_PICK = 3;
  function extraOn(view, when) {
    switch (when) {
      case "":
        return true;
      case "bonusMessage":
        return view.marks.length >= MARKERS_FOR_A_PICK;
      default:
        return Boolean(view[when]);
    }
  }

  // The digits the game prints for a field of the view.
  function fieldText(view, field) {
    const rank = Math.max(0, view.rank);
    switch (field) {
      case "coins":
        return String(Math.max(0, view.coins));
      case "bet":
        return String(Math.max(0, view.bet));
      case "win":
        return String(Math.max(0, view.win));
      case "badgeRank":
        return String(view.rank);
      case "rank":
        return String(rank);
      case "nextRank":
        return String(rank + 1);
      case "points":
        return String(rank * POINTS_PER_RANK + POINTS_BASE);
      case "goal":
        return String((rank + 1) * GOAL_PER_RANK);
    }
    return "";
  }

  function textWidth(font, text) {
    let width = 0;
    let first = true;
    for (const ch of text) {
      if (ch === " ") {
        width += font.wordSpacing;
        continue;
      }
      const variants = font.glyphs[ch];
      if (!variants) continue;
      const box = variants[0].box;
      width += (first ? 0 : font.glyphSpacing + 1) + (box[2] - box[0] + 1);
      first = false;
    }
    return width;
  }

  // Writes `text` into `pixels` (RGBA, the text's under-rectangle) as the
  // glyph writer does: centred in the box, a blank column kept inside each
  // end, each glyph in the variant its starting column picks, its ink
  // blended over what is there.
  function writeText(font, text, area, pixels) {
    const [ux, uy, uw, uh] = area.under;
    const [left, top, right] = area.box;
    const first = left + 1;
    const last = right - 1;
    const boxWidth = right - left + 1;
    let pen = Math.max(first, left + Math.trunc((boxWidth - textWidth(font, text)) / 2));
    const full = font.full;
    for (const ch of text) {
      if (ch === " ") {
        pen += font.wordSpacing;
        continue;
      }
      const variants = font.glyphs[ch];
      if (!variants) continue;
      const count = variants.length;
      const v = variants[((pen % count) + count) % count];
      const textBoxWidth = v.box[2] - v.box[0] + 1;
      if (pen + textBoxWidth - 1 > last) break;
      const cellX = pen - v.box[0];
      const cellY = top + area.top + v.drop;
      for (let y = 0; y < v.h; y += 1) {
        for (let x = 0; x < v.w; x += 1) {
          const cover = v.cover[y * v.w + x];
          if (cover === 0) continue;
          const px = cellX + x - 1 - ux;
          const py = cellY + y - 1 - uy;
          if (px < 0 || py < 0 || px >= uw || py >= uh) continue;
          const at = (py * uw + px) * 4;
          for (let c = 0; c < 3; c += 1) {
            pixels[at + c] = Math.floor(
              (pixels[at + c] * (full - cover) + font.ink[c] * cover + full / 2) / full,
            );
          }
        }
      }
      pen += textBoxWidth + font.glyphSpacing + 1;
    }
  }

  // The under-picture as RGBA.
  function decodeUnder(area) {
    const [, , w, h] = area.under;
    const bytes = atob(area.pixels);
    const rgba = new Uint8ClampedArray(w * h * 4);
    for (let i = 0, j = 0; i < w * h; i += 1, j += 3) {
      rgba[i * 4] = bytes.charCodeAt(j);
      rgba[i * 4 + 1] = bytes.charCodeAt(j + 1);
      rgba[i * 4 + 2] = bytes.charCodeAt(j + 2);
      rgba[i * 4 + 3] = 255;
    }
    return rgba;
  }

  class SheetPainter {
    // `images[i]` is the loaded picture of sheet.sprites[i].
    constructor(sheet, images) {
      this.sheet = sheet;
      this.images = images;
      this.unders = sheet.texts.map(decodeUnder);
    }

    paint(context, view) {
      const sheet = this.sheet;
      for (const layer of sheet.layers) {
        if (!shownIn(layer.on, view.mode, view.frame) || !extraOn(view, layer.when)) continue;
        context.drawImage(this.images[layer.sprite], layer.x, layer.y);
      }
      const places = sheet.markers.places[String(view.mode)];
      if (places) {
        for (const i of view.marks) {
          if (places[i]) context.drawImage(this.images[sheet.markers.sprite], places[i][0], places[i][1]);
        }
      }
      sheet.texts.forEach((area, i) => {
        if (!shownIn(area.on, view.mode, view.frame)) return;
        const [ux, uy, uw, uh] = area.under;
        const picture = context.createImageData(uw, uh);
        picture.data.set(this.unders[i]);
        writeText(sheet.fonts[area.set], area.prefix + fieldText(view, area.field), area, picture.data);
        context.putImageData(picture, ux, uy);
      });
    }
  }

  const api = { SheetPainter, fieldText, writeText, textWidth };
  if (typeof module !== "undefined" && module.exports) module.exports = api;
  else root.PlumkinPainter = api;
})(this);
