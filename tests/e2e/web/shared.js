// What the page's end-to-end checks share in every browser engine: the stored times, the
// page's presents, the canvas' pixels, the game's pictures and digits, the ride's keys. A page
// here is anything with evaluate(fn, ...args) that runs fn in the page as puppeteer's does.
'use strict';
const fs = require('fs');
const path = require('path');

const DEMO_SECONDS = 43.729;
// The page keeps the times here (the player's folder in the page's lasting store).
const STORE = '/lasting';
const SCORE_PATH = '/lasting/quillamar-dervosk/SCORE.txt';
// Speed class 1 (the class the demo's model time is for) and the golden title's two rows.
const TITLE_SCORE = '1\r\n4523,0,4,5,2,3\r\n6107,1,0,1,0,7\r\n18000,0,0,0,0,0\r\n' +
    '18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function fail(message) {
  throw new Error(message);
}

// An 8-bit BMP (bottom-up rows, 256-colour table) as width, height and RGBA bytes.
function readBmp(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10);
  const width = b.readInt32LE(18);
  const height = b.readInt32LE(22);
  if (b.readUInt16LE(28) !== 8) fail(`${file} is not an 8-bit picture`);
  const stride = (width + 3) & ~3;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    const row = offset + (height - 1 - y) * stride;
    for (let x = 0; x < width; x++) {
      const entry = 54 + b[row + x] * 4;
      const o = (y * width + x) * 4;
      rgba[o] = b[entry + 2];
      rgba[o + 1] = b[entry + 1];
      rgba[o + 2] = b[entry];
      rgba[o + 3] = 255;
    }
  }
  return {width, height, rgba};
}

// Runs fn(db, arg) in IndexedDB's copy of the page's lasting store; page is on a page of the
// game's origin that runs no game (the page's icon).
function inStore(page, fn, arg) {
  return page.evaluate(async (name, source, arg) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open(name, 21);
      open.onupgradeneeded = () => {
        const store = open.result.createObjectStore('FILE_DATA');
        store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const result = await new Function('db', 'arg', 'return (' + source + ')(db, arg);')(db, arg);
    db.close();
    return result;
  }, STORE, fn.toString(), arg);
}

// Puts text as SCORE.txt into the page's lasting store, as the page itself would keep it.
function putScore(page, text) {
  return inStore(page, (db, text) => new Promise((resolve, reject) => {
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const files = tx.objectStore('FILE_DATA');
    const now = new Date();
    files.put({timestamp: now, mode: 0o40777}, '/lasting/quillamar-dervosk');
    files.put({timestamp: now, mode: 0o100666, contents: new TextEncoder().encode(text)},
        '/lasting/quillamar-dervosk/SCORE.txt');
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  }), text);
}

// SCORE.txt as the lasting store holds it, or null.
function readScore(page) {
  return inStore(page, (db, name) => new Promise((resolve, reject) => {
    const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(name);
    get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => reject(get.error);
  }), SCORE_PATH);
}

// Waits until fn(arg) holds in the page, asking every 100 ms; fails saying what after
// timeoutMs.
async function waitUntil(page, fn, arg, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  while (!await page.evaluate(fn, arg)) {
    if (Date.now() > until) fail(`${what} within ${timeoutMs / 1000} s`);
    await sleep(100);
  }
}

// The times of the last click and of the first present, once there is one.
async function firstPresent(page) {
  await waitUntil(page, () => window.qdPresents.length > 0, null, 20000, 'no picture');
  return page.evaluate(() => ({clicked: window.qdClicked, first: window.qdPresents[0][1]}));
}

// Waits until nothing has been presented for quietMs; returns the last present's end.
async function settle(page, quietMs, timeoutMs) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const quiet = await page.evaluate(() => {
      const p = window.qdPresents;
      return p.length ? performance.now() - p[p.length - 1][1] : 0;
    });
    if (quiet >= quietMs) {
      return page.evaluate(() => window.qdPresents[window.qdPresents.length - 1][1]);
    }
    await sleep(100);
  }
  fail(`the picture did not come to rest within ${timeoutMs / 1000} s`);
}

