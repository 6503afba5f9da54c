// A smoke set of the page's end-to-end checks for any browser engine: the title against the
// desktop's picture, a second tab refused, the demo to its end, and a full ride by keyboard to
// BRAVO whose time the title's ranking shows after a reload. The steps know no engine: each
// engine comes as a thin adapter of tabs (puppeteer_tabs.js for Firefox ESR over WebDriver
// BiDi, webdriver_tabs.js for WebKit). Prints what the page finds missing in the engine (a
// running sound device on a machine without one, say), which fails nothing.
// QD_E2E_ONLY=<pattern> runs only some steps.
// Usage: node smoke.js firefox|webkit <page folder> <golden title .bmp> [screenshot folder]
'use strict';
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve.js');
const {judgePace} = require('./pace.js');
const {
  DEMO_SECONDS, TITLE_SCORE, RIDE_SCORE, fail, readBmp, putScore, readScore, waitUntil,
  settle, differingShare, rideKeys, gamePicture, canvasPicture, differingPixels, goalTime,
  parseScore, checkPanel, toTitle, drawsAgain, pacedMs, playPaced, recordArrivals, arrivalsOff,
  rideFailure, rideTwiceIfOff, within,
} = require('./shared.js');

// shot(tab, name) saves a screenshot of the tab as name.png in folder (when there is one).
function shooter(folder) {
  return async (tab, name) => {
    if (!folder) return;
    fs.mkdirSync(folder, {recursive: true});
    await tab.screenshot(path.join(folder, name + '.png'));
  };
}

// A new tab of context whose page is width x height CSS pixels (options: as newTab's).
async function openTab(context, width, height, options) {
  const tab = await context.newTab(width, height, options);
  const size = await tab.evaluate(() => [innerWidth, innerHeight]);
  if (size[0] !== width || size[1] !== height) {
    fail(`the page is ${size.join('x')}, not ${width}x${height}`);
  }
  return tab;
}

// Puts text as the stored SCORE.txt of the page at url, from its icon (a page of the same
// origin that runs no game).
async function storeScore(tab, url, text) {
  await tab.goto(url + 'icon.png');
  await putScore(tab, text);
}

// Records the page's presents and clicks from now on, then clicks its cover to start the game.
async function startGame(tab) {
  await tab.evaluate(() => {
    window.qdPresents = [];
    window.addEventListener('pointerdown', (e) => window.qdClicked = e.timeStamp, true);
    Module.qdPresented = (started, ended) => window.qdPresents.push([started, ended]);
    // Looked for just before the game's main, which the click starts.
    Module.qdStepTrace = (text) => window.qdStepTraceText = text;
  });
  await tab.click(400, 300);
}

async function altPress(tab, name) {
  await tab.keyDown('Alt');
  await tab.press(name);
  await tab.keyUp('Alt');
}

// What the page uses and finds missing in this browser: none of it stops the game.
function missing(tab) {
  return tab.evaluate(() => {
    const lacks = [];
    const sdl = window.Module && window.Module.SDL2;
    const audio = sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    if (!window.AudioContext && !window.webkitAudioContext) {
      lacks.push('AudioContext');
    } else if (audio !== 'running') {
      lacks.push(`a running sound device (the page's AudioContext: ${audio})`);
    }
    if (!navigator.locks) lacks.push('Web Locks (a second tab is not refused)');
    if (!window.indexedDB) lacks.push('IndexedDB (times last for the visit only)');
    if (!navigator.getGamepads) lacks.push('the Gamepad API');
    if (!document.documentElement.requestFullscreen) lacks.push('the Fullscreen API');
    return lacks;
  });
}

// The demo's pace by the game's own account: its step trace, handed over when Esc on the title
// ends the game. The wall figure is printed, never judged; the demo fails when the program is
// at fault (pace.js), when it never ends (settle fails then) or when it ends before its
// model's time, which no busy machine causes.
async function judgeDemo(tab, took) {
  console.log(`demo took ${took.toFixed(3)} s on the wall clock (model: ${DEMO_SECONDS} s)`);
  if (took < DEMO_SECONDS * 0.99) {
    fail(`the demo ended after ${took.toFixed(3)} s, before the model's ${DEMO_SECONDS} s`);
  }
  await tab.press('Escape');
  await waitUntil(tab, () => window.qdStepTraceText !== undefined, null, 20000,
      'the game handed over no step trace as it ended');
  const verdict = judgePace(await tab.evaluate(() => window.qdStepTraceText));
  console.log(`pace: ${verdict.line}`);
  for (const fault of verdict.faults) console.log(`pace fault: ${fault}`);
  if (!verdict.pass) fail(`the demo's pace is the program's fault: ${verdict.faults.join('; ')}`);
}

