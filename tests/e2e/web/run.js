// End to end in Debian's Chromium: the page served on 127.0.0.1 reaches its title (compared
// with the desktop's title picture), opens the sound device on the first click, hides the
// pointer in keyboard mode, shows the demo to its end at the model's pace by its own account
// (its step trace, judged by pace.js; the wall time is only printed), refuses a second
// tab, shows the game's warning for a bad stored SCORE.txt without touching it, and says once
// that times last for the visit where the browser keeps nothing. Prints the page's figures
// (load to opening picture, present times at 1920x1080).
// A full player ride by keyboard reaches BRAVO and its time stays ranked after a reload; a
// pad plays through the browser's Gamepad API; a phone plays by touch (touch_checks.js).
// The best ride is shared as a link, raced as a rival from it and from a dropped file, and
// replayed (share_checks.js).
// QD_E2E_ONLY=<pattern> runs only some checks.
// Usage: node run.js <page folder> <golden title .bmp> [screenshot folder]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');
const {judgePace} = require('./pace.js');
const {puppeteerContext} = require('./puppeteer_tabs.js');
const {
  DEMO_SECONDS, TITLE_SCORE, sleep, fail, readBmp, putScore, readScore, firstPresent, settle,
  differingShare, canvasPicture, differingPixels, toTitle, drawsAgain, gamePicture, goalTime,
  parseScore, checkPanel, RIDE_SCORE, rideKeys, inStore, within, pacedMs, playPaced, recordArrivals,
  arrivalsOff, rideFailure, rideTwiceIfOff,
} = require('./shared.js');
const {shooter, rideToBravo} = require('./smoke.js');

const [pageDir, goldenTitle, shotDir] = process.argv.slice(2);
const CHROMIUM = process.env.QD_CHROMIUM || '/usr/bin/chromium';
// How much the throttled page's processor is slowed, and for how long.
const THROTTLE_RATE = 20;
const THROTTLE_MS = 4000;
// A speed class out of range: the invalid-data warning.
const BAD_SCORE = '8\r\n4523,0,4,5,2,3\r\n6107,1,0,1,0,7\r\n18000,0,0,0,0,0\r\n' +
    '18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n';

// Every present of the page, [started, ended] in the page's milliseconds, from before its
// first script on; with trace, the game's step trace lands in window.qdStepTraceText when the
// game ends.
async function watchPresents(page, trace) {
  await page.evaluateOnNewDocument((trace) => {
    window.qdPresents = [];
    // When the last click went down, in the page's milliseconds.
    window.addEventListener('pointerdown', (e) => window.qdClicked = e.timeStamp, true);
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => {
        module = value;
        value.qdPresented = (started, ended) => window.qdPresents.push([started, ended]);
        if (trace) value.qdStepTrace = (text) => window.qdStepTraceText = text;
      },
    });
  }, Boolean(trace));
}

// Runs fn(page) on a page of the context on the game's origin that runs no game (the page's
// icon).
async function onIcon(context, url, fn) {
  const page = await context.newPage();
  await page.goto(url + 'icon.png');
  const result = await fn(page);
  await page.close();
  return result;
}

// Puts text as SCORE.txt into the page's lasting store, as the page itself would keep it.
function storeScore(context, url, text) {
  return onIcon(context, url, (page) => putScore(page, text));
}

// SCORE.txt as the lasting store holds it, or null.
function storedScore(context, url) {
  return onIcon(context, url, readScore);
}

async function shot(page, name) {
  if (!shotDir) return;
  fs.mkdirSync(shotDir, {recursive: true});
  await page.screenshot({path: path.join(shotDir, name + '.png')});
}