// The share of the canvas' pixels that differ from the picture by more than a few levels.
async function differingShare(page, picture) {
  return page.evaluate((w, h, base64) => {
    const want = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const canvas = document.getElementById('canvas');
    if (canvas.width !== w || canvas.height !== h) return 1;
    const have = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      const d = Math.max(Math.abs(have[i] - want[i]), Math.abs(have[i + 1] - want[i + 1]),
          Math.abs(have[i + 2] - want[i + 2]));
      if (d > 8) differing++;
    }
    return differing / (w * h);
  }, picture.width, picture.height, picture.rgba.toString('base64'));
}

// ---- A full player ride by keyboard ----

const ASSETS = path.join(__dirname, '..', '..', '..', 'assets');
// The keys of the ride (ride_keys.txt): milliseconds after the key that starts it, and the
// key. The native ride tests play the same file on the fake and drift it.
const RIDE_KEYS = process.env.QD_RIDE_KEYS || path.join(__dirname, 'ride_keys.txt');
// Speed class 1 (the class of the key schedule) and two times either side of the ride's.
const RIDE_SCORE = '1\r\n4000,0,4,0,0,0\r\n5000,0,5,0,0,0\r\n18000,3,0,0,0,0\r\n' +
    '18000,3,0,0,0,0\r\n18000,3,0,0,0,0\r\n';

function rideKeys() {
  return fs.readFileSync(RIDE_KEYS, 'utf8').split('\n')
      .filter((line) => line.trim() && !line.startsWith('#'))
      .map((line) => {
        const [ms, key] = line.trim().split(/\s+/);
        if (key !== 'Left' && key !== 'Right') fail(`bad line in ${RIDE_KEYS}: ${line}`);
        return {ms: Number(ms), key: key === 'Left' ? 'ArrowLeft' : 'ArrowRight'};
      });
}

// RGBA pixels as the page sees them: of a GIF (base64) that the browser decodes, or of the
// canvas when there is none. Returns width, height and the bytes.
async function pagePixels(page, gif) {
  const {width, height, data} = await page.evaluate(async (gif) => {
    let source = document.getElementById('canvas');
    if (gif) {
      const bitmap = await createImageBitmap(new Blob(
          [Uint8Array.from(atob(gif), (c) => c.charCodeAt(0))], {type: 'image/gif'}));
      source = new OffscreenCanvas(bitmap.width, bitmap.height);
      source.getContext('2d').drawImage(bitmap, 0, 0);
    }
    const rgba = source.getContext('2d').getImageData(0, 0, source.width, source.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 0x8000) {
      text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
    }
    return {width: source.width, height: source.height, data: btoa(text)};
  }, gif);
  return {width, height, rgba: Buffer.from(data, 'base64')};
}

// One of the game's pictures (assets/, 8-bit GIFs in the game's one palette) as the canvas
// shows it.
function gamePicture(page, name) {
  return pagePixels(page, fs.readFileSync(path.join(ASSETS, name)).toString('base64'));
}

// The canvas' whole 800x600 picture.
async function canvasPicture(page) {
  const picture = await pagePixels(page, null);
  if (picture.width !== 800 || picture.height !== 600) {
    fail(`the canvas is ${picture.width}x${picture.height}, not 800x600`);
  }
  return picture;
}

// How many pixels of the w x h block at (x, y) of picture a differ from the block at
// (sx, sy) of picture b. Pixels a picture leaves transparent stand for black.
function differingPixels(a, x, y, b, sx, sy, w, h) {
  let differing = 0;
  for (let row = 0; row < h; row++) {
    for (let col = 0; col < w; col++) {
      const i = ((y + row) * a.width + x + col) * 4;
      const j = ((sy + row) * b.width + sx + col) * 4;
      const opaque = b.rgba[j + 3] !== 0;
      let d = 0;
      for (let k = 0; k < 3; k++) {
        d = Math.max(d, Math.abs(a.rgba[i + k] - (opaque ? b.rgba[j + k] : 0)));
      }
      if (d > 8) differing++;
    }
  }
  return differing;
}

