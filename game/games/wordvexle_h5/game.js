// Tulo Word Vexle, practice edition: the whole game on one canvas, drawn
// pixel by pixel at whole-pixel positions so that every picture the
// assistant looks for comes out the same on every run.
"use strict";

// ---------------------------------------------------------------------------
// Geometry. Every screen is laid out from its origin, in page pixels (CSS
// pixels at device scale factor 1, from the page's top-left corner). The
// assistant measures all it reads from these points, so they live here and
// nowhere else.
const GEOMETRY = {
  // The launcher's default page; everything the assistant needs on the
  // board, the results (but the bonus button) and the site page also fits
  // an 848x600 page.
  page: { width: 1000, height: 720 },
  board: { x: 740, y: 385 },    // leaves 157 centred here
  results: { x: 600, y: 180 },  // wooden corner 202 centred here
  popup: { x: 640, y: 120 },    // close cross 218/219 centred here
  start: { x: 700, y: 150 },    // wooden corner 212 centred here
  // Home icon 988 centre, fixed on the page like the site's other parts: at
  // the launcher's width it lies at the right edge, where the assistant
  // looks for it; on the 848-wide page the assistant makes it is off the page.
  site: { x: 970, y: 100 },
};
// How far from the page's right edge the assistant looks for the home icon.
const HOME_STRIP = 60;

// Board parts relative to the board origin (ox, oy).
const TILE_PITCH = 106;
function tileCentreX(o, i) { return o.x - 569 + TILE_PITCH * i - 28; }  // middle of the reading rectangle
const BOARD = {
  tileTop: -102, tileHeight: 58, tileWidth: 60,
  letterBaseline: -58,
  leaves217: { dx: -673, dy: -17 },
  patch170: { dx: 248, dy: 202 },
  enter: { dx: -380, dy: 7, w: 120, h: 38 },     // word finished (17) / next round (19)
  clear: { dx: -193, dy: 3, w: 86, h: 14 },      // 18
  newGame: { dx: -28, dy: -325, w: 64, h: 44 },  // 15
  shuffle: { dx: -180, dy: 55, w: 120, h: 32 },
  goldArea: { dx: -698, dy: -377, w: 658 },      // marker slots, left of the new-game button
  entryTop: -195,
  statusY: -222,
  wordsY: 60,
};
const RESULTS = {
  numbers: { dx: -190, dy: -174, w: 90, h: 54 },  // black box around score and tokens
  scoreX: -180, scoreBaseline: -154,
  tokensX: -177, tokensBaseline: -129,
  panel: { dx: -320, dy: -9, w: 330, h: 400 },     // the corner at (dx + w - 1, dy) is 202
  playAgain: { dx: -270, dy: 320, w: 160, h: 40 },
  bar215: { dx: -250, dy: 325 },
  bonus: { dx: -15, dy: 485, w: 160, h: 44 },
};
const POPUP = {
  dialog: { dx: -340, dy: -20, w: 360, h: 230 },
  button: { dx: -220, dy: 142, w: 155, h: 36 },
};
const START = {
  panel: { dx: -410, dy: -9, w: 420, h: 280 },  // the corner at (dx + w - 1, dy) is 212
  play: { dx: -330, dy: 177, w: 130, h: 36 },
};
const SITE = {
  header: { y: 80, h: 40 },
  upper: { dx: -600, dy: 100, w: 200, h: 36 },   // CONTINUE GAME / BACK TO GAME (position 9)
  lower: { dx: -520, dy: 320, w: 190, h: 36 },   // CONTINUE (position 8)
};

// Colours.
const INK = [71, 46, 14];
const WHITE = [255, 255, 255];
const C = {
  felt: [29, 58, 41], tray: [138, 90, 43], trayEdge: [96, 60, 26],
  goldPanel: [48, 34, 22], slot: [34, 24, 14], marker: [240, 128, 24],
  cream: [243, 230, 196], entrySlot: [70, 48, 28],
  wood: [150, 96, 44], woodDark: [104, 64, 28], woodHot: [186, 126, 66],
  woodDisabled: [112, 100, 88], woodDisabledText: [150, 140, 128],
  lightWood: [226, 196, 140], lightWoodHot: [246, 222, 170],
  clear: [127, 154, 132], clearHot: [160, 188, 164],
  shuffle: [70, 100, 120], shuffleHot: [96, 130, 152],
  night: [28, 36, 58], black: [0, 0, 0], gold: [236, 196, 90],
  tan: [210, 176, 128], tan2: [170, 136, 90], tanEdge: [120, 86, 50],
  green: [40, 140, 60], greenHot: [70, 180, 90], greenBar: [120, 210, 120], greenBarHot: [170, 240, 160],
  lime: [160, 220, 40], limeHot: [196, 245, 90],
  red170: [122, 16, 16], berryRing: [230, 200, 120],
  backdrop: [16, 24, 32], paper: [244, 246, 240],
  redWood: [150, 70, 40], redWood2: [118, 50, 28], redEdge: [60, 30, 12],
  siteBody: [238, 241, 245], siteGrey: [58, 58, 58], siteText: [40, 48, 60],
  blue: [30, 100, 200], blueHot: [70, 140, 240],
};