// Opens the page (after prepare(page), when given) and clicks its cover; returns the page.
// With trace, the game hands over its step trace when it ends (stepTrace below).
async function openGame(context, url, width, height, prepare, trace) {
  const page = await context.newPage();
  if (prepare) await prepare(page);
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') console.log(`page says: ${m.text()}`);
  });
  await page.setViewport({width, height});
  await watchPresents(page, trace);
  await page.goto(url);
  await page.waitForSelector('#cover', {visible: true});
  await shot(page, `cover_${width}x${height}`);
  if (await page.evaluate(() => window.qdPresents.length) !== 0) {
    fail('the game drew before the first click');
  }
  await page.mouse.click(width / 2, height / 2);
  return page;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const checks = [];
function check(name, fn) {
  checks.push({name, fn});
}

// The title as on the desktop; the sound device opens on the first click; Alt+K hides the
// pointer.
check('title and sound', async (browser, url) => {
  const context = await browser.createBrowserContext();
  await storeScore(context, url, TITLE_SCORE);
  const page = await openGame(context, url, 800, 600);
  const {clicked, first} = await firstPresent(page);
  console.log(`click to opening picture: ${(first - clicked).toFixed(0)} ms; ` +
              `page load to opening picture (click at once): ${first.toFixed(0)} ms`);
  await settle(page, 2000, 30000);
  await shot(page, 'title');
  const audio = await page.evaluate(() => {
    const sdl = window.Module && window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
  });
  if (audio !== 'running') fail(`the sound device is not running after the click (${audio})`);
  // The title's one difference from the desktop's picture is the ghost line under the buttons.
  const share = await differingShare(page, readBmp(goldenTitle));
  console.log(`title differs from the desktop's in ${(share * 100).toFixed(2)} % of its pixels`);
  if (share > 0.02) fail(`the title differs from the desktop's in ${(share * 100).toFixed(1)} %`);
  // Keyboard mode hides the pointer over the canvas.
  const cursor = () => page.$eval('#canvas', (e) => getComputedStyle(e).cursor);
  if (await cursor() === 'none') fail('the pointer is hidden in mouse mode');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyK');
  await page.keyboard.up('Alt');
  await settle(page, 1000, 10000);
  await shot(page, 'title_keyboard');
  if (await cursor() !== 'none') fail('the pointer stays in keyboard mode');
  await context.close();
});

// Ends the game with Esc on a title screen and returns the step trace it handed over.
async function stepTrace(page) {
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.qdStepTraceText !== undefined, {timeout: 20000});
  return page.evaluate(() => window.qdStepTraceText);
}

// The demo, clicked on the title of a 1920x1080 page, comes to its end at the model's pace by
// the game's own account; the wall time from the click to its last frame is printed, never
// judged (bench/pace/demo_pace.sh times it). The presents meanwhile give the present figure.
// A second tab of the page is refused meanwhile.
check('demo, present and second tab', async (browser, url) => {
  const context = await browser.createBrowserContext();
  await storeScore(context, url, TITLE_SCORE);
  const page = await openGame(context, url, 1920, 1080, null, true);
  await firstPresent(page);
  await settle(page, 2000, 30000);
  const before = await page.evaluate(() => window.qdPresents.length);
  // DEMO at picture pixel (400, 500): the picture is 1440x1080 at x 240, a scale of 1.8.
  await page.mouse.click(240 + 400 * 1.8, 500 * 1.8);
  const clicked = await page.evaluate(() => window.qdClicked);

  await sleep(5000);
  const second = await context.newPage();
  await second.goto(url);
  await shot(second, 'second_tab_cover');
  await second.mouse.click(400, 300);
  await second.waitForSelector('#ended', {visible: true, timeout: 20000});
  const line = await second.$eval('#ended', (e) => e.textContent);
  if (!line.includes('already open in another tab')) fail(`the second tab says "${line}"`);
  await shot(second, 'second_tab');
  await second.close();

  const ended = await settle(page, 3000, 120000);
  await shot(page, 'demo_end');
  const took = (ended - clicked) / 1000;
  console.log(`demo took ${took.toFixed(3)} s from the click to its last frame ` +
              `(model: ${DEMO_SECONDS} s)`);
  const times = await page.evaluate((from) => window.qdPresents.slice(from).map((p) => p[1] - p[0]),
      before);
  console.log(`present at 1920x1080 over ${times.length} frames: p50 ` +
              `${median(times).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms`);
  const verdict = judgePace(await stepTrace(page));
  console.log(`pace: ${verdict.line}`);
  for (const fault of verdict.faults) console.log(`pace fault: ${fault}`);
  if (!verdict.pass) fail(`the demo's pace is the program's fault: ${verdict.faults.join('; ')}`);
  await context.close();
});

