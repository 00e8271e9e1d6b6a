// The practice page's game rules (practice/web/game_rules.js), driven under
// node as the page drives them: clicks in game-frame pixels and elapsed
// time. The click areas come from the exported sheet, named by the
// environment variable PLUMKIN_SHEET_JS (the build's practice-web/sprites.js).
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");

const Rules = require(path.join(__dirname, "../../practice/web/game_rules.js"));
const sheet = require(process.env.PLUMKIN_SHEET_JS);
const layout = Rules.layoutOf(sheet);
const S = Rules.Screen;

// Loading passes, PLAY is pressed: the play screen, ready for SPIN.
function started(options) {
  const game = Rules.newGame(layout, options);
  game.advance(Rules.LOADING_MS);
  assert.equal(game.screen, S.WELCOME);
  press(game, "play");
  return game;
}

function centre(rect) {
  return [Math.floor((rect[0] + rect[2]) / 2), Math.floor((rect[1] + rect[3]) / 2)];
}

// Clicks the middle of an offered button; fails when it is not offered.
function press(game, name) {
  const button = game.offered().find((b) => b.name === name);
  assert.ok(button, name + " is not offered on screen " + game.screen);
  const [x, y] = centre(button.rect);
  assert.equal(game.click(x, y), name);
}

// A pixel of the frame that no button of the current screen covers.
function nowhere(game) {
  for (let y = 0; y < sheet.frame[1]; y += 7) {
    for (let x = 0; x < sheet.frame[0]; x += 7) {
      if (!game.offered().some((b) => x >= b.rect[0] && x <= b.rect[2] && y >= b.rect[1] && y <= b.rect[3])) {
        return [x, y];
      }
    }
  }
  throw new Error("every pixel is a button");
}

// Plays whatever comes until the play screen is ready for SPIN again,
// taking the first button each screen offers; stops at the round-over
// screen when asked to.
function untilReady(game, stopAtPlayAgain) {
  for (let step = 0; step < 100; step += 1) {
    if (game.ready()) return;
    if (stopAtPlayAgain && game.screen === S.PLAY_AGAIN) return;
    if (game.timerMs !== null) {
      game.advance(game.timerMs);
      continue;
    }
    press(game, game.offered()[0].name);
  }
  throw new Error("the game never came back to SPIN");
}

function spin(game) {
  press(game, "spin");
  game.advance(Rules.SPIN_MS);
}

test("the title tells spins, coins, bet, screen, clicks and misses", () => {
  const game = Rules.newGame(layout, { seed: 3, startCoins: 777 });
  assert.equal(
    game.title(),
    "Plumkin Slots practice - spins 0 coins 777 bet 200 screen 5 clicks 0 misses 0",
  );
  game.advance(Rules.LOADING_MS);
  game.click(...nowhere(game));
  press(game, "play");
  assert.equal(
    game.title(),
    "Plumkin Slots practice - spins 0 coins 777 bet 200 screen 8 clicks 2 misses 1",
  );
});

test("a spin takes the bet, shows the reels for a while with nothing offered, then pays", () => {
  const game = started({ seed: 11 });
  for (let i = 0; i < 40; i += 1) {
    const before = game.coins;
    press(game, "spin");
    assert.equal(game.screen, S.SPINNING);
    assert.equal(game.coins, before - game.bet);
    assert.deepEqual(game.offered(), []);
    assert.equal(game.spins, i + 1);
    game.advance(Rules.SPIN_MS - 1);
    assert.equal(game.screen, S.SPINNING);
    game.advance(1);
    assert.notEqual(game.screen, S.SPINNING);
    // Whatever the spin won is on the WIN plaque and in the balance.
    assert.equal(game.coins, before - game.bet + game.view().win);
    untilReady(game);
  }
  assert.ok(game.history.some((e, i) => i > 0 && e.coins > game.history[i - 1].coins), "some spin won");
});

test("plus and minus step through the bet table and stop at its ends", () => {
  const game = started({ seed: 1 });
  const seen = [game.bet];
  for (let i = 0; i < Rules.BET_TABLE.length + 1; i += 1) {
    press(game, "plus");
    seen.push(game.bet);
  }
  assert.deepEqual(seen, [...Rules.BET_TABLE, 3000, 3000]);
  for (let i = 0; i < Rules.BET_TABLE.length + 1; i += 1) press(game, "minus");
  assert.equal(game.bet, 200);
  assert.match(game.title(), / bet 200 /);
  // A spin at a higher stake takes that stake.
  press(game, "plus");
  press(game, "plus");
  const before = game.coins;
  press(game, "spin");
  assert.equal(game.coins, before - 400);
});