// ---------------------------------------------------------------------------
// Options from the URL. Without any the game plays like the real one.
const params = new URLSearchParams(location.search);
function intParam(name, fallback) {
  const v = params.get(name);
  if (v === null || v === "" || !/^-?\d+$/.test(v)) return fallback;
  return parseInt(v, 10);
}
const OPTIONS = {
  seed: intParam("seed", (Date.now() % 1000000) | 0),
  roundSeconds: Math.max(0, intParam("round", 90)),  // 0: rounds never time out
  start: intParam("start", 1) !== 0,                  // start screen first
  popupEvery: Math.max(0, intParam("popup", 3)),      // popup before every Nth new game
  siteEvery: Math.max(0, intParam("site", 5)),        // site page after every Nth game
  bonusEvery: Math.max(0, intParam("bonus", 2)),      // bonus button on every Nth results
  screen: params.get("screen") || "",
  variant: params.get("variant") || "",
  letters: (params.get("letters") || "").split(",").filter((s) => /^[A-Za-z]{6}$/.test(s)),
  scores: (params.get("scores") || "").split(",").filter((s) => /^\d+:\d+$/.test(s)),
  cycle: params.get("cycle") === "1",
  hot: params.get("hot") === "1",
  tour: params.get("tour") === "1",
  nag: intParam("nag", -1),                           // asks for a pop-up: 0 at once, N when game N starts
};

function log(event, fields) {
  console.log("TULO " + JSON.stringify(Object.assign({ ev: event }, fields)));
}

// ---------------------------------------------------------------------------
// Words and boards.
const WORDS = new Set(TULO_WORDS.split(" "));
const GOLD_BY_KEY = new Map();
for (const w of WORDS) {
  if (w.length !== 6) continue;
  const key = w.split("").sort().join("");
  if (!GOLD_BY_KEY.has(key)) GOLD_BY_KEY.set(key, []);
  GOLD_BY_KEY.get(key).push(w);
}
const GOLD_KEYS = Array.from(GOLD_BY_KEY.keys()).sort();