// A bad stored SCORE.txt: the game's warning on the canvas, and the file left as it was.
check('bad SCORE.txt', async (browser, url) => {
  const context = await browser.createBrowserContext();
  await storeScore(context, url, BAD_SCORE);
  const page = await openGame(context, url, 800, 600);
  await sleep(5000);
  await shot(page, 'bad_score');
  // The warning's dark box, not the title: far from the golden title.
  const share = await differingShare(page, readBmp(goldenTitle));
  if (share < 0.5) fail('a bad SCORE.txt shows the title instead of the warning');
  await page.close();
  const kept = await storedScore(context, url);
  if (kept !== BAD_SCORE) fail(`the bad SCORE.txt was changed to ${JSON.stringify(kept)}`);
  await context.close();
});

// A browser that keeps nothing for the page: the game plays on and the page says so once.
check('no IndexedDB', async (browser, url) => {
  const context = await browser.createBrowserContext();
  const game = await openGame(context, url, 800, 600, (p) => p.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {get: () => undefined});
  }));
  await firstPresent(game);
  await settle(game, 2000, 30000);
  await shot(game, 'no_indexeddb');
  const notice = await game.$eval('#notice', (e) => ({
    shown: getComputedStyle(e).display !== 'none',
    text: e.textContent,
  }));
  if (!notice.shown || !notice.text.includes('best times last only until')) {
    fail(`no note that the times last for this visit only (${JSON.stringify(notice)})`);
  }
  await context.close();
});

// Runs fn(pixels, width, height, arg) in the page over the RGBA pixels of a screenshot of it:
// what the player sees, buttons and lines over the canvas included (device pixel ratio 1).
async function inScreenshot(page, fn, arg) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (png, source, arg) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const shot = document.createElement('canvas');
    shot.width = image.width;
    shot.height = image.height;
    const context = shot.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, shot.width, shot.height).data;
    return new Function('p', 'w', 'h', 'arg', 'return (' + source + ')(p, w, h, arg);')(
        pixels, shot.width, shot.height, arg);
  }, png, fn.toString(), arg);
}

// The share of the game's picture that the page covers: pixels of the screenshot that differ
// from the canvas within the 4:3 rectangle the canvas fits the picture into.
function coveredShare(page) {
  return inScreenshot(page, (seen, w, h) => {
    const pw = Math.min(w, Math.floor(h * 4 / 3));
    const ph = Math.min(h, Math.floor(w * 3 / 4));
    const x0 = Math.floor((w - pw) / 2);
    const y0 = Math.floor((h - ph) / 2);
    const drawn = document.getElementById('canvas').getContext('2d').getImageData(0, 0, w, h).data;
    let differing = 0;
    for (let y = y0; y < y0 + ph; y++) {
      for (let i = (y * w + x0) * 4; i < (y * w + x0 + pw) * 4; i += 4) {
        const d = Math.max(Math.abs(seen[i] - drawn[i]), Math.abs(seen[i + 1] - drawn[i + 1]),
            Math.abs(seen[i + 2] - drawn[i + 2]));
        if (d > 8) differing++;
      }
    }
    return differing / (pw * ph);
  });
}