// Reads the digits of a time line on the screen: the glyph of the sheet (cells w x h in the
// glyph row at sheetY) that matches each cell best, when it matches clearly.
function readDigits(screen, x, y, cells, sheet, w, h, sheetY) {
  return cells.map((cellX) => {
    const scores = [];
    for (let d = 0; d <= 9; d++) {
      scores.push(differingPixels(screen, x + cellX, y, sheet, d * w, sheetY, w, h));
    }
    const order = [...scores.keys()].sort((a, b) => scores[a] - scores[b]);
    const [best, next] = order;
    // Neighbouring cells overlap a little, so a true glyph need not match every pixel.
    if (scores[best] > w * h * 0.15 || scores[next] < scores[best] * 2 + 10) {
      fail(`no clear digit at (${x + cellX}, ${y}): differing pixels by digit ${scores}`);
    }
    return best;
  });
}

// A time's digits: minutes, tens of seconds, seconds, tenths, hundredths.
function splitDigits(t) {
  return [Math.floor(t / 6000), Math.floor(t % 6000 / 1000), Math.floor(t % 1000 / 100),
    Math.floor(t % 100 / 10), t % 10];
}

// The large time of the goal screen, in hundredths.
function goalTime(screen, largeSheet) {
  const d = readDigits(screen, 190, 125, [0, 113, 171, 304, 362], largeSheet, 72, 76, 0);
  return d[0] * 6000 + d[1] * 1000 + d[2] * 100 + d[3] * 10 + d[4];
}

// The five rows of the ranking panel at (254, 235) as [rank, minutes, ... hundredths].
function panelRows(screen, smallSheet) {
  const rows = [];
  for (let r = 1; r <= 5; r++) {
    rows.push(readDigits(screen, 289, 278 + 34 * (r - 1), [0, 60, 107, 127, 181, 201], smallSheet,
        24, 25, 0));
  }
  return rows;
}

// SCORE.txt's six lines in the desktop's format: the speed class, then five rows of Total and
// its five digits, each line ended by CR LF. Returns {speedClass, totals}.
function parseScore(text) {
  if (!text.endsWith('\r\n')) fail(`SCORE.txt does not end its last line: ${JSON.stringify(text)}`);
  const lines = text.slice(0, -2).split('\r\n');
  if (lines.length !== 6 || !/^[0-7]$/.test(lines[0])) fail(`SCORE.txt is ${JSON.stringify(text)}`);
  const totals = lines.slice(1).map((line) => {
    if (!/^\d+(,\d){5}$/.test(line)) fail(`a row of SCORE.txt reads "${line}"`);
    const [total, ...digits] = line.split(',').map(Number);
    if (digits.join() !== splitDigits(total).join()) fail(`the row "${line}" holds other digits`);
    return total;
  });
  return {speedClass: Number(lines[0]), totals};
}

// The panel shows these totals, ranked 1 to 5.
function checkPanel(screen, smallSheet, totals, when) {
  const shown = panelRows(screen, smallSheet);
  const want = totals.map((t, i) => [i + 1, ...splitDigits(t)]);
  if (shown.join(';') !== want.join(';')) {
    fail(`${when} the ranking panel shows ${shown.join(' / ')}, not ${want.join(' / ')}`);
  }
}

// Waits for the first picture after the cover's click, then for the title to stay still.
async function toTitle(page) {
  await firstPresent(page);
  await settle(page, 2000, 30000);
}

// Waits until the game starts drawing again after a quiet picture.
async function drawsAgain(page, timeoutMs) {
  const from = await page.evaluate(() => window.qdPresents.length);
  await waitUntil(page, (from) => window.qdPresents.length > from, from, timeoutMs,
      'the game drew nothing new');
}

// ---- Presses timed by the game's own clock ----

// The game's clock of its paced steps (Module.qdPacedMs), in milliseconds: the sum of the
// periods of every step it waited out. It stands still between sequences and while the page is
// away, and runs slow with the ride when a busy machine slows the page below real time, so a
// schedule timed by it lands in the same steps however fast the page runs. 0 before the
// game's first step.
function pacedMs(page) {
  return page.evaluate(() => (Module.qdPacedMs ? Module.qdPacedMs() : 0));
}

// How long the game's clock may stand still, with a sequence to come or running, before a
// schedule stops waiting for it: a game that stopped stepping fails instead of hanging.
const STILL_MS = 20000;

