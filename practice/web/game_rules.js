// The Plumkin Slots practice game without its page: what each screen
// offers, what a click does and what the passing of time does. The page
// (game.js) passes clicks and elapsed time in and draws what view()
// returns; the tests drive it the same way under node.
//
// All randomness comes from one seeded generator and is drawn only when a
// click is handled, so a game repeats exactly given the seed and the same
// clicks on the same screens.
(function (root) {
  "use strict";

  const Screen = Object.freeze({
    WELCOME: 1,
    CHOOSE_ONE: 2,
    REFILL: 3,
    SPINNING: 4,
    LOADING: 5,
    BIG_WIN: 6,
    PICK: 7,
    PLAY: 8,
    PLAY_AGAIN: 9,
    TREASURE: 10,
    RANK: 11,
  });

  // The stakes the game offers, lowest first; minus and plus step through it.
  const BET_TABLE = Object.freeze([200, 300, 400, 500, 800, 1100, 1400, 1700, 2000, 2500, 3000]);

  const GLOW_STEP_MS = 400;
  const GLOW_FRAMES = 3;
  const SPIN_MS = 1000;
  const LOADING_MS = 1200;
  const BIG_WIN_MS = 2000;

  const BUCKET_COINS = 1000;
  const REFILL_COINS = 5000;
  const TREASURE_COINS = 2500;
  const BUCKET_EVERY_SPINS = 20;
  const SPINS_PER_RANK = 15;
  const FREE_SPINS = 3;
  // A pick screen shows this many markers and takes this many picks; a
  // bonus on the play screen keeps at least three markers until its last
  // pick, so the pick stays a pick to anyone reading the screen.
  const PICK_SCREEN_MARKERS = 6;
  const PICK_SCREEN_PICKS = 3;
  const BONUS_MARKERS_MIN = 4;
  const BONUS_MARKERS_MAX = 5;
  const MARKERS_FOR_A_PICK = 3;
  // Entries of the balance history a title shows at once: about 1.5 KB.
  const HISTORY_PAGE_ENTRIES = 100;

  const DEFAULTS = Object.freeze({ seed: 1, startCoins: 25000, spinsPerGame: 40, rank: 7 });

  // mulberry32: a small generator of numbers in [0, 1).
  function mulberry32(seed) {
    let a = seed >>> 0;
    return function () {
      a = (a + 0x6d2b79f5) >>> 0;
      let t = a;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  function inside(rect, x, y) {
    return x >= rect[0] && x <= rect[2] && y >= rect[1] && y <= rect[3];
  }

  // Where the clicks land, from the exported sheet: the buttons, the
  // creatures and the marker places per screen mode.
  function layoutOf(sheet) {
    return {
      buttons: sheet.buttons,
      choices: sheet.choices,
      markerSize: sheet.markers.size,
      markerPlaces: sheet.markers.places,
    };
  }

  class Game {
    constructor(layout, options) {
      const o = Object.assign({}, DEFAULTS, options || {});
      this.layout = layout;
      this.spinsPerGame = o.spinsPerGame;
      this.random = mulberry32(o.seed);

      this.screen = Screen.LOADING;
      this.glowMs = 0;
      this.timerMs = null; // time left on a screen that passes by itself
      this.afterTimer = null;
      this.queue = []; // screens still to show after a spin

      this.coins = o.startCoins;
      this.betIndex = 0;
      this.win = 0;
      this.gameWin = 0;
      this.bucket = true; // free coins at the start
      this.freeSpins = 0;
      this.marks = []; // indices into the marker places, as shown
      this.picksLeft = 0;
      this.rank = o.rank;

      this.spins = 0;
      this.gameSpins = 0;
      this.clicks = 0;
      this.misses = 0;
      this.history = [];
      this.wasReady = false;

      this.after(LOADING_MS, () => this.show(Screen.WELCOME));
    }

    get bet() {
      return BET_TABLE[this.betIndex];
    }

    // What the page draws.
    view() {
      return {
        mode: this.screen,
        frame: Math.floor(this.glowMs / GLOW_STEP_MS) % GLOW_FRAMES,
        coins: this.coins,
        bet: this.bet,
        win: this.screen === Screen.PLAY_AGAIN ? this.gameWin : this.win,
        bucket: this.bucket,
        outOfCoins: this.outOfCoins(),
        redMark: this.freeSpins > 0,
        marks: this.marks.slice(),
        rank: this.rank,
      };
    }

    outOfCoins() {
      return (
        this.screen === Screen.PLAY && !this.picking() && this.freeSpins === 0 && this.coins < this.bet
      );
    }

    picking() {
      return this.marks.length >= MARKERS_FOR_A_PICK;
    }

    // The play screen waits for SPIN: a moment a spin could begin.
    ready() {
      return this.screen === Screen.PLAY && !this.picking();
    }

    // The buttons the screen offers now: {name, rect}, in the order a click
    // is tested against them.
    offered() {
      const b = this.layout.buttons;
      const at = (name) => ({ name, rect: b[name] });
      switch (this.screen) {
        case Screen.WELCOME:
          return [at("play")];
        case Screen.CHOOSE_ONE:
          return this.layout.choices.map((rect, i) => ({ name: "choice" + i, rect }));
        case Screen.REFILL:
          return [at("claim"), at("continue")];
        case Screen.PICK:
          return this.markerButtons();
        case Screen.PLAY: {
          if (this.picking()) return this.markerButtons();
          const list = [];
          if (this.bucket) list.push(at("bucket"));
          if (this.outOfCoins()) list.push(at("outOfCoins"));
          list.push(at("minus"), at("plus"), at("spin"));
          return list;
        }
        case Screen.PLAY_AGAIN:
          return [at("playAgain")];
        case Screen.TREASURE:
          return [at("collect")];
        case Screen.RANK:
          return [at("great")];
        default:
          return [];
      }
    }

    markerButtons() {
      const places = this.layout.markerPlaces[String(this.screen)] || [];
      const [w, h] = this.layout.markerSize;
      return this.marks.map((i) => {
        const [x, y] = places[i];
        return { name: "marker" + i, rect: [x, y, x + w - 1, y + h - 1] };
      });
    }

    // A click at (x, y) in game-frame pixels. Returns the name of the
    // button hit, or null for a miss.
    click(x, y) {
      this.clicks += 1;
      const hit = this.offered().find((button) => inside(button.rect, x, y));
      if (!hit) {
        this.misses += 1;
      } else {
        this.press(hit.name);
      }
      this.noteStartPoint();
      return hit ? hit.name : null;
    }

    press(name) {
      if (name.startsWith("marker")) return this.pickMarker(Number(name.slice(6)));
      if (name.startsWith("choice")) return this.choose(Number(name.slice(6)));
      switch (name) {
        case "play":
          return this.show(Screen.PLAY);
        case "bucket":
          this.coins += BUCKET_COINS;
          this.bucket = false;
          return;
        case "outOfCoins":
          return this.show(Screen.REFILL);
        case "claim":
          this.coins += REFILL_COINS;
          return this.show(Screen.PLAY);
        case "continue":
          return this.show(Screen.PLAY);
        case "minus":
          this.betIndex = Math.max(0, this.betIndex - 1);
          return;
        case "plus":
          this.betIndex = Math.min(BET_TABLE.length - 1, this.betIndex + 1);
          return;
        case "spin":
          return this.spin();
        case "collect":
          this.pay(TREASURE_COINS);
          return this.next();
        case "great":
          return this.next();
        case "playAgain":
          this.gameSpins = 0;
          this.gameWin = 0;
          this.win = 0;
          this.show(Screen.LOADING);
          return this.after(LOADING_MS, () => this.show(Screen.WELCOME));
      }
    }

    spin() {
      if (this.freeSpins > 0) {
        this.freeSpins -= 1;
      } else if (this.coins >= this.bet) {
        this.coins -= this.bet;
      } else {
        return; // the out-of-coins sign is up
      }
      this.spins += 1;
      this.gameSpins += 1;
      this.win = 0;
      const outcome = this.drawOutcome();
      this.show(Screen.SPINNING);
      this.after(SPIN_MS, () => this.settle(outcome));
    }

    drawOutcome() {
      const r = this.random();
      const bet = this.bet;
      if (r < 0.5) return { win: 0 };
      if (r < 0.75) return { win: bet * (1 + this.below(3)) };
      if (r < 0.81) return { win: bet * (10 + this.below(11)), screen: Screen.BIG_WIN };
      if (r < 0.86) return { win: 0, screen: "bonus" };
      if (r < 0.9) return { win: 0, screen: Screen.PICK };
      if (r < 0.94) return { win: 0, screen: Screen.CHOOSE_ONE };
      if (r < 0.97) return { win: 0, screen: Screen.TREASURE };
      return { win: 0, freeSpins: FREE_SPINS };
    }

    below(n) {
      return Math.floor(this.random() * n);
    }

    // The reels stop: pay out, then show what the spin won and what is due.
    settle(outcome) {
      this.pay(outcome.win);
      this.freeSpins += outcome.freeSpins || 0;
      if (this.spins % BUCKET_EVERY_SPINS === 0) this.bucket = true;
      this.queue = [];
      if (outcome.screen) this.queue.push(outcome.screen);
      if (this.spins % SPINS_PER_RANK === 0) this.queue.push(Screen.RANK);
      if (this.gameSpins >= this.spinsPerGame) this.queue.push(Screen.PLAY_AGAIN);
      this.next();
    }

    pay(amount) {
      this.coins += amount;
      this.win = amount;
      this.gameWin += amount;
    }

    next() {
      const screen = this.queue.shift();
      if (screen === undefined) return this.show(Screen.PLAY);
      switch (screen) {
        case "bonus":
          this.show(Screen.PLAY);
          this.marks = this.someMarkers(BONUS_MARKERS_MIN + this.below(BONUS_MARKERS_MAX - BONUS_MARKERS_MIN + 1));
          this.picksLeft = this.marks.length - (MARKERS_FOR_A_PICK - 1);
          return;
        case Screen.PICK:
          this.show(Screen.PICK);
          this.marks = this.someMarkers(PICK_SCREEN_MARKERS);
          this.picksLeft = PICK_SCREEN_PICKS;
          return;
        case Screen.BIG_WIN:
          this.show(Screen.BIG_WIN);
          return this.after(BIG_WIN_MS, () => this.next());
        case Screen.RANK:
          this.rank += 1;
          return this.show(Screen.RANK);
        default:
          return this.show(screen);
      }
    }

    // `count` different marker places in a random order.
    someMarkers(count) {
      const all = (this.layout.markerPlaces[String(this.screen)] || []).map((_, i) => i);
      for (let i = 0; i < count && i < all.length; i += 1) {
        const j = i + this.below(all.length - i);
        [all[i], all[j]] = [all[j], all[i]];
      }
      return all.slice(0, count);
    }

    pickMarker(index) {
      this.marks = this.marks.filter((m) => m !== index);
      const prize = this.bet * (1 + this.below(5));
      this.coins += prize;
      this.win += prize;
      this.gameWin += prize;
      this.picksLeft -= 1;
      if (this.picksLeft > 0) return;
      this.marks = [];
      this.next();
    }

    choose(index) {
      // Each creature hides its own prize.
      const prize = this.bet * (2 + this.below(7) + index);
      this.pay(prize);
      this.next();
    }

    show(screen) {
      this.screen = screen;
      this.timerMs = null;
      this.afterTimer = null;
      if (screen !== Screen.PLAY && screen !== Screen.PICK) this.marks = [];
    }

    after(ms, then) {
      this.timerMs = ms;
      this.afterTimer = then;
    }

    // Time passes: the glow moves on, and a screen that passes by itself
    // gives way when its time is up.
    advance(ms) {
      this.glowMs = (this.glowMs + ms) % (GLOW_STEP_MS * GLOW_FRAMES);
      let left = ms;
      while (this.timerMs !== null && left >= this.timerMs) {
        left -= this.timerMs;
        const then = this.afterTimer;
        this.timerMs = null;
        this.afterTimer = null;
        then();
        this.noteStartPoint();
      }
      if (this.timerMs !== null) this.timerMs -= left;
    }

    // Records the balance each time the play screen becomes ready for SPIN,
    // and again when the balance or the red mark changes while it waits.
    noteStartPoint() {
      const ready = this.ready();
      if (ready) {
        const entry = { spin: this.spins, coins: this.coins, redMark: this.freeSpins > 0 };
        const last = this.history[this.history.length - 1];
        if (!this.wasReady || last.coins !== entry.coins || last.redMark !== entry.redMark) {
          this.history.push(entry);
        }
      }
      this.wasReady = ready;
    }

    title() {
      return (
        "Plumkin Slots practice - spins " + this.spins + " coins " + this.coins + " bet " + this.bet +
        " screen " + this.screen + " clicks " + this.clicks + " misses " + this.misses
      );
    }

    // How many pages of history the title shows them in.
    historyPages() {
      return Math.max(1, Math.ceil(this.history.length / HISTORY_PAGE_ENTRIES));
    }

    // One page of the history as the page shows it on request: which entries
    // of how many, then spin:coins for each start point, with "r" after the
    // coins when the red mark was lit. Pages keep the title short enough for
    // every browser to pass on whole.
    historyTitle(page = 0) {
      const from = Math.min(page * HISTORY_PAGE_ENTRIES, this.history.length);
      const to = Math.min(from + HISTORY_PAGE_ENTRIES, this.history.length);
      const entries = this.history
        .slice(from, to)
        .map((e) => e.spin + ":" + e.coins + (e.redMark ? "r" : ""));
      return (
        "Plumkin Slots practice history " + from + "-" + to + " of " + this.history.length + ": " +
        entries.join(",")
      );
    }
  }

  const api = {
    Screen,
    BET_TABLE,
    GLOW_STEP_MS,
    SPIN_MS,
    LOADING_MS,
    BIG_WIN_MS,
    BUCKET_COINS,
    REFILL_COINS,
    TREASURE_COINS,
    BUCKET_EVERY_SPINS,
    SPINS_PER_RANK,
    FREE_SPINS,
    mulberry32,
    layoutOf,
    newGame: (layout, options) => new Game(layout, options),
  };
  if (typeof module !== "undefined" && module.exports) module.exports = api;
  else root.PlumkinRules = api;
})(this);