// The smallest rectangle of the screenshot holding every pixel that is not black, as
// {x, y, w, h}.
function litBox(page) {
  return inScreenshot(page, (p, w, h) => {
    let x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        const i = (y * w + x) * 4;
        if (Math.max(p[i], p[i + 1], p[i + 2]) > 8) {
          x0 = Math.min(x0, x);
          x1 = Math.max(x1, x);
          y0 = Math.min(y0, y);
          y1 = Math.max(y1, y);
        }
      }
    }
    return {x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1};
  });
}

// The warning for a bad stored SCORE.txt keeps its own shape and size on a wide and a tall
// page, centred, as on a desktop (where it is a small window of its own): the same rectangle
// as on a page of the game's own size, never stretched to the page; its OK button answers a
// click where the page shows it.
check('bad SCORE.txt warning shape', async (browser, url) => {
  let own = null;
  for (const [width, height] of [[800, 600], [1920, 1080], [600, 1000]]) {
    const context = await browser.createBrowserContext();
    await storeScore(context, url, BAD_SCORE);
    const page = await openGame(context, url, width, height);
    await sleep(5000);
    await shot(page, `bad_score_${width}x${height}`);
    // The page's own buttons are not the warning's (their place has a check of its own).
    await page.$$eval('#fullscreen, #share', (all) => all.forEach((e) => e.style.display = 'none'));
    const box = await litBox(page);
    const size = `${width}x${height}`;
    console.log(`the warning at ${size}: ${box.w}x${box.h} at ${box.x}, ${box.y}`);
    own = own || box;
    if (box.w !== own.w || box.h !== own.h) {
      fail(`at ${size} the warning is ${box.w}x${box.h}, not ${own.w}x${own.h}`);
    }
    if (Math.abs(box.x * 2 + box.w - width) > 1 || Math.abs(box.y * 2 + box.h - height) > 1) {
      fail(`at ${size} the warning is not centred (${box.x}, ${box.y})`);
    }
    if (box.w >= width && box.h >= height) fail(`at ${size} the warning fills the page`);
    // A click on its OK button, where the page shows it, closes it and ends the game.
    await page.mouse.click(box.x + box.w / 2, box.y + Math.round(box.h * 0.85));
    await page.waitForSelector('#ended', {visible: true, timeout: 10000})
        .catch(() => fail(`at ${size} a click on OK did not close the warning`));
    await context.close();
  }
});

// The full-screen button's opacity once its fading has ended.
async function fullscreenOpacity(page) {
  await sleep(700);
  return page.$eval('#fullscreen', (e) => Number(getComputedStyle(e).opacity));
}

// The full-screen button covers none of the title's picture (the ghost line at its foot
// included) on a 4:3 page, a wide one and a tall one: it stays in the black bars where they
// have room for it, and on a 4:3 page shows only while the pointer moves.
check('full-screen button over no picture', async (browser, url) => {
  for (const [width, height, bars] of [[800, 600, false], [1920, 1080, true], [600, 1000, true]]) {
    const context = await browser.createBrowserContext();
    await storeScore(context, url, TITLE_SCORE);
    const page = await openGame(context, url, width, height);
    await firstPresent(page);
    await settle(page, 2000, 30000);
    const size = `${width}x${height}`;
    if (!bars) {
      await page.mouse.move(width / 3, height / 3);
      if (await fullscreenOpacity(page) === 0) fail(`at ${size} a moving pointer shows no button`);
      await page.waitForFunction(
          () => getComputedStyle(document.getElementById('fullscreen')).opacity === '0',
          {timeout: 10000});
    } else if (await fullscreenOpacity(page) === 0) {
      fail(`at ${size} the button is hidden though the bars have room for it`);
    }
    await shot(page, `fullscreen_button_${size}`);
    const share = await coveredShare(page);
    console.log(`at ${size} the page covers ${(share * 100).toFixed(3)} % of the picture`);
    if (share > 0) fail(`at ${size} the page covers ${(share * 100).toFixed(3)} % of the picture`);
    await context.close();
  }
});