// Waits in the page until the game's clock reaches at. Returns how far past at the page saw
// it (its last step's period at most, on a page that gets its turn every step), or null when
// the sequence that began after from ended first (a ride thrown off or over).
async function untilPaced(page, from, at) {
  const seen = await page.evaluate((from, at, stillMs) => new Promise((resolve) => {
    let last = -1;
    let since = 0;
    const look = () => {
      const now = Module.qdPacedMs ? Module.qdPacedMs() : 0;
      if (now >= at) return resolve(now - at);
      if (now > from && !Module.qdInSequence) return resolve(null);
      if (now !== last) {
        last = now;
        since = performance.now();
      } else if (performance.now() - since > stillMs) {
        return resolve('still');
      }
      setTimeout(look, 1);
    };
    look();
  }), from, at, STILL_MS);
  if (seen === 'still') fail(`the game's clock stood still for ${STILL_MS / 1000} s at ${at - from} ms`);
  return seen;
}

// Presses the schedule on the page: press(p) for each p of presses once the game's clock has
// run p.ms past from (read before the press that starts the sequence); after(p, i), when
// given, runs after each. Stops when the sequence ends. Returns the most the clock had run
// past a moment when the page saw it.
async function playPaced(page, presses, from, press, after) {
  let late = 0;
  for (const [i, p] of presses.entries()) {
    const seen = await untilPaced(page, from, from + p.ms);
    if (seen === null) break;
    late = Math.max(late, seen);
    await press(p);
    if (after) await after(p, i);
  }
  return late;
}

// Has the page note the game's clock at every event of type (keydown, pointerdown) that
// reaches it, from now on.
function recordArrivals(page, type) {
  return page.evaluate((type) => {
    window.qdArrivals = [];
    addEventListener(type, () => window.qdArrivals.push(Module.qdPacedMs ? Module.qdPacedMs() : 0),
        true);
  }, type);
}

// How far, at the most, the game's clock stood from each press's moment when the press reached
// the page: the arrivals after the first (the press that starts the sequence), each against
// its press of the schedule, in milliseconds.
async function arrivalsOff(page, presses, from) {
  const arrivals = (await page.evaluate(() => window.qdArrivals)).slice(1);
  return Math.max(0, ...arrivals.slice(0, presses.length)
      .map((at, i) => Math.abs(at - from - presses[i].ms)));
}

// The rides reach BRAVO whenever each press lands within this many milliseconds of the game's
// clock of its moment (the desktop's keyed_ride_test proves it on the fake clock). A press that
// lands later was held back by the machine between the page seeing its moment and the press
// reaching it: such a ride says nothing of the game.
const PRESS_OFF_MS = 300;

// A failure of a ride: marked pressesOff when a press landed more than PRESS_OFF_MS off.
function rideFailure(message, off) {
  const e = new Error(off > PRESS_OFF_MS ?
      `${message}, but a press reached the page ${off.toFixed(0)} ms of the game's clock off its ` +
      'moment' : message);
  e.pressesOff = off > PRESS_OFF_MS;
  return e;
}

// ride(), and once more when it failed only because a press landed too far off its moment; a
// ride whose presses came on time and missed fails.
async function rideTwiceIfOff(ride) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await ride();
    } catch (e) {
      if (!e.pressesOff || attempt === 2) throw e;
      console.log(`${e.message}: the ride is played again`);
    }
  }
}

// promise, or a failure saying what did not end after ms (marked late).
function within(promise, ms, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => {
      const e = new Error(`${what} did not end within ${ms / 1000} s`);
      e.late = true;
      reject(e);
    }, ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

module.exports = {
  DEMO_SECONDS, STORE, SCORE_PATH, TITLE_SCORE, RIDE_SCORE, sleep, fail, readBmp, putScore,
  readScore, inStore, waitUntil, firstPresent, settle, differingShare, rideKeys, gamePicture,
  canvasPicture, differingPixels, goalTime, parseScore, checkPanel, toTitle, drawsAgain, pacedMs,
  playPaced, recordArrivals, arrivalsOff, rideFailure, rideTwiceIfOff, within,
};