function makeRandom(seed) {
  let a = seed >>> 0;
  return function () {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function shuffled(list, random) {
  const out = list.slice();
  for (let i = out.length - 1; i > 0; --i) {
    const j = Math.floor(random() * (i + 1));
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

// The board of a seed: the letters of a six-letter word, shuffled.
function boardOfSeed(seed) {
  const random = makeRandom(seed * 2654435761);
  const key = GOLD_KEYS[Math.floor(random() * GOLD_KEYS.length)];
  return shuffled(key.split(""), random).join("");
}

function goldWordsOf(letters) {
  return GOLD_BY_KEY.get(letters.split("").sort().join("")) || [];
}

// ---------------------------------------------------------------------------
// Drawing. The canvas is opaque and always the page's size.
const canvas = document.getElementById("game");
const ctx = canvas.getContext("2d", { alpha: false });

function rgb(c) { return "rgb(" + c[0] + "," + c[1] + "," + c[2] + ")"; }
function fill(x, y, w, h, colour) {
  ctx.fillStyle = rgb(colour);
  ctx.fillRect(x, y, w, h);
}
function lighter(c, d) { return c.map((v) => Math.max(0, Math.min(255, v + d))); }

// Two-level noise fixed by position relative to a sprite's centre: any
// shift of a picture cut from it changes about half of its pixels, so a
// tolerant search finds it only where it really is.
function speckle(x, y) {
  let h = Math.imul(x, 374761393) + Math.imul(y, 668265263);
  h = Math.imul(h ^ (h >>> 13), 1274126177);
  return ((h ^ (h >>> 16)) >>> 0) & 1;
}

// Paints a w x h block whose pixels come from colourAt(localX, localY).
function paintPixels(x0, y0, w, h, colourAt) {
  const image = ctx.createImageData(w, h);
  const d = image.data;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const c = colourAt(x, y);
      const k = (y * w + x) * 4;
      d[k] = c[0]; d[k + 1] = c[1]; d[k + 2] = c[2]; d[k + 3] = 255;
    }
  }
  ctx.putImageData(image, x0, y0);
}

// Text with hard edges: drawn once off screen, then every pixel at least
// half covered is painted in the colour and every other left alone. The
// reader and the reference pictures then see the same two colours on any
// display, whatever the font smoothing.
const scratch = document.createElement("canvas");
const scratchCtx = scratch.getContext("2d", { willReadFrequently: true });
function crispText(text, x, baseline, font, colour, align) {
  scratchCtx.font = font;
  const m = scratchCtx.measureText(text);
  const width = Math.ceil(m.width) + 8;
  const ascent = Math.ceil(m.fontBoundingBoxAscent || m.actualBoundingBoxAscent) + 4;
  const descent = Math.ceil(m.fontBoundingBoxDescent || m.actualBoundingBoxDescent) + 4;
  scratch.width = width;
  scratch.height = ascent + descent;
  scratchCtx.font = font;
  scratchCtx.textBaseline = "alphabetic";
  scratchCtx.fillStyle = "#000";
  scratchCtx.fillText(text, 4, ascent);
  let left = x - 4;
  if (align === "center") left = x - Math.round(m.width / 2) - 4;
  else if (align === "right") left = x - Math.ceil(m.width) - 4;
  const src = scratchCtx.getImageData(0, 0, scratch.width, scratch.height).data;
  const top = baseline - ascent;
  const out = ctx.getImageData(left, top, scratch.width, scratch.height);
  const d = out.data;
  for (let i = 0; i < src.length; i += 4) {
    if (src[i + 3] >= 128) {
      d[i] = colour[0]; d[i + 1] = colour[1]; d[i + 2] = colour[2]; d[i + 3] = 255;
    }
  }
  ctx.putImageData(out, left, top);
  return Math.ceil(m.width);
}

// Digits one by one on a fixed pitch, so every digit has the same shape in
// every place and a blank column on each side.
function crispDigits(text, x, baseline, colour) {
  for (let i = 0; i < text.length; ++i) {
    crispText(text[i], x + i * 11, baseline, "bold 14px 'DejaVu Sans'", colour, "left");
  }
}

function inside(p, r) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }
function at(o, part) { return { x: o.x + part.dx, y: o.y + part.dy, w: part.w, h: part.h }; }

// Sprites. Each is a function of local pixel coordinates; (0, 0) is the
// sprite's centre pixel.
function leafShape(x, y, cx, cy, angle, a, b) {
  const c = Math.cos(angle), s = Math.sin(angle);
  const u = (x - cx) * c + (y - cy) * s;
  const v = -(x - cx) * s + (y - cy) * c;
  return { inside: (u * u) / (a * a) + (v * v) / (b * b) <= 1, u: u, v: v };
}

function leavesPixel(x, y, ground, veins) {
  const leaves = [[-4, 2, -0.6, 9, 4], [4, -3, 0.7, 8, 3.5], [1, 5, 1.9, 6, 3]];
  for (const [cx, cy, angle, a, b] of leaves) {
    const l = leafShape(x, y, cx, cy, angle, a, b);
    if (l.inside) {
      if (veins && (Math.abs(l.v) < 0.6 || Math.abs(Math.abs(l.u) - Math.abs(l.v) * 1.6 - 3) < 0.5)) {
        return [190, 232, 160];
      }
      return speckle(x, y) ? [52, 150, 46] : [36, 118, 34];
    }
  }
  return speckle(x, y) ? ground : lighter(ground, 70);
}

function drawLeaves(cx, cy, veins) {
  const ground = veins ? [60, 40, 20] : C.felt;
  paintPixels(cx - 13, cy - 13, 27, 27, (x, y) => leavesPixel(x - 13, y - 13, ground, veins));
}

function drawCross(cx, cy, hot) {
  const green = hot ? [70, 190, 90] : [30, 140, 60];
  paintPixels(cx - 15, cy - 15, 31, 31, (x, y) => {
    const u = x - 15, v = y - 15;
    const r2 = u * u + v * v;
    if (r2 > 15 * 15) return C.paper;
    const arm = Math.abs(u - v) <= 1.5 || Math.abs(u + v) <= 1.5;
    if (arm && Math.abs(u) <= 6 && Math.abs(v) <= 6) return WHITE;
    return speckle(u, v) ? green : lighter(green, -60);
  });
}

// A wooden panel whose top-right corner carries an anchor: plank grain,
// a dark edge of `edge` pixels and speckle near the corner.
function drawWoodPanel(r, base, grain, edgeColour, edge, cornerSpeckle) {
  const right = r.x + r.w - 1;
  paintPixels(r.x, r.y, r.w, r.h, (x, y) => {
    if (x < edge || y < edge || x >= r.w - edge || y >= r.h - edge) return edgeColour;
    const px = r.x + x - right, py = r.y + y - r.y;
    const nearCorner = px > -16 && py < 16;
    if (nearCorner && cornerSpeckle && speckle(px, py)) return lighter(base, 50);
    return (y % 9 === 0 || (y + (x >> 5)) % 23 === 0) ? grain : base;
  });
}

function drawButton(r, colour, caption, captionColour, font) {
  fill(r.x, r.y, r.w, r.h, colour);
  fill(r.x, r.y + r.h - 3, r.w, 3, lighter(colour, -40));
  if (caption) {
    crispText(caption, r.x + Math.floor(r.w / 2), r.y + Math.floor(r.h / 2) + 5, font, captionColour, "center");
  }
}

// ---------------------------------------------------------------------------
// Game state.
const state = {
  screen: "",
  game: 0,
  round: 0,
  score: 0,
  gameScore: 0,
  seed: OPTIONS.seed,
  tiles: [],          // letter or "" per tile
  home: [],           // the tile each entered letter came from
  entry: [],          // letters in the entry row
  found: [],          // words found this round
  allFound: [],
  gold: [],
  goldFound: 0,
  roundOver: false,
  timeLeft: 0,
  timer: 0,
  results: { score: 0, tokens: 0, bonus: false },
  siteVariant: 0,
  sitePages: 0,       // site pages shown; their buttons take turns
  hover: null,        // the element under the pointer
  view: "",           // the tour's current view
  cycleIndex: 0,
  shownAt: 0,         // the page clock when the current screen first showed
};

function origin() {
  switch (state.screen) {
    case "board": return GEOMETRY.board;
    case "results": return GEOMETRY.results;
    case "popup": return GEOMETRY.popup;
    case "start": return GEOMETRY.start;
    case "site": return { x: GEOMETRY.site.x, y: GEOMETRY.site.y };
  }
  return { x: 0, y: 0 };
}

const MODES = { board: 5, results: 7, popup: 1, start: 3 };

// The site page reads as mode 9 while its home icon lies whole in the strip
// at the page's right edge, and as mode 10 (its buttons read from where the
// icon was last seen) once the icon is out of that strip.
function siteMode() {
  const left = GEOMETRY.site.x - 11, right = GEOMETRY.site.x + 11;
  return left >= canvas.width - HOME_STRIP && right < canvas.width ? 9 : 10;
}

function show(screen) {
  if (screen !== state.screen) state.shownAt = performance.now();
  state.screen = screen;
  state.hover = null;
  draw();
  const o = origin();
  const mode = screen === "site" ? siteMode() : MODES[screen];
  const fields = { screen: screen, mode: mode, origin: [o.x, o.y], page: [canvas.width, canvas.height] };
  if (screen === "site") {
    const b = siteButton();
    fields.variant = SITE_VARIANTS[state.siteVariant];
    fields.button = [b.x, b.y];
    fields.buttonSize = [b.w, b.h];
  }
  if (state.view) fields.view = state.view;
  log("screen", fields);
}

function isHot(name) { return OPTIONS.hot || state.hover === name; }

// ---------------------------------------------------------------------------
// Screens.
function drawBoard() {
  const o = GEOMETRY.board;
  fill(0, 0, canvas.width, canvas.height, C.felt);

  // Gold word slots: one orange marker per letter of each gold word not yet found.
  const g = at(o, BOARD.goldArea);
  fill(g.x, g.y, g.w, 128, C.goldPanel);
  crispText("GOLD WORDS", g.x + 8, g.y + 18, "bold 12px 'DejaVu Sans'", C.gold, "left");
  state.gold.forEach((word, k) => {
    if (k >= 35) return;
    const sx = g.x + 8 + (k % 7) * 92, sy = g.y + 26 + Math.floor(k / 7) * 20;
    const found = state.found.includes(word);
    for (let i = 0; i < 6; ++i) {
      const bx = sx + i * 13;
      fill(bx, sy, 12, 11, C.slot);
      if (found) {
        crispText(word[i].toUpperCase(), bx + 6, sy + 10, "bold 10px 'DejaVu Sans'", C.gold, "center");
      } else {
        fill(bx + 2, sy + 2, 8, 7, C.marker);
      }
    }
  });

  // New game.
  const ng = at(o, BOARD.newGame);
  fill(ng.x, ng.y, ng.w, ng.h, WHITE);
  crispText("NEW", ng.x + ng.w / 2, ng.y + 19, "bold 12px 'DejaVu Sans'", [30, 90, 50], "center");
  crispText("GAME", ng.x + ng.w / 2, ng.y + 35, "bold 12px 'DejaVu Sans'", [30, 90, 50], "center");

  // Round, time and score.
  const time = OPTIONS.roundSeconds === 0 ? "--:--" :
    Math.floor(state.timeLeft / 60) + ":" + String(state.timeLeft % 60).padStart(2, "0");
  const sy = o.y + BOARD.statusY;
  crispText("ROUND " + state.round, o.x - 620, sy, "bold 16px 'DejaVu Sans'", C.cream, "left");
  crispText("TIME " + time, o.x - 380, sy, "bold 16px 'DejaVu Sans'", C.cream, "left");
  crispText("SCORE " + state.score, o.x - 180, sy, "bold 16px 'DejaVu Sans'", C.cream, "left");

  // Entry row above the tiles.
  for (let i = 0; i < 6; ++i) {
    const cx = tileCentreX(o, i);
    fill(cx - 26, o.y + BOARD.entryTop, 52, 52, C.entrySlot);
    if (state.entry[i]) {
      crispText(state.entry[i].toUpperCase(), cx, o.y + BOARD.entryTop + 40, "bold 32px 'DejaVu Sans'", C.cream, "center");
    }
  }

  // The tray and the six tiles.
  fill(o.x - 640, o.y - 116, 620, 86, C.tray);
  fill(o.x - 640, o.y - 34, 620, 4, C.trayEdge);
  for (let i = 0; i < 6; ++i) {
    const cx = tileCentreX(o, i);
    const left = cx - BOARD.tileWidth / 2;
    fill(left, o.y + BOARD.tileTop, BOARD.tileWidth, BOARD.tileHeight, WHITE);
    fill(left, o.y + BOARD.tileTop + BOARD.tileHeight, BOARD.tileWidth, 3, [200, 190, 170]);
    if (state.tiles[i]) {
      crispText(state.tiles[i].toUpperCase(), cx, o.y + BOARD.letterBaseline, "bold 42px 'DejaVu Sans'", INK, "center");
    }
  }

  // Word finished, or next round once a round with a gold word is over.
  const e = at(o, BOARD.enter);
  if (state.roundOver) {
    const hot = isHot("next");
    paintPixels(e.x, e.y, e.w, e.h, (x, y) => {
      const base = hot ? C.lightWoodHot : C.lightWood;
      return (y % 7 === 3) ? lighter(base, -24) : base;
    });
    crispText("NEXT ROUND", e.x + e.w / 2, e.y + 24, "bold 13px 'DejaVu Sans'", [90, 60, 20], "center");
  } else if (state.entry.length > 0) {
    const hot = isHot("enter");
    paintPixels(e.x, e.y, e.w, e.h, (x, y) => {
      const base = hot ? C.woodHot : C.wood;
      if (x < 3 || y < 3) return lighter(base, 40);
      return ((y + (x >> 4)) % 6 === 0) ? lighter(base, -30) : base;
    });
    crispText("ENTER", e.x + e.w / 2, e.y + 25, "bold 15px 'DejaVu Sans'", C.cream, "center");
  } else {
    // Nothing entered: ENTER is disabled, flat and dim, and never lights up,
    // so the word-finished element (17) is on screen only while a word is.
    fill(e.x, e.y, e.w, e.h, C.woodDisabled);
    crispText("ENTER", e.x + e.w / 2, e.y + 25, "bold 15px 'DejaVu Sans'", C.woodDisabledText, "center");
  }

  // Clear.
  const cl = at(o, BOARD.clear);
  fill(cl.x, cl.y, cl.w, cl.h, isHot("clear") ? C.clearHot : C.clear);
  crispText("CLEAR", cl.x + 52, cl.y + 11, "bold 10px 'DejaVu Sans'", [30, 44, 34], "center");

  // Shuffle.
  const sh = at(o, BOARD.shuffle);
  drawButton(sh, isHot("shuffle") ? C.shuffleHot : C.shuffle, "SHUFFLE", C.cream, "bold 13px 'DejaVu Sans'");

  // Words found this round.
  const words = state.found.join("  ").toUpperCase();
  crispText("WORDS: " + words, o.x - 700, o.y + BOARD.wordsY + 20, "bold 12px 'DejaVu Sans'", C.cream, "left");

  // Anchors.
  drawLeaves(o.x + BOARD.leaves217.dx, o.y + BOARD.leaves217.dy, false);
  drawLeaves(o.x, o.y, true);
  const p = { x: o.x + BOARD.patch170.dx, y: o.y + BOARD.patch170.dy };
  fill(p.x - 7, p.y - 7, 15, 15, C.berryRing);
  fill(p.x - 4, p.y - 4, 9, 9, C.red170);
}

function drawResults() {
  const o = GEOMETRY.results;
  fill(0, 0, canvas.width, canvas.height, C.night);
  const n = at(o, RESULTS.numbers);
  fill(n.x, n.y, n.w, n.h, C.black);
  crispText("SCORE", n.x - 12, o.y + RESULTS.scoreBaseline, "bold 14px 'DejaVu Sans'", C.gold, "right");
  crispText("TOKENS", n.x - 12, o.y + RESULTS.tokensBaseline, "bold 14px 'DejaVu Sans'", C.gold, "right");
  crispDigits(String(state.results.score), o.x + RESULTS.scoreX, o.y + RESULTS.scoreBaseline, WHITE);
  crispDigits(String(state.results.tokens), o.x + RESULTS.tokensX, o.y + RESULTS.tokensBaseline, WHITE);

  const panel = at(o, RESULTS.panel);
  drawWoodPanel(panel, C.tan, C.tan2, C.tanEdge, 3, true);
  crispText("GAME OVER", panel.x + panel.w / 2, panel.y + 60, "bold 26px 'DejaVu Sans'", [80, 50, 20], "center");
  crispText("Words found: " + state.allFound.length, panel.x + panel.w / 2, panel.y + 110,
    "bold 15px 'DejaVu Sans'", [80, 50, 20], "center");

  const pa = at(o, RESULTS.playAgain);
  const hot = isHot("again");
  fill(pa.x, pa.y, pa.w, pa.h, hot ? C.greenHot : C.green);
  fill(o.x + RESULTS.bar215.dx, o.y + RESULTS.bar215.dy, 120, 7, hot ? C.greenBarHot : C.greenBar);
  for (let i = 0; i < 120; i += 10) fill(o.x + RESULTS.bar215.dx + i, o.y + RESULTS.bar215.dy + 3, 5, 1, hot ? C.greenHot : C.green);
  crispText("PLAY AGAIN", pa.x + pa.w / 2, pa.y + 32, "bold 13px 'DejaVu Sans'", WHITE, "center");

  if (state.results.bonus) {
    const b = at(o, RESULTS.bonus);
    const hotB = isHot("bonus");
    fill(b.x, b.y, b.w, b.h, hotB ? C.limeHot : C.lime);
    paintPixels(b.x + 6, b.y + 6, 32, 32, (x, y) => {
      const u = x - 15.5, v = y - 15.5;
      const base = hotB ? C.limeHot : C.lime;
      if (u * u + v * v > 15.5 * 15.5) return base;
      return (Math.abs(u) + Math.abs(v) < 9) ? WHITE : lighter(base, -50);
    });
    crispText("BONUS GAME", b.x + 100, b.y + 27, "bold 13px 'DejaVu Sans'", [30, 60, 10], "center");
  }
}

function drawPopup() {
  const o = GEOMETRY.popup;
  fill(0, 0, canvas.width, canvas.height, C.backdrop);
  const d = at(o, POPUP.dialog);
  fill(d.x, d.y, d.w, d.h, C.paper);
  crispText("Tulo Daily Puzzle", d.x + 24, d.y + 50, "bold 20px 'DejaVu Sans'", C.siteText, "left");
  crispText("A new puzzle is waiting for you.", d.x + 24, d.y + 84, "14px 'DejaVu Sans'", C.siteText, "left");
  crispText("Close this or go back to your game.", d.x + 24, d.y + 106, "14px 'DejaVu Sans'", C.siteText, "left");
  drawCross(o.x, o.y, isHot("close"));
  const b = at(o, POPUP.button);
  drawButton(b, isHot("show") ? C.greenHot : C.green, "Show Game", WHITE, "bold 17px 'DejaVu Sans'");
}

function drawStart() {
  const o = GEOMETRY.start;
  fill(0, 0, canvas.width, canvas.height, C.felt);
  const p = at(o, START.panel);
  drawWoodPanel(p, C.redWood, C.redWood2, C.redEdge, 4, true);
  crispText("WORD VEXLE", p.x + p.w / 2, p.y + 70, "bold 34px 'DejaVu Sans'", C.cream, "center");
  crispText("Spell words from six letters.", p.x + p.w / 2, p.y + 110, "15px 'DejaVu Sans'", C.cream, "center");
  crispText("Find a gold word to reach the next round.", p.x + p.w / 2, p.y + 134, "15px 'DejaVu Sans'", C.cream, "center");
  const b = at(o, START.play);
  drawButton(b, isHot("play") ? C.greenHot : C.green, "PLAY", WHITE, "bold 17px 'DejaVu Sans'");
}

const SITE_VARIANTS = ["continue", "game", "back"];
// The one button of the site page: CONTINUE low, the other two high.
function siteButton() {
  return at(origin(), SITE_VARIANTS[state.siteVariant] === "continue" ? SITE.lower : SITE.upper);
}
function drawSite() {
  const o = origin();
  fill(0, 0, canvas.width, canvas.height, C.siteBody);
  fill(0, SITE.header.y, canvas.width, SITE.header.h, C.siteGrey);
  crispText("TULO GAMES", 20, SITE.header.y + 27, "bold 18px 'DejaVu Sans'", WHITE, "left");
  crispText("Tulo", 20, 50, "bold 30px 'DejaVu Sans'", C.siteText, "left");
  // House icon.
  paintPixels(o.x - 11, o.y - 11, 23, 23, (x, y) => {
    const u = x - 11, v = y - 11;
    const roof = v <= -1 && v >= -9 && Math.abs(u) <= v + 10;
    const walls = v >= -1 && v <= 8 && Math.abs(u) <= 6;
    const door = v >= 3 && v <= 8 && Math.abs(u) <= 1;
    if (roof || (walls && !door)) return WHITE;
    return speckle(u, v) ? [50, 50, 50] : [110, 110, 110];
  });
  crispText("Thanks for playing Word Vexle.", o.x - 600, o.y + 60, "bold 16px 'DejaVu Sans'", C.siteText, "left");
  const variant = SITE_VARIANTS[state.siteVariant];
  const b = siteButton();
  if (variant === "continue") {
    drawButton(b, isHot("site") ? C.blueHot : C.blue, "CONTINUE", WHITE, "bold 11px 'DejaVu Sans'");
  } else {
    drawButton(b, isHot("site") ? C.blueHot : C.blue, variant === "game" ? "CONTINUE GAME" : "BACK TO GAME", WHITE,
      "bold 12px 'DejaVu Sans'");
  }
}

function draw() {
  switch (state.screen) {
    case "board": drawBoard(); break;
    case "results": drawResults(); break;
    case "popup": drawPopup(); break;
    case "start": drawStart(); break;
    case "site": drawSite(); break;
  }
}

// ---------------------------------------------------------------------------
// Play.
function stopTimer() {
  if (state.timer) clearInterval(state.timer);
  state.timer = 0;
}

function startRound(letters) {
  stopTimer();
  state.round += 1;
  state.tiles = letters.split("");
  state.entry = [];
  state.home = [];
  state.found = [];
  state.gold = goldWordsOf(letters);
  state.roundOver = false;
  state.timeLeft = OPTIONS.roundSeconds;
  show("board");
  log("board", { game: state.game, round: state.round, seed: state.seed, letters: letters, gold: state.gold });
  if (OPTIONS.roundSeconds > 0) {
    state.timer = setInterval(tick, 1000);
  }
}

function nextBoard() {
  state.seed += 1;
  return boardOfSeed(state.seed);
}

function startGame() {
  state.game += 1;
  state.round = 0;
  state.score = 0;
  state.allFound = [];
  log("game-start", { game: state.game });
  startRound(boardOfSeed(state.seed));
  if (state.game === OPTIONS.nag) nag();
}

// A pop-up asked for out of the blue, as sites do: the browser blocks it and
// says so in a bar above the page, which pushes the page down. Two seconds
// after the game starts, so it is no answer to a click (Firefox still lets
// a click made seconds before open it, unless its profile caps pop-ups, as
// play-game's does).
function nag() {
  setTimeout(() => {
    log("nag", {});
    window.open("about:blank", "_blank");
  }, 2000);
}

function tick() {
  if (state.screen !== "board" || state.roundOver) return;
  state.timeLeft -= 1;
  if (state.timeLeft > 0) {
    draw();
    return;
  }
  stopTimer();
  returnLetters();
  const goldFound = state.found.filter((w) => w.length === 6).length;
  log("round-end", { game: state.game, round: state.round, goldFound: goldFound, score: state.score });
  if (goldFound > 0) {
    state.roundOver = true;
    draw();
  } else {
    endGame("time");
  }
}

function endGame(reason) {
  stopTimer();
  const tokens = Math.floor(state.score / 50);
  const bonus = OPTIONS.bonusEvery > 0 && state.game % OPTIONS.bonusEvery === 0;
  log("game-end", { game: state.game, score: state.score, tokens: tokens, reason: reason });
  if (reason === "new-game") return;
  state.results = { score: state.score, tokens: tokens, bonus: bonus };
  show("results");
  log("results", state.results);
}

function returnLetters() {
  state.entry.forEach((letter, k) => { state.tiles[state.home[k]] = letter; });
  state.entry = [];
  state.home = [];
}

function clickTile(i) {
  if (state.roundOver || !state.tiles[i]) return;
  state.entry.push(state.tiles[i]);
  state.home.push(i);
  state.tiles[i] = "";
  log("tile", { index: i, letter: state.entry[state.entry.length - 1], entry: state.entry.join("") });
  draw();
}

function submitWord() {
  if (state.roundOver || state.entry.length === 0) return;
  const word = state.entry.join("");
  let reason = "ok";
  if (word.length < 3) reason = "short";
  else if (!WORDS.has(word)) reason = "unknown";
  else if (state.found.includes(word)) reason = "repeat";
  const accepted = reason === "ok";
  const points = accepted ? word.length * 10 : 0;
  if (accepted) {
    state.found.push(word);
    state.allFound.push(word);
    state.score += points;
  }
  returnLetters();
  log("word", { word: word, accepted: accepted, reason: reason, points: points, score: state.score });
  draw();
}

function shuffleTiles() {
  if (state.roundOver) return;
  const random = makeRandom((Date.now() & 0xffff) + state.round);
  let order = shuffled([0, 1, 2, 3, 4, 5], random);
  const before = state.tiles.slice();
  state.tiles = order.map((k) => before[k]);
  state.home = state.home.map((h) => order.indexOf(h));
  log("shuffle", { tiles: state.tiles.map((t) => t || ".").join("") });
  draw();
}

// What follows the results screen: the interrupt screens the options ask
// for, then a new game.
function afterResults() {
  if (OPTIONS.siteEvery > 0 && state.game % OPTIONS.siteEvery === 0) {
    showSite();
    return;
  }
  beforeGame();
}

function showSite() {
  state.siteVariant = state.sitePages % SITE_VARIANTS.length;
  state.sitePages += 1;
  show("site");
}

// Before the first game the site page leads into the game as a player
// would enter it: the start screen when there is one.
function leaveSite() {
  if (state.game > 0) beforeGame();
  else if (OPTIONS.start) show("start");
  else startGame();
}

function beforeGame() {
  if (OPTIONS.popupEvery > 0 && state.game > 0 && state.game % OPTIONS.popupEvery === 0 && state.screen !== "popup") {
    show("popup");
    return;
  }
  state.seed += 1;
  startGame();
}

// Where a button takes clicks, relative to its screen's origin. A real page
// takes clicks over a button's whole face and margin, and the assistant
// clicks anywhere in these areas, so each encloses the button drawn.
const HIT = {
  enter: { dx: -388, dy: 3, w: 135, h: 47 },
  clear: { dx: -195, dy: 2, w: 89, h: 16 },
  newGame: { dx: -31, dy: -328, w: 70, h: 50 },
  playAgain: { dx: -275, dy: 317, w: 169, h: 47 },
  bonus: { dx: -21, dy: 481, w: 172, h: 52 },
  popupButton: { dx: -228, dy: 137, w: 169, h: 46 },
  startPlay: { dx: -337, dy: 172, w: 142, h: 46 },
};

// Hit areas of the current screen, first match wins.
function elements() {
  const o = origin();
  switch (state.screen) {
    case "board": {
      const list = [];
      for (let i = 0; i < 6; ++i) {
        const cx = tileCentreX(o, i);
        list.push({ name: "tile" + i, r: { x: cx - 30, y: o.y + BOARD.tileTop, w: 60, h: BOARD.tileHeight }, act: () => clickTile(i) });
      }
      list.push({ name: state.roundOver ? "next" : "enter", r: at(o, HIT.enter), act: () => {
        if (state.roundOver) { log("click", { element: "next-round" }); startRound(nextBoard()); } else submitWord();
      } });
      list.push({ name: "clear", r: at(o, HIT.clear), act: () => { if (!state.roundOver) { returnLetters(); log("clear", {}); draw(); } } });
      list.push({ name: "shuffle", r: at(o, BOARD.shuffle), act: shuffleTiles });
      list.push({ name: "newgame", r: at(o, HIT.newGame), act: () => {
        log("click", { element: "new-game" });
        endGame("new-game");
        state.seed += 1;
        startGame();
      } });
      return list;
    }
    case "results": {
      const list = [{ name: "again", r: at(o, HIT.playAgain), act: () => { log("click", { element: "play-again" }); afterResults(); } }];
      if (state.results.bonus) {
        list.push({ name: "bonus", r: at(o, HIT.bonus), act: () => {
          log("click", { element: "bonus" });
          afterResults();
        } });
      }
      return list;
    }
    case "popup": {
      const close = { x: o.x - 15, y: o.y - 15, w: 31, h: 31 };
      const go = () => { state.seed += 1; startGame(); };
      return [
        { name: "close", r: close, act: () => { log("click", { element: "popup-close" }); go(); } },
        { name: "show", r: at(o, HIT.popupButton), act: () => { log("click", { element: "popup-button" }); go(); } },
      ];
    }
    case "start":
      return [{ name: "play", r: at(o, HIT.startPlay), act: () => { log("click", { element: "play" }); startGame(); } }];
    case "site": {
      const variant = SITE_VARIANTS[state.siteVariant];
      return [{ name: "site", r: siteButton(), act: () => { log("click", { element: "site-" + variant }); leaveSite(); } }];
    }
  }
  return [];
}

function pointOf(event) {
  const r = canvas.getBoundingClientRect();
  return { x: Math.floor(event.clientX - r.left), y: Math.floor(event.clientY - r.top) };
}

canvas.addEventListener("mousedown", (event) => {
  if (event.button !== 0) return;
  const p = pointOf(event);
  if (OPTIONS.cycle || OPTIONS.tour) {
    cycle();
    return;
  }
  for (const e of elements()) {
    if (inside(p, e.r)) {
      e.act();
      return;
    }
  }
  // Lets a player's tests tell a click that hit nothing from one that did.
  // "since": how long the screen had shown when the press was made, on the
  // page's own clock (negative for a press queued before it showed), so a
  // press that raced a screen change tells itself apart on a busy machine.
  log("miss", { at: [p.x, p.y], screen: state.screen, since: Math.round(event.timeStamp - state.shownAt) });
});

canvas.addEventListener("mousemove", (event) => {
  const p = pointOf(event);
  let name = null;
  for (const e of elements()) {
    if (inside(p, e.r)) { name = e.name; break; }
  }
  if (name !== state.hover) {
    state.hover = name;
    draw();
  }
});

canvas.addEventListener("mouseleave", () => {
  if (state.hover !== null) {
    state.hover = null;
    draw();
  }
});

// Test drive: each click shows the next board (or results) and reports it.
function cycle() {
  state.cycleIndex += 1;
  if (OPTIONS.tour) {
    state.view = TOUR[state.cycleIndex % TOUR.length];
    showView(state.view);
    return;
  }
  if (state.screen === "results") {
    showResultsFor(state.cycleIndex, state.results.bonus);
    return;
  }
  state.round = 0;
  startRound(cycleLetters(state.cycleIndex));
}

// The listed boards first, then the seeded ones from `seed` on.
function cycleLetters(k) {
  if (k < OPTIONS.letters.length) return OPTIONS.letters[k].toLowerCase();
  state.seed = OPTIONS.seed + k - OPTIONS.letters.length;
  return boardOfSeed(state.seed);
}

function showResultsFor(k, bonus) {
  let score = 0, tokens = 0;
  if (OPTIONS.scores.length > 0) {
    const [s, t] = OPTIONS.scores[k % OPTIONS.scores.length].split(":");
    score = parseInt(s, 10); tokens = parseInt(t, 10);
  } else {
    score = intParam("score", 0) + k * 10;
    tokens = intParam("tokens", Math.floor(score / 50));
  }
  state.results = { score: score, tokens: tokens, bonus: bonus };
  show("results");
  log("results", state.results);
}

function fitPage() {
  const w = Math.max(1, window.innerWidth), h = Math.max(1, window.innerHeight);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
    if (state.screen) show(state.screen);
  }
}
window.addEventListener("resize", fitPage);