// A page whose every step overruns its period (a slow phone, a throttled tab) still gives
// the browser its turn between steps: with the processor slowed many times during the demo,
// the browser's animation frames (in which it paints the canvas) keep coming and the game's
// frames reach the canvas, instead of the page freezing until the ride ends.
check('throttled page', async (browser, url) => {
  const context = await browser.createBrowserContext();
  await storeScore(context, url, TITLE_SCORE);
  const page = await openGame(context, url, 1920, 1080);
  await firstPresent(page);
  await settle(page, 2000, 30000);
  // DEMO at picture pixel (400, 500), as in the demo check.
  await page.mouse.click(240 + 400 * 1.8, 500 * 1.8);
  await sleep(4000);  // past the approach, into the ride
  await page.evaluate(() => {
    window.qdFrames = [];
    // When each animation frame's callback ran, after the task before it.
    const frame = () => {
      window.qdFrames.push(performance.now());
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const cdp = await page.target().createCDPSession();
  const throttledFrom = await page.evaluate(() => performance.now());
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: THROTTLE_RATE});
  await sleep(THROTTLE_MS);
  // A page that never gives the browser its turn answers nothing until its ride ends.
  const answered = await Promise.race([
    cdp.send('Emulation.setCPUThrottlingRate', {rate: 1}).then(() => true),
    sleep(20000).then(() => false),
  ]);
  if (!answered) fail('the page froze while throttled: no answer for 20 s');
  // Each game frame of the throttled window, and whether the browser painted (ran an
  // animation frame) between it and the next one.
  const {presents, unpainted, longest} = await page.evaluate((from, until) => {
    const ends = window.qdPresents.map((p) => p[1]).filter((t) => t >= from && t <= until);
    const frames = window.qdFrames.filter((t) => t >= from && t <= until);
    const unpainted = ends.slice(1).filter((end, i) =>
      !frames.some((t) => t > ends[i] && t <= end)).length;
    const longest = Math.max(0, ...frames.slice(1).map((t, i) => t - frames[i]));
    return {presents: ends.length, unpainted, longest};
  }, throttledFrom, throttledFrom + THROTTLE_MS);
  console.log(`throttled ${THROTTLE_RATE}x for ${THROTTLE_MS} ms: ${presents} presents, ` +
              `${unpainted} not painted before the next, longest gap between animation frames ` +
              `${longest.toFixed(0)} ms`);
  if (presents < 2) fail(`only ${presents} presents while throttled: the demo did not run`);
  if (unpainted > 0) fail(`${unpainted} of ${presents} frames never reached the screen`);
  await context.close();
});

// A phone's small screen: the page fits the picture to any canvas, so the game starts and
// shows its picture instead of the desktop's warning that the screen is below 800x600.
check('small screen', async (browser, url) => {
  const context = await browser.createBrowserContext();
  await storeScore(context, url, TITLE_SCORE);
  const page = await openGame(context, url, 390, 700, async (p) => {
    const cdp = await p.target().createCDPSession();
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 700,
      deviceScaleFactor: 1, mobile: false, screenWidth: 390, screenHeight: 700});
  });
  const screen = await page.evaluate(() => [window.screen.width, window.screen.height]);
  if (screen[0] !== 390 || screen[1] !== 700) fail(`the screen is ${screen.join('x')}, not 390x700`);
  await firstPresent(page);
  await settle(page, 2000, 30000);
  await shot(page, 'small_screen');
  if (await page.$eval('#ended', (e) => getComputedStyle(e).display !== 'none')) {
    fail('the game ended on a small screen');
  }
  await context.close();
});

// ---- A full player ride by keyboard, the reload, and pads ----

// From a fresh store to BRAVO by keyboard, then a reload: the steps every engine runs.
check('player ride by keyboard to BRAVO, then a reload', async (browser, url) => {
  const context = puppeteerContext(await browser.createBrowserContext());
  await rideToBravo(context, url, {shot: shooter(shotDir)});
  await context.close();
});