// A second tab of the page is refused while the first one plays; the first comes back to the
// front, with the focus. The game takes a click that comes with the focus (within 150 ms of
// it) for the click that brought its window forward, not for the game: the first tab is
// ready for clicks once 300 ms of its own time have passed since it got the focus back.
async function secondTabRefused(context, first, url, shot) {
  await first.evaluate(() => {
    window.qdFocusedAt = null;
    window.addEventListener('focus', () => window.qdFocusedAt = performance.now());
  });
  const second = await context.newTab();
  await second.goto(url);
  await second.click(400, 300);
  await waitUntil(second, () => getComputedStyle(document.getElementById('ended')).display !==
      'none', null, 20000, 'the second tab did not end');
  const line = await second.evaluate(() => document.getElementById('ended').textContent);
  if (!line.includes('already open in another tab')) fail(`the second tab says "${line}"`);
  await shot(second, 'second_tab');
  await second.close();
  await first.front();
  await waitUntil(first, () => document.visibilityState === 'visible', null, 10000,
      'the first tab did not come back to the front');
  await waitUntil(first, () => document.hasFocus() &&
      (window.qdFocusedAt === null || performance.now() - window.qdFocusedAt > 300), null, 10000,
      'the first tab did not get the focus back');
}

// The title as on the desktop, what the page lacks, a second tab refused, and the demo, clicked
// on the title, to its end.
async function titleAndDemo(context, url, {golden, shot, engine}) {
  const tab = await openTab(context, 800, 600);
  await storeScore(tab, url, TITLE_SCORE);
  await tab.goto(url);
  await startGame(tab);
  await toTitle(tab);
  await shot(tab, 'title');
  const lacks = await missing(tab);
  console.log(lacks.length ? `${engine} lacks: ${lacks.join('; ')}` :
    `${engine} lacks nothing the page uses`);
  // The title's one difference from the desktop's picture is the ghost line under the buttons.
  const share = await differingShare(tab, readBmp(golden));
  console.log(`title differs from the desktop's in ${(share * 100).toFixed(2)} % of its pixels`);
  if (share > 0.02) fail(`the title differs from the desktop's in ${(share * 100).toFixed(1)} %`);

  await secondTabRefused(context, tab, url, shot);

  await tab.click(400, 500);  // DEMO
  const clicked = await tab.evaluate(() => window.qdClicked);
  await drawsAgain(tab, 5000);
  const ended = await settle(tab, 3000, 120000);
  await shot(tab, 'demo_end');
  await judgeDemo(tab, (ended - clicked) / 1000);
}

// From a fresh store to BRAVO by keyboard: the time ranked on the goal screen and in the
// stored SCORE.txt, and after a reload on the title's ranking panel. The keys are pressed by
// the game's own clock; the ride is played again, once, when it missed BRAVO only because the
// machine held a press back (rideTwiceIfOff). With slowBy (a tab that can be opened
// slowable), the page's clock runs that many times slower than real time from the ready screen
// to the goal screen. Returns how many times longer than the game's own clock the ride took in
// real time.
async function rideToBravo(context, url, {shot, slowBy}) {
  const tab = await openTab(context, 800, 600, {slowable: Boolean(slowBy)});
  return rideTwiceIfOff(() => rideOnce(tab, url, shot, slowBy));
}