test("clicks that hit no offered button are misses", () => {
  const game = started({ seed: 2 });
  const cases = [
    { name: "beside the buttons", at: () => nowhere(game), miss: true },
    { name: "SPIN", at: () => centre(layout.buttons.spin), miss: false },
    { name: "SPIN again while the reels turn", at: () => centre(layout.buttons.spin), miss: true },
    { name: "a button of another screen", at: () => centre(layout.buttons.claim), miss: true },
  ];
  for (const c of cases) {
    const clicks = game.clicks;
    const misses = game.misses;
    const hit = game.click(...c.at());
    assert.equal(game.clicks, clicks + 1, c.name);
    assert.equal(game.misses, misses + (c.miss ? 1 : 0), c.name);
    assert.equal(hit === null, c.miss, c.name);
  }
});

test("the balance is recorded at every start point, with the red mark", () => {
  const game = started({ seed: 5, startCoins: 25000 });
  assert.deepEqual(game.history, [{ spin: 0, coins: 25000, redMark: false }]);
  press(game, "bucket"); // the balance moves while SPIN waits
  assert.deepEqual(game.history[1], { spin: 0, coins: 25000 + Rules.BUCKET_COINS, redMark: false });
  press(game, "plus"); // a bet change is no start point
  press(game, "minus");
  assert.equal(game.history.length, 2);
  for (let i = 1; i <= 25; i += 1) {
    spin(game);
    untilReady(game);
    const last = game.history[game.history.length - 1];
    assert.equal(last.spin, i);
    assert.equal(last.coins, game.coins);
    assert.equal(last.redMark, game.freeSpins > 0);
  }
  const expected = game.history.map((e) => e.spin + ":" + e.coins + (e.redMark ? "r" : "")).join(",");
  const n = game.history.length;
  assert.equal(game.historyPages(), 1);
  assert.equal(game.historyTitle(), "Plumkin Slots practice history 0-" + n + " of " + n + ": " + expected);
  assert.match(game.historyTitle(), /^Plumkin Slots practice history 0-\d+ of \d+: 0:25000,0:26000,1:\d+/);
});

test("a long history is shown a page at a time, every entry on exactly one page", () => {
  const game = started({ seed: 3, spinsPerGame: 1000 });
  for (let i = 0; i < 230 && game.history.length <= 201; i += 1) {
    spin(game);
    untilReady(game);
  }
  const n = game.history.length;
  assert.ok(n > 200, "enough start points for three pages");
  assert.equal(game.historyPages(), Math.ceil(n / 100));
  const shown = [];
  for (let page = 0; page < game.historyPages(); page += 1) {
    const m = /^Plumkin Slots practice history (\d+)-(\d+) of (\d+): (.*)$/.exec(game.historyTitle(page));
    assert.ok(m, game.historyTitle(page));
    assert.equal(Number(m[1]), page * 100);
    assert.equal(Number(m[2]), Math.min(page * 100 + 100, n));
    assert.equal(Number(m[3]), n);
    assert.ok(game.historyTitle(page).length < 2000, "short enough for any browser's title");
    shown.push(...m[4].split(","));
  }
  assert.deepEqual(shown, game.history.map((e) => e.spin + ":" + e.coins + (e.redMark ? "r" : "")));
});

test("free spins light the red mark and take no bet", () => {
  // Find a seed whose spins soon bring free spins.
  for (let seed = 1; seed < 200; seed += 1) {
    const game = started({ seed });
    for (let i = 0; i < 30 && game.freeSpins === 0; i += 1) {
      spin(game);
      untilReady(game);
    }
    if (game.freeSpins === 0) continue;
    assert.equal(game.view().redMark, true);
    assert.equal(game.history[game.history.length - 1].redMark, true);
    assert.match(game.historyTitle(), /r(,|$)/);
    const before = game.coins;
    const left = game.freeSpins;
    press(game, "spin");
    assert.equal(game.coins, before);
    assert.equal(game.freeSpins, left - 1);
    return;
  }
  assert.fail("no seed brought free spins");
});

test("out of coins: the sign, the refill screen, CONTINUE and CLAIM", () => {
  const game = started({ seed: 4, startCoins: 150 });
  press(game, "bucket");
  assert.equal(game.coins, 1150);
  for (let i = 0; i < Rules.BET_TABLE.length; i += 1) press(game, "plus");
  assert.equal(game.view().outOfCoins, true);
  const names = game.offered().map((b) => b.name);
  assert.deepEqual(names, ["outOfCoins", "minus", "plus", "spin"]);
  press(game, "spin"); // no coins for it: nothing happens, but SPIN was there
  assert.equal(game.spins, 0);
  assert.equal(game.screen, S.PLAY);
  press(game, "outOfCoins");
  assert.equal(game.screen, S.REFILL);
  assert.equal(game.view().outOfCoins, false);
  press(game, "continue");
  assert.equal(game.screen, S.PLAY);
  assert.equal(game.view().outOfCoins, true);
  press(game, "outOfCoins");
  press(game, "claim");
  assert.equal(game.screen, S.PLAY);
  assert.equal(game.coins, 1150 + Rules.REFILL_COINS);
  assert.equal(game.view().outOfCoins, false);
  assert.equal(game.history[game.history.length - 1].coins, 1150 + Rules.REFILL_COINS);
});