// The keyed ride on a page slowed below real time, as a busy machine or a slow phone slows
// it: the keys follow the game's own clock, so the same ride reaches BRAVO, only later in real
// time. The schedule on a wall clock holds for a page within 2 % of real time
// (keyed_ride_test); this page's clock runs half as fast again as real time, whatever the
// machine, and the ride must take that much longer in real time, or the game did not pace by
// the page's clock and the check proved nothing.
const SLOW_RIDE_BY = 1.5;
check('slowed page: player ride by keyboard to BRAVO', async (browser, url) => {
  const context = puppeteerContext(await browser.createBrowserContext());
  const slower = await rideToBravo(context, url, {shot: shooter(null), slowBy: SLOW_RIDE_BY});
  console.log(`the page's clock ${SLOW_RIDE_BY} times slower than real time: the ride took ` +
              `${slower.toFixed(2)} times its own clock in real time`);
  if (slower < SLOW_RIDE_BY * 0.95) {
    fail(`the ride took only ${slower.toFixed(2)} times its own clock in real time, on a page ` +
         `slowed ${SLOW_RIDE_BY} times`);
  }
  await context.close();
});

// A standard pad through the browser's Gamepad API, there before the page loads: the page
// sees it through navigator.getGamepads() and the gamepadconnected event.
function installPad(page) {
  return page.evaluateOnNewDocument(() => {
    const pad = {
      id: 'Quillamar test pad (STANDARD GAMEPAD)',
      index: 0,
      connected: true,
      mapping: 'standard',
      timestamp: performance.now(),
      buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
      axes: [0, 0, 0, 0],
      vibrationActuator: null,
    };
    Object.defineProperty(Navigator.prototype, 'getGamepads',
        {configurable: true, value: () => [pad, null, null, null]});
    // The browser's own button: standard index, held or not; the pad's time moves on.
    window.qdPadButton = (button, held) => {
      pad.buttons[button] = {pressed: held, touched: held, value: held ? 1 : 0};
      pad.timestamp = performance.now();
    };
    window.addEventListener('load', () => {
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    });
  });
}

// Presses and releases a pad button (standard index: 0 is south) as a hand would.
async function tapPad(page, button) {
  await page.evaluate((b) => window.qdPadButton(b, true), button);
  await sleep(150);
  await page.evaluate((b) => window.qdPadButton(b, false), button);
}

// The pad plays as on the desktop: its first press on the mouse-mode title switches to
// keyboard mode (the pointer goes), the next one runs the approach to the ready screen.
check('pad', async (browser, url) => {
  const context = await browser.createBrowserContext();
  await storeScore(context, url, TITLE_SCORE);
  const page = await openGame(context, url, 800, 600, installPad);
  await toTitle(page);
  const cursor = () => page.$eval('#canvas', (e) => getComputedStyle(e).cursor);
  if (await cursor() === 'none') fail('the pointer is hidden in mouse mode');
  await tapPad(page, 0);
  await settle(page, 1000, 10000);
  await shot(page, 'pad_keyboard_mode');
  if (await cursor() !== 'none') fail('the pad\'s first press did not switch to keyboard mode');
  const title = await canvasPicture(page);

  await tapPad(page, 0);
  await drawsAgain(page, 5000);
  await settle(page, 1500, 20000);
  await shot(page, 'pad_ready');
  // The ready screen shows the ride's background, not the title.
  const ready = await canvasPicture(page);
  const share = differingPixels(ready, 0, 0, title, 0, 0, 800, 600) / (800 * 600);
  if (share < 0.5) fail(`the pad's second press left the title on view (${share.toFixed(2)})`);
  await context.close();
});

// The phone's checks (touch_checks.js), with the helpers above.
require('./touch_checks.js')(check, {fail, sleep, shot, storeScore, storedScore, watchPresents,
  firstPresent, settle, drawsAgain, coveredShare, gamePicture, canvasPicture, differingPixels,
  goalTime, parseScore, checkPanel, pacedMs, playPaced, recordArrivals, arrivalsOff, rideFailure,
  RIDE_SCORE});