async function rideOnce(tab, url, shot, slowBy) {
  await storeScore(tab, url, RIDE_SCORE);
  const old = parseScore(RIDE_SCORE);
  await tab.goto(url);
  await startGame(tab);
  await toTitle(tab);
  const small = await gamePicture(tab, 'ImgS_TIME.gif');
  const large = await gamePicture(tab, 'ImgL_TIME.gif');
  const headlines = await gamePicture(tab, 'ImgCOM_S.gif');
  checkPanel(await canvasPicture(tab), small, old.totals, 'before the ride');

  await altPress(tab, 'KeyK');
  await settle(tab, 1000, 10000);
  await tab.press('Space');  // the approach, to the ready screen
  await drawsAgain(tab, 5000);
  await settle(tab, 1500, 20000);
  await shot(tab, 'ride_ready');
  const first = await tab.evaluate(() => window.qdPresents.length);
  const keys = rideKeys();
  const from = await pacedMs(tab);
  await recordArrivals(tab, 'keydown');
  if (slowBy) await tab.slowClock(slowBy);
  const realFrom = slowBy ? await tab.evaluate(() => window.qdRealNow()) : 0;
  await tab.press('Space');  // the ride
  await drawsAgain(tab, 2000);
  const late = await playPaced(tab, keys, from, ({key}) => tab.press(key));
  const ended = await settle(tab, 3000, 240000);
  // The real time of the ride's last frame: now, less the quiet since, which ran slowBy times
  // slower than real time.
  const realEnd = slowBy ? await tab.evaluate((ended, f) =>
    window.qdRealNow() - (performance.now() - ended) * f, ended, slowBy) : 0;
  if (slowBy) await tab.slowClock(1);
  const rode = ended - await tab.evaluate((i) => window.qdPresents[i][0], first);
  const paced = await pacedMs(tab) - from;
  const off = await arrivalsOff(tab, keys, from);
  await shot(tab, 'ride_goal');
  console.log(`ride by keys: ${(rode / 1000).toFixed(2)} s from its first frame to the goal ` +
              `screen (the game's clock ran ${(paced / 1000).toFixed(2)} s); the game's clock was at most ${late.toFixed(0)} ms past a key's moment ` +
              `when the page saw it, and the presses reached the page within ${off.toFixed(0)} ` +
              'ms of their moments by that clock');

  const goal = await canvasPicture(tab);
  const headline = differingPixels(goal, 260, 40, headlines, 0, 0, 300, 60);
  if (headline > 300 * 60 * 0.02) {
    throw rideFailure(`no "BRAVO !" on the goal screen (${headline} pixels differ)`, off);
  }
  const time = goalTime(goal, large);
  console.log(`the goal screen shows ${(time / 100).toFixed(2)} s`);

  // The game's page is of the store's origin: it reads the store as well as the icon would.
  const stored = parseScore(await readScore(tab));
  const want = [...old.totals, time].sort((a, b) => a - b).slice(0, 5);
  if (stored.speedClass !== 1 || stored.totals.join() !== want.join()) {
    fail(`the stored times are ${stored.totals} (class ${stored.speedClass}), not ${want}`);
  }

  await tab.reload();
  await startGame(tab);
  await toTitle(tab);
  await shot(tab, 'ride_reloaded');
  checkPanel(await canvasPicture(tab), small, want, 'after the reload');
  return (slowBy ? realEnd - realFrom : rode) / paced;
}

const ENGINES = {
  firefox: () => require('./puppeteer_tabs.js').launchFirefox(),
  webkit: () => require('./webdriver_tabs.js').launchWebKit(),
};

// How long a step may take at the most: a browser that stops answering fails it instead of
// holding the pass forever.
const STEP_MS = 300000;

// Each step in a context of its own, so that a failed one leaves the next a clean browser.
const STEPS = [
  {name: 'title, second tab and demo', run: titleAndDemo},
  {name: 'keyboard ride to BRAVO, then a reload', run: rideToBravo},
];

async function main() {
  const [engineName, pageDir, golden, shotDir] = process.argv.slice(2);
  if (!ENGINES[engineName] || !pageDir || !golden) {
    fail('usage: node smoke.js firefox|webkit <page folder> <golden title .bmp> [shots]');
  }
  const server = await serve(pageDir);
  const shot = shooter(shotDir);
  let engine = null;
  let named = false;
  let failed = 0;
  // QD_E2E_ONLY (a pattern) runs only the steps whose names match it.
  const only = process.env.QD_E2E_ONLY ? new RegExp(process.env.QD_E2E_ONLY) : null;
  const steps = STEPS.filter((step) => !only || only.test(step.name));
  if (steps.length === 0) {
    // No browser started for nothing: a pass of Chromium's checks alone stays alone.
    console.log(`${engineName}: no step matches QD_E2E_ONLY`);
    await server.close();
    return;
  }
  try {
    engine = await ENGINES[engineName]();
    for (const {name, run} of steps) {
      const context = await engine.newContext();
      if (!named) console.log(`${engineName}: ${engine.version}`);
      named = true;
      try {
        await within(run(context, server.url, {golden, shot, engine: engineName}), STEP_MS,
            'the step');
        console.log(`PASS: ${engineName}: ${name}`);
      } catch (e) {
        failed++;
        console.log(`FAIL: ${engineName}: ${name}: ${e.message}`);
      } finally {
        await within(context.close(), 30000, 'closing the browser').catch(() => {});
      }
    }
  } finally {
    if (engine) await within(engine.close(), 30000, 'closing the browser').catch(() => {});
    await server.close();
  }
  process.exitCode = failed ? 1 : 0;
}

module.exports = {shooter, rideToBravo};

if (require.main === module) {
  main().catch((e) => {
    console.log(`FAIL: ${e.message}`);
    process.exitCode = 1;
  }).finally(() => {
    // A step that failed by time may leave a request to a browser hanging: it holds no exit.
    setTimeout(() => process.exit(), 10000).unref();
  });
}
