// The page as a browser citizen, in Debian's Chromium: a page that is hidden (with the
// browser's own throttling of hidden pages, which puppeteer turns off by default) or frozen
// stops the ride, the demo and the sounds, and the time away is not in the ride's time; the
// browser's keys pass while the game's are taken; leaving asks during a ride and not on the
// title; a refused second tab plays once the first is closed; after one visit the page
// starts without the network, and a changed page is fetched on the next visit.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');

const ROOT = path.join(__dirname, '..', '..', '..');
// How long the page is put away in the middle of a ride or the demo.
const AWAY_MS = 10000;
// A ride's and the demo's length counted the time away when they differ from the unhidden
// ones by half of it or more; less is a busy machine's lateness, printed but never judged.

module.exports = function register(h) {
  const {check, fail, sleep} = h;

  // Every time the page went away and came back, [what, performance.now()], from its start.
  function watchAway(page) {
    return page.evaluateOnNewDocument(() => {
      window.qdAway = [];
      const note = (what) => window.qdAway.push([what, performance.now()]);
      document.addEventListener('visibilitychange', () => note(document.visibilityState));
      document.addEventListener('freeze', () => note('frozen'));
      document.addEventListener('resume', () => note('resumed'));
      // And every key that reached it, with the game's clock then, for a ride that failed.
      window.qdKeysGot = [];
      addEventListener('keydown', (e) => window.qdKeysGot.push(
          `${e.code}@${window.Module && Module.qdPacedMs ? Module.qdPacedMs() : 0}`), true);
    });
  }

  // The stretches [from, until] the page spent away (hidden, frozen or both), by its own
  // account, from its list of events.
  function awaySpans(events) {
    const spans = [];
    let hidden = false;
    let frozen = false;
    let since = null;
    for (const [what, at] of events) {
      if (what === 'hidden' || what === 'visible') hidden = what === 'hidden';
      if (what === 'frozen' || what === 'resumed') frozen = what === 'frozen';
      if ((hidden || frozen) && since === null) since = at;
      if (!hidden && !frozen && since !== null) {
        spans.push([since, at]);
        since = null;
      }
    }
    return spans;
  }

  // The milliseconds the page spent away.
  async function awayMs(page) {
    const spans = awaySpans(await page.evaluate(() => window.qdAway));
    return spans.reduce((sum, [from, until]) => sum + until - from, 0);
  }

  // Brings the page to the front again, from behind another tab; returns when it is visible.
  async function showAgain(context, page, front) {
    const other = front || await context.newPage();
    await other.bringToFront();
    await page.bringToFront();
    await other.close();
    await page.waitForFunction(() => document.visibilityState === 'visible',
        {polling: 50, timeout: 5000}).catch(() => fail('the page did not become visible again'));
  }

  // Hides the page for ms behind another tab brought to the front; returns when it is
  // visible again. While it is hidden, during(page) runs once.
  async function hideFor(context, page, ms, during) {
    const front = await context.newPage();
    await front.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden',
        {polling: 50, timeout: 5000}).catch(() => fail('the page did not become hidden'));
    const until = Date.now() + ms;
    if (during) await during(page);
    await sleep(until - Date.now());
    await showAgain(context, page, front);
  }

  // Freezes the page for ms through the DevTools protocol (which hides it too, and leaves it
  // hidden when it makes it active again), then shows it.
  async function freezeFor(context, page, ms) {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Page.setWebLifecycleState', {state: 'frozen'});
    await sleep(ms);
    await cdp.send('Page.setWebLifecycleState', {state: 'active'});
    await cdp.detach();
    await showAgain(context, page, null);
  }

  // How many of the game's frames were presented while the page was away.
  async function presentsWhileAway(page) {
    const spans = awaySpans(await page.evaluate(() => window.qdAway));
    const ends = await page.evaluate(() => window.qdPresents.map((p) => p[1]));
    return ends.filter((end) => spans.some(([from, until]) => end > from + 50 && end < until))
        .length;
  }

  // A fresh page of the game on a store holding score, at the title.
  async function gameAtTitle(browser, url, score) {
    const context = await browser.createBrowserContext();
    await h.storeScore(context, url, score);
    const page = await h.openGame(context, url, 800, 600, watchAway);
    await h.toTitle(page);
    return {context, page};
  }

  // A player ride by the schedule's keys from the title to the goal screen, pressed by the
  // game's own clock. away(context, page), when given, runs once, when that clock reaches the
  // middle of the schedule's longest stretch without presses: the clock stands still while the
  // page is away, so the keys after it need no shift, and the time it takes to put the page
  // away and bring it back is the stretch's to absorb. Returns the ride's time in hundredths as
  // the store keeps it, how long the page was away and how many frames it presented meanwhile.
  async function ride(browser, url, away) {
    const {context, page} = await gameAtTitle(browser, url, h.RIDE_SCORE);
    const old = h.parseScore(h.RIDE_SCORE).totals;
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyK');
    await page.keyboard.up('Alt');
    await h.settle(page, 1000, 10000);
    await page.keyboard.press('Space');  // the approach, to the ready screen
    await h.drawsAgain(page, 5000);
    await h.settle(page, 1500, 20000);
    const keys = h.rideKeys();
    const gap = keys.slice(1).map((k, i) => [keys[i].ms, k.ms])
        .reduce((a, b) => (b[1] - b[0] > a[1] - a[0] ? b : a));
    const awayAt = (gap[0] + gap[1]) / 2;
    const presses = keys.map((k) => ({...k, press: true}));
    if (away) {
      presses.splice(presses.findIndex((p) => p.ms > awayAt), 0, {ms: awayAt, press: false});
    }
    const from = await h.pacedMs(page);
    await h.recordArrivals(page, 'keydown');
    await page.keyboard.press('Space');  // the ride
    await h.drawsAgain(page, 2000);
    await h.playPaced(page, presses, from,
        (p) => (p.press ? page.keyboard.press(p.key) : away(context, page)));
    await h.settle(page, 3000, 120000);
    const off = await h.arrivalsOff(page, keys, from);
    const stored = h.parseScore(await h.storedScore(context, url)).totals;
    const added = stored.filter((t) => !old.includes(t));
    if (added.length !== 1) {
      await h.shot(page, `ride_failed_${away ? 'away' : 'plain'}`);
      const got = await page.evaluate(() => window.qdKeysGot.join(' '));
      throw h.rideFailure(`the ride stored no new time (${stored}); the keys that reached the ` +
                          `page, at the game's clock: ${got}`, off);
    }
    const result = {time: added[0], away: await awayMs(page), whileAway: await presentsWhileAway(page)};
    await context.close();
    return result;
  }

  // The demo from its click to its last frame, less the time the page was away, in seconds;
  // away(context, page) runs once, a while into the ride.
  async function demo(browser, url, away) {
    const {context, page} = await gameAtTitle(browser, url, h.TITLE_SCORE);
    await page.mouse.click(400, 500);  // DEMO
    const clicked = await page.evaluate(() => window.qdClicked);
    await sleep(12000);
    await away(context, page);
    // The page is back before the game has drawn again: quiet is waited for only after that.
    await h.drawsAgain(page, 10000);
    const ended = await h.settle(page, 3000, 120000);
    const gone = await awayMs(page);
    const result = {seconds: (ended - clicked - gone) / 1000, away: gone,
      whileAway: await presentsWhileAway(page), events: await page.evaluate(() => window.qdAway)};
    await context.close();
    return result;
  }

  function within(value, want, what) {
    console.log(`${what}: ${value.toFixed(3)} (unhidden ${want.toFixed(3)})`);
    const bound = AWAY_MS / 2 / 1000;
    if (Math.abs(value - want) >= bound) {
      fail(`${what} is ${value.toFixed(3)}, ${bound} s or more off ${want.toFixed(3)}: ` +
           'it counted the time away');
    }
  }

  function wasAway(result, what) {
    console.log(`${what}: away ${(result.away / 1000).toFixed(2)} s, ` +
                `${result.whileAway} frames presented meanwhile`);
    if (result.away < AWAY_MS * 0.9) {
      fail(`${what}: the page was away only ${result.away} ms (${JSON.stringify(result.events)})`);
    }
    if (result.whileAway > 1) fail(`${what}: the game drew ${result.whileAway} frames while away`);
  }

  // Hidden for 10 s in the middle of a ride, behind another tab, with the browser's own
  // throttling of hidden pages: the ride stands still meanwhile and stores the time of the same
  // ride unhidden; the demo's length likewise, its sound held while it is hidden.
  check('hidden page pauses the ride and the demo', async (_, url) => {
    const browser = await h.launchBrowser({throttled: true});
    try {
      const plain = await h.rideTwiceIfOff(() => ride(browser, url, null));
      const hidden = await h.rideTwiceIfOff(() =>
        ride(browser, url, (context, page) => hideFor(context, page, AWAY_MS)));
      within(hidden.time / 100, plain.time / 100, 'the hidden ride\'s time (s)');
      wasAway(hidden, 'hidden ride');

      let sound = null;
      const shown = await demo(browser, url, (context, page) =>
        hideFor(context, page, AWAY_MS, async (p) => {
          await sleep(500);
          sound = await p.evaluate(() => Module.SDL2.audioContext.state);
        }));
      within(shown.seconds, h.DEMO_SECONDS, 'the hidden demo\'s length (s)');
      wasAway(shown, 'hidden demo');
      if (sound !== 'suspended') fail(`the sound is ${sound} while the page is hidden`);
    } finally {
      await browser.close();
    }
  });

  // Frozen for 10 s through the DevTools protocol in the middle of a ride and of the demo. A
  // frozen page runs no step at all, so the demo's length alone cannot tell whether the game's
  // clock stood still: the ride's time, read from that clock, can.
  check('frozen page pauses the ride and the demo', async (_, url) => {
    const browser = await h.launchBrowser({throttled: true});
    try {
      const plain = await h.rideTwiceIfOff(() => ride(browser, url, null));
      const still = await h.rideTwiceIfOff(() =>
        ride(browser, url, (context, page) => freezeFor(context, page, AWAY_MS)));
      within(still.time / 100, plain.time / 100, 'the frozen ride\'s time (s)');
      wasAway(still, 'frozen ride');

      const frozen = await demo(browser, url,
          (context, page) => freezeFor(context, page, AWAY_MS));
      within(frozen.seconds, h.DEMO_SECONDS, 'the frozen demo\'s length (s)');
      wasAway(frozen, 'frozen demo');
    } finally {
      await browser.close();
    }
  });

  // The game's keys are taken from the browser (their key-down prevented); the browser's own
  // keys pass: nothing prevents them, and Tab moves the focus as on any page.
  check('browser keys pass', async (browser, url) => {
    const context = await browser.createBrowserContext();
    await h.storeScore(context, url, h.TITLE_SCORE);
    const seen = [];
    const page = await h.openGame(context, url, 800, 600, async (p) => {
      await p.exposeFunction('qdKeySeen', (code, mods, prevented) => seen.push({code, mods,
        prevented}));
      // First of all listeners; the answer is read once every listener has had the key.
      await p.evaluateOnNewDocument(() => window.addEventListener('keydown', (e) => {
        const mods = ['ctrlKey', 'altKey', 'shiftKey'].filter((m) => e[m]).join('+');
        setTimeout(() => window.qdKeySeen(e.code, mods, e.defaultPrevented), 0);
      }, true));
    });
    await h.toTitle(page);
    const press = async (code, mods) => {
      for (const m of mods) await page.keyboard.down(m);
      await page.keyboard.press(code);
      for (const m of [...mods].reverse()) await page.keyboard.up(m);
      await sleep(200);
      return seen.filter((k) => k.code === code).pop();
    };
    // Key, modifiers held, whether the game takes it.
    const keys = [
      ['ArrowLeft', [], true], ['ArrowRight', [], true], ['Space', [], true],
      ['Space', ['Shift'], true], ['KeyG', [], true], ['KeyG', [], true], ['ArrowDown', [], true],
      ['PageDown', [], true], ['End', [], true], ['F12', [], true], ['KeyK', ['Alt'], true],
      ['KeyM', ['Alt'], true], ['Enter', [], true],
      ['Equal', ['Control'], false], ['Minus', ['Control'], false], ['Digit0', ['Control'], false],
      ['F11', [], false], ['KeyK', [], false], ['ArrowLeft', ['Alt'], false], ['Tab', [], false],
    ];
    const wrong = [];
    for (const [code, mods, game] of keys) {
      const k = await press(code, mods);
      const name = [...mods, code].join('+');
      if (!k) fail(`the page saw no key-down of ${name}`);
      if (k.prevented !== game) wrong.push(`${name} ${k.prevented ? 'prevented' : 'passed'}`);
    }
    // Tab, the last, is the browser's: the focus left the canvas.
    const focus = await page.evaluate(() => document.activeElement && document.activeElement.id);
    if (focus === 'canvas') wrong.push('Tab left the focus on the canvas');
    // Reloads last: the browser may act on them.
    for (const [code, mods] of [['F5', []], ['KeyR', ['Control']]]) {
      const k = await press(code, mods).catch(() => null);
      const name = [...mods, code].join('+');
      if (k && k.prevented) wrong.push(`${name} prevented`);
      if (!k) console.log(`${name}: the page went before it could say (the browser reloaded)`);
    }
    if (wrong.length) fail(`keys taken or passed wrongly: ${wrong.join(', ')}`);
    await context.close();
  });

  // Closing the page during a ride asks first (and staying keeps the ride); on the title it
  // closes at once.
  check('leaving asks during a ride', async (browser, url) => {
    const {context, page} = await gameAtTitle(browser, url, h.TITLE_SCORE);
    const asked = [];
    page.on('dialog', async (d) => {
      asked.push(d.type());
      await d.dismiss();
    });
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyK');
    await page.keyboard.up('Alt');
    await h.settle(page, 1000, 10000);
    await page.keyboard.press('Space');  // the approach
    await sleep(800);
    await page.close({runBeforeUnload: true});
    await sleep(1500);
    if (asked.join() !== 'beforeunload') fail(`closing during the approach asked ${asked}`);
    if (page.isClosed()) fail('the page closed during the approach');
    await h.settle(page, 1500, 20000);
    await page.keyboard.press('Space');  // the ride
    await h.drawsAgain(page, 2000);
    await sleep(1500);
    await page.close({runBeforeUnload: true});
    await sleep(1500);
    if (asked.join() !== 'beforeunload,beforeunload') fail(`closing during a ride asked ${asked}`);
    if (page.isClosed()) fail('the page closed during a ride');
    await page.keyboard.press('Escape');  // abort: back to the title
    await h.settle(page, 2000, 20000);
    const closed = new Promise((resolve) => page.once('close', resolve));
    await page.close({runBeforeUnload: true});
    await Promise.race([closed, sleep(5000).then(() => fail('the title did not close'))]);
    if (asked.length !== 2) fail(`closing on the title asked (${asked})`);
    await context.close();
  });

  // A second tab is refused while the first plays; its button says so while the first is
  // open, and starts the game in it once the first is closed.
  check('second tab plays once the first is closed', async (browser, url) => {
    const {context, page} = await gameAtTitle(browser, url, h.TITLE_SCORE);
    const second = await context.newPage();
    await h.watchPresents(second);
    await second.goto(url);
    await second.mouse.click(400, 300);
    await second.waitForSelector('#play-here', {visible: true, timeout: 20000});
    await second.click('#play-here');
    await second.waitForFunction(() =>
      document.getElementById('ended-line').textContent.includes('still open'), {timeout: 5000})
        .catch(() => fail('with the first tab open, the button did not say it still is'));
    await page.close();
    await second.waitForFunction(() =>
      document.getElementById('ended-line').textContent.includes('closed'), {timeout: 10000})
        .catch(() => fail('the second tab did not notice that the first closed'));
    await h.shot(second, 'second_tab_free');
    await Promise.all([second.waitForNavigation(), second.click('#play-here')]);
    await second.waitForSelector('#cover', {visible: true});
    await second.mouse.click(400, 300);
    await h.toTitle(second);
    if (await second.$eval('#ended', (e) => getComputedStyle(e).display !== 'none')) {
      fail('the second tab was refused again');
    }
    await context.close();
  });

  // After one visit the page starts without the network and plays the demo; a page whose
  // files changed (and whose build named its worker anew) is fetched on the next visit.
  check('offline after one visit, updated after a change', async (browser) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qd-page-'));
    fs.cpSync(h.pageDir, folder, {recursive: true});
    const server = await h.serve(folder);
    const context = await browser.createBrowserContext();
    try {
      await h.storeScore(context, server.url, h.TITLE_SCORE);
      let page = await h.openGame(context, server.url, 800, 600);
      await h.toTitle(page);
      const kept = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return {names, files: (await cache.keys()).map((r) => new URL(r.url).pathname)};
      });
      console.log(`kept in ${kept.names}: ${kept.files.join(' ')}`);
      await page.setOfflineMode(true);
      await page.reload();
      await page.waitForSelector('#cover', {visible: true});
      await page.mouse.click(400, 300);
      await h.toTitle(page);
      await page.mouse.click(400, 500);  // DEMO
      await h.drawsAgain(page, 5000);
      await sleep(3000);
      await h.shot(page, 'offline_demo');
      await page.close();

      // A new build of the page: one changed file, and the worker made again from the files.
      const index = path.join(folder, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
          .replace('<title>', '<meta name="qd-build" content="changed">\n<title>'));
      execFileSync('cmake', [`-DPAGE_DIR=${folder}`,
        `-DTEMPLATE=${process.env.QD_SW_TEMPLATE || path.join(ROOT, 'platform/web/sw.js.in')}`,
        '-P', path.join(ROOT, 'cmake/web_offline.cmake')]);
      const changed = () => page.evaluate(() => !!document.querySelector('meta[name=qd-build]'));
      // The next visit online fetches the changed files; the one after shows them, offline too.
      page = await context.newPage();
      await page.goto(server.url);
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing || registration.waiting;
        if (worker && worker.state !== 'installed') {
          await new Promise((resolve) => worker.addEventListener('statechange', () => {
            if (worker.state === 'installed' || worker.state === 'activated') resolve();
          }));
        }
      });
      await page.close();
      page = await context.newPage();
      await page.setOfflineMode(true);
      await page.goto(server.url);
      if (!await changed()) fail('the changed page was not fetched on the next visit');
      await page.waitForSelector('#cover', {visible: true});
      await page.close();
    } finally {
      await context.close();
      await server.close();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });
};