function intOf(text) {
  return text !== null && /^\d+$/.test(text) ? parseInt(text, 10) : 0;
}

// Shows a screen as the tool options ask (screen=..., typed, variant, bonus, hot).
function showView(view) {
  const p = new URLSearchParams(view);
  OPTIONS.hot = p.get("hot") === "1";
  stopTimer();
  switch (p.get("screen")) {
    case "results":
      state.game = 1;
      showResultsFor(state.cycleIndex, p.get("bonus") === "1");
      return;
    case "popup": show("popup"); return;
    case "start": show("start"); return;
    case "site":
      state.siteVariant = Math.max(0, SITE_VARIANTS.indexOf(p.get("variant") || ""));
      show("site");
      return;
    case "board":
    case "next":
      state.game = 1;
      state.round = 0;
      startRound(cycleLetters(state.cycleIndex));
      if (p.get("screen") === "board" && intOf(p.get("typed")) > 0) {
        // The first tiles already entered, as after a player's clicks.
        for (let i = 0; i < Math.min(6, intOf(p.get("typed"))); ++i) {
          state.entry.push(state.tiles[i]);
          state.home.push(i);
          state.tiles[i] = "";
        }
        draw();
      }
      if (p.get("screen") === "next") {
        // A finished round with a gold word found: the next-round button shows.
        stopTimer();
        state.roundOver = true;
        draw();
        log("round-end", { game: state.game, round: state.round, goldFound: 1, score: state.score });
      }
      return;
  }
  // A player comes to the game through the site's page, which is where the
  // assistant fits the browser to the game before it plays.
  if (OPTIONS.siteEvery > 0) showSite();
  else if (OPTIONS.start) show("start");
  else startGame();
}

