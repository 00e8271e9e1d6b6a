// The practice page: loads the sheet's sprites, runs the game's rules on
// the page's clock and the player's clicks, draws the game on the canvas and
// keeps the page title telling the game's truth (see README.md).
(function () {
  "use strict";

  const TICK_MS = 50;
  const params = new URLSearchParams(window.location.search);
  const logging = params.get("log") === "1";

  function log(text) {
    if (logging) console.log("plumkin: " + text);
  }

  function numberParam(name, fallback) {
    if (!params.has(name)) return fallback;
    const n = Number(params.get(name));
    return Number.isFinite(n) ? Math.trunc(n) : fallback;
  }

  function fail(text) {
    document.title = "Plumkin Slots practice - " + text;
    const note = document.getElementById("note");
    if (note) note.textContent = text;
  }

  function loadImages(paths) {
    return Promise.all(
      paths.map(
        (path) =>
          new Promise((resolve, reject) => {
            const image = new Image();
            image.onload = () => resolve(image);
            image.onerror = () => reject(new Error("cannot load " + path));
            image.src = path;
          }),
      ),
    );
  }

  // A fixed view from the address (?show=MODE&frame=..&coins=..): the game
  // does not run, for comparing the page with the practice table.
  function shownView() {
    const marks = (params.get("marks") || "")
      .split(",")
      .filter((s) => s !== "")
      .map(Number);
    return {
      mode: numberParam("show", 8),
      frame: numberParam("frame", 0),
      coins: numberParam("coins", 25000),
      bet: numberParam("bet", 200),
      win: numberParam("win", 0),
      bucket: params.get("bucket") === "1",
      outOfCoins: params.get("outOfCoins") === "1",
      redMark: params.get("redMark") === "1",
      marks,
      rank: numberParam("rank", 7),
    };
  }

  // Fixed views from the address (?gallery=[{mode: 8, coins: 5, ...}, ...],
  // URL-encoded JSON), one canvas each, one under the other; the fields of
  // each default as for ?show.
  function showGallery(painter, canvas, context) {
    const views = JSON.parse(params.get("gallery"));
    let place = canvas;
    views.forEach((view, i) => {
      let target = context;
      if (i > 0) {
        const next = document.createElement("canvas");
        next.className = "gallery";
        next.width = canvas.width;
        next.height = canvas.height;
        next.style.width = canvas.style.width;
        next.style.height = canvas.style.height;
        place.after(next);
        place = next;
        target = next.getContext("2d");
        target.imageSmoothingEnabled = false;
      }
      painter.paint(target, Object.assign(shownView(), view));
    });
  }

  // The canvas pixel under a mouse event (the canvas is shown at its own
  // size, but a zoomed page would stretch it).
  function framePoint(canvas, event) {
    const r = canvas.getBoundingClientRect();
    return {
      x: Math.floor(((event.clientX - r.left) * canvas.width) / r.width),
      y: Math.floor(((event.clientY - r.top) * canvas.height) / r.height),
    };
  }

  function run(sheet, painter, canvas, context) {
    const game = PlumkinRules.newGame(PlumkinRules.layoutOf(sheet), {
      seed: numberParam("seed", 1),
      startCoins: numberParam("startCoins", 25000),
      spinsPerGame: Math.max(1, numberParam("spinsPerGame", 40)),
    });
    // The page of history the title shows; null while it shows the truth.
    let historyPage = null;
    let drawn = "";
    let screen = game.screen;

    function refresh() {
      const view = game.view();
      const key = JSON.stringify(view);
      if (key !== drawn) {
        painter.paint(context, view);
        drawn = key;
      }
      if (game.screen !== screen) {
        screen = game.screen;
        log("screen " + screen);
      }
      const title = historyPage === null ? game.title() : game.historyTitle(historyPage);
      if (document.title !== title) document.title = title;
    }

    canvas.addEventListener("mousedown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      historyPage = null;
      const p = framePoint(canvas, event);
      const hit = game.click(p.x, p.y);
      log("click " + p.x + "," + p.y + " " + (hit || "miss"));
      refresh();
    });
    // H shows the balance at every start point in the title, a page at a
    // time: each H the next page, after the last the truth again, as after
    // any other key or a click.
    window.addEventListener("keydown", (event) => {
      if (event.key !== "h" && event.key !== "H") {
        historyPage = null;
      } else if (historyPage === null) {
        historyPage = 0;
      } else {
        historyPage = historyPage + 1 < game.historyPages() ? historyPage + 1 : null;
      }
      refresh();
    });

    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      game.advance(now - last);
      last = now;
      refresh();
    }, TICK_MS);
    refresh();
  }

  function start() {
    const sheet = window.PLUMKIN_SHEET;
    if (!sheet) {
      fail("sprites.js is missing (run scripts/practice-page)");
      return;
    }
    const canvas = document.getElementById("game");
    canvas.width = sheet.frame[0];
    canvas.height = sheet.frame[1];
    canvas.style.width = sheet.frame[0] + "px";
    canvas.style.height = sheet.frame[1] + "px";
    const context = canvas.getContext("2d");
    context.imageSmoothingEnabled = false;
    loadImages(sheet.sprites).then(
      (images) => {
        const painter = new PlumkinPainter.SheetPainter(sheet, images);
        if (params.has("gallery")) {
          showGallery(painter, canvas, context);
          document.title = "Plumkin Slots practice - shown";
          return;
        }
        if (params.has("show")) {
          painter.paint(context, shownView());
          document.title = "Plumkin Slots practice - shown";
          return;
        }
        run(sheet, painter, canvas, context);
      },
      (error) => fail(error.message),
    );
  }

  start();
})();