// Sharing the best ride, rivals from a link and a dropped file, the replay (share_checks.js).
require('./share_checks.js')(check, {fail, sleep, shot, openGame, firstPresent,
  settle, drawsAgain, inStore, gamePicture, canvasPicture, goalTime, onIcon});

// Puppeteer's own flags that keep a hidden page running at full speed.
const NO_THROTTLING = ['--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows'];

// Debian's Chromium on a fresh profile (gone with the browser); throttled: with the browser's
// own throttling of hidden pages, as players have it.
async function launchBrowser({throttled = false} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qd-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
    ignoreDefaultArgs: throttled ? NO_THROTTLING : [],
  });
  // The browser may still be writing its last files as it goes: the removal tries again.
  browser.once('disconnected', () => {
    try {
      fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
    } catch (e) {
      console.log(`the profile ${profile} stays: ${e.message}`);
    }
  });
  return browser;
}

// The page as a browser citizen: hidden and frozen pages, keys, leaving, tabs, offline.
require('./citizen.js')({check, fail, sleep, openGame, watchPresents, toTitle, settle, drawsAgain, shot,
  storeScore, storedScore, parseScore, rideKeys, launchBrowser, serve, pageDir, RIDE_SCORE,
  TITLE_SCORE, DEMO_SECONDS, pacedMs, playPaced, recordArrivals, arrivalsOff, rideFailure,
  rideTwiceIfOff});

// How long a check may take at the most. A check whose browser stops answering or dies fails
// with that said, and the next check gets a new browser: one lost browser costs one check, never
// the pass, which would otherwise wait for ever holding the browser.
const CHECK_MS = 300000;

// Ends browser, whatever state it is in: a polite close, else its processes are killed (the
// browser leads a process group of its own, its renderers and helpers in it).
async function endBrowser(browser) {
  await within(browser.close(), 30000, 'closing the browser').catch(() => {
    const child = browser.process();
    if (!child) return;
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch (e) {
      child.kill('SIGKILL');
    }
  });
}

// check's fn run against browser; fails when browser disconnects before the check ends.
function whileConnected(browser, run) {
  let onGone;
  const gone = new Promise((resolve, reject) => {
    onGone = () => {
      const e = new Error('the browser ended during the check (it crashed or was killed)');
      e.late = true;
      reject(e);
    };
    browser.once('disconnected', onGone);
  });
  return Promise.race([run(), gone]).finally(() => browser.off('disconnected', onGone));
}

async function main() {
  if (!pageDir || !goldenTitle) fail('usage: node run.js <page folder> <golden title .bmp> [shots]');
  const server = await serve(pageDir);
  let browser = await launchBrowser();
  let failed = 0;
  try {
    // QD_E2E_ONLY (a pattern) runs only the checks whose names match it.
    const only = process.env.QD_E2E_ONLY ? new RegExp(process.env.QD_E2E_ONLY) : null;
    for (const {name, fn} of checks.filter((c) => !only || only.test(c.name))) {
      try {
        await within(whileConnected(browser, () => fn(browser, server.url)), CHECK_MS, 'the check');
        console.log(`PASS: ${name}`);
      } catch (e) {
        failed++;
        console.log(`FAIL: ${name}: ${e.message}`);
        // A browser that died or hangs is replaced; a check that merely failed keeps it.
        if (!browser.connected || e.late) {
          await endBrowser(browser);
          browser = await launchBrowser();
        }
      }
    }
  } finally {
    await endBrowser(browser);
    await server.close();
  }
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.log(`FAIL: ${e.message}`);
  process.exitCode = 1;
}).finally(() => {
  // A check that failed by time may leave a request to the browser hanging: it holds no exit.
  setTimeout(() => process.exit(), 10000).unref();
});