// tour=1: each click shows the next of these, for tests that check every
// screen in one browser.
const TOUR = [
  "screen=board", "screen=board&hot=1", "screen=board&typed=1", "screen=board&typed=1&hot=1",
  "screen=next", "screen=next&hot=1",
  "screen=results&bonus=1", "screen=results&bonus=1&hot=1", "screen=popup", "screen=popup&hot=1",
  "screen=start", "screen=start&hot=1",
  "screen=site&variant=continue", "screen=site&variant=continue&hot=1",
  "screen=site&variant=game", "screen=site&variant=game&hot=1",
  "screen=site&variant=back", "screen=site&variant=back&hot=1",
];

function begin() {
  canvas.width = Math.max(1, window.innerWidth);
  canvas.height = Math.max(1, window.innerHeight);
  // The browser's device scale: the canvas keeps CSS pixels and is drawn
  // that much larger on the screen.
  log("page", { width: canvas.width, height: canvas.height, dpr: window.devicePixelRatio, seed: OPTIONS.seed, words: WORDS.size });
  if (OPTIONS.nag === 0) nag();
  if (OPTIONS.tour) {
    state.view = TOUR[0];
    showView(TOUR[0]);
    return;
  }
  showView(location.search.slice(1));
}

// Canvas text needs the font in memory first; the fonts are local, so this
// is quick, and the game starts either way.
const FONTS = ["bold 42px 'DejaVu Sans'", "bold 14px 'DejaVu Sans'", "14px 'DejaVu Sans'"];
Promise.all(FONTS.map((f) => document.fonts.load(f))).then(begin, begin);