test("a bonus on the play screen offers only its markers until enough are picked", () => {
  for (let seed = 1; seed < 200; seed += 1) {
    const game = started({ seed });
    for (let i = 0; i < 40; i += 1) {
      spin(game);
      if (game.screen === S.PLAY && game.marks.length >= 3) break;
      untilReady(game);
    }
    if (!(game.screen === S.PLAY && game.marks.length >= 3)) continue;
    assert.equal(game.ready(), false);
    assert.ok(game.offered().every((b) => b.name.startsWith("marker")));
    const misses = game.misses;
    game.click(...centre(layout.buttons.spin));
    assert.equal(game.misses, misses + 1);
    while (game.marks.length >= 3) {
      const before = game.coins;
      const marker = game.offered()[game.offered().length - 1];
      press(game, marker.name);
      assert.ok(game.coins > before);
      assert.ok(!game.marks.includes(Number(marker.name.slice(6))));
    }
    assert.equal(game.marks.length, 0);
    return;
  }
  assert.fail("no seed brought a bonus on the play screen");
});

test("screens after a spin: pick, choose-one, treasure, big win, rank", () => {
  const game = started({ seed: 9, spinsPerGame: 1000 });
  const seen = new Set();
  for (let i = 0; i < 200; i += 1) {
    spin(game);
    for (let step = 0; step < 50 && !game.ready(); step += 1) {
      seen.add(game.screen);
      if (game.screen === S.PICK) assert.ok(game.marks.length >= 3);
      if (game.screen === S.RANK) assert.equal(game.rank, 7 + Math.floor(game.spins / Rules.SPINS_PER_RANK));
      if (game.screen === S.BIG_WIN) {
        assert.deepEqual(game.offered(), []);
        assert.ok(game.view().win >= 10 * game.bet);
      }
      const before = game.coins;
      if (game.screen === S.TREASURE) {
        press(game, "collect");
        assert.equal(game.coins, before + Rules.TREASURE_COINS);
        continue;
      }
      if (game.timerMs !== null) game.advance(game.timerMs);
      else press(game, game.offered()[0].name);
    }
    assert.ok(game.ready());
  }
  for (const screen of [S.PICK, S.CHOOSE_ONE, S.TREASURE, S.BIG_WIN, S.RANK]) {
    assert.ok(seen.has(screen), "screen " + screen + " came up");
  }
});

test("after a game of N spins: the round-over screen, and PLAY AGAIN starts another", () => {
  const game = started({ seed: 6, spinsPerGame: 3 });
  for (let i = 0; i < 3; i += 1) {
    spin(game);
    untilReady(game, true);
  }
  assert.equal(game.screen, S.PLAY_AGAIN);
  assert.deepEqual(game.offered().map((b) => b.name), ["playAgain"]);
  const coins = game.coins;
  press(game, "playAgain");
  assert.equal(game.screen, S.LOADING);
  game.advance(Rules.LOADING_MS);
  assert.equal(game.screen, S.WELCOME);
  press(game, "play");
  assert.equal(game.coins, coins);
  assert.equal(game.spins, 3);
  spin(game);
  untilReady(game, true);
  assert.equal(game.screen, S.PLAY, "a new game of 3 spins has begun");
});

test("the glow frames cycle while time passes", () => {
  const game = Rules.newGame(layout, { seed: 1 });
  const frames = [];
  for (let i = 0; i < 7; i += 1) {
    frames.push(game.view().frame);
    game.advance(Rules.GLOW_STEP_MS);
  }
  assert.deepEqual(frames, [0, 1, 2, 0, 1, 2, 0]);
});

test("the same seed and clicks play the same game; another seed another", () => {
  function session(seed) {
    const game = started({ seed, spinsPerGame: 25 });
    for (let i = 0; i < 60; i += 1) {
      if (game.screen === S.PLAY_AGAIN) press(game, "playAgain");
      if (game.screen === S.LOADING) game.advance(Rules.LOADING_MS);
      if (game.screen === S.WELCOME) press(game, "play");
      if (i % 7 === 3) press(game, "plus");
      if (game.view().outOfCoins) press(game, "outOfCoins");
      if (game.screen === S.REFILL) press(game, "claim");
      spin(game);
      untilReady(game, true);
    }
    return { title: game.title(), history: game.historyTitle(), rank: game.rank };
  }
  assert.deepEqual(session(21), session(21));
  assert.notEqual(session(21).history, session(22).history);
});
