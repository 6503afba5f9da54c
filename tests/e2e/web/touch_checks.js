// The page on a phone, in Debian's Chromium emulating one (touch, device pixel ratio 3), held
// upright and sideways: the cover asks for a tap; the touch controls appear in the black bars,
// over no pixel of the picture, each at least 48x48; a tap on the mode bar (keyboard mode, where
// taps on the picture are ignored) is undone by MENU; and a whole ride by touch alone, with
// SLOWER taps that it needs, reaches BRAVO, its time stored and ranked after a reload. On a 4:3
// tablet, which has no bars, they lie see-through over the picture's outer edge only. On a
// desktop page without touch the controls never appear.
'use strict';
const fs = require('fs');
const path = require('path');

// The taps of the ride (ride_taps.txt): milliseconds after the FASTER tap that starts it, and
// the control. The native ride tests play the same file on the fake and drift it.
const RIDE_TAPS = process.env.QD_RIDE_TAPS || path.join(__dirname, 'ride_taps.txt');
const SMALLEST = 48;  // CSS pixels a finger needs, both ways

// Each phone starts its ride another way: a tap on the ready screen's picture, or FASTER.
const PHONES = [
  {name: 'portrait', width: 390, height: 844, startBy: 'picture'},
  {name: 'landscape', width: 844, height: 390, startBy: 'FASTER'},
];

function rideTaps(fail) {
  return fs.readFileSync(RIDE_TAPS, 'utf8').split('\n')
      .filter((line) => line.trim() && !line.startsWith('#'))
      .map((line) => {
        const [ms, control] = line.trim().split(/\s+/);
        if (control !== 'FASTER' && control !== 'SLOWER') fail(`bad line in ${RIDE_TAPS}: ${line}`);
        return {ms: Number(ms), id: control === 'FASTER' ? '#touch-faster' : '#touch-slower'};
      });
}

module.exports = function addTouchChecks(check, h) {
  const {fail, sleep, shot, storeScore, storedScore, watchPresents, firstPresent, settle,
    drawsAgain, coveredShare, gamePicture, canvasPicture, differingPixels, goalTime, parseScore,
    checkPanel, pacedMs, playPaced, recordArrivals, arrivalsOff, rideFailure, RIDE_SCORE} = h;

  // A phone's screen: touch, a device pixel ratio of 3 (or the screen's own), the browser's
  // mobile layout.
  const phone = (p) => ({width: p.width, height: p.height, deviceScaleFactor: p.scale || 3,
    isMobile: true, hasTouch: true, isLandscape: p.width > p.height});

  // Where the game's picture lies on the page, in CSS pixels: the largest 4:3 rectangle of the
  // canvas' own pixels, centred, as the game fits it.
  const pictureRect = (page) => page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    const k = c.width / r.width;
    let w = c.width, hh = Math.floor(c.width * 3 / 4);
    if (c.width * 600 > c.height * 800) {
      hh = c.height;
      w = Math.floor(c.height * 4 / 3);
    }
    return {x: r.left + Math.floor((c.width - w) / 2) / k, y: r.top + Math.floor((c.height - hh) / 2) / k,
      w: w / k, h: hh / k};
  });

  // The touch controls as the page lays them out: id, rectangle, and whether they show.
  const controls = (page) => page.$$eval('#touch [role=button]', (all) => all.map((e) => {
    const r = e.getBoundingClientRect();
    const style = getComputedStyle(e);
    return {id: e.id, x: r.left, y: r.top, w: r.width, h: r.height,
      opacity: Number(style.opacity),
      shown: getComputedStyle(document.getElementById('touch')).display !== 'none' &&
          style.display !== 'none' && style.visibility !== 'hidden' && r.width > 0};
  }));

  const overlap = (a, b) => Math.max(0, Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x)) *
      Math.max(0, Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y));

  // The middle of a control.
  const middleOf = (page, id) => page.$eval(id, (e) => {
    const b = e.getBoundingClientRect();
    return {x: b.left + b.width / 2, y: b.top + b.height / 2};
  });

  // A tap on a control, at its middle.
  async function tapControl(page, id) {
    const r = await middleOf(page, id);
    await page.touchscreen.tap(r.x, r.y);
  }

  // Where game pixel (x, y) lies on the page.
  async function pictureAt(page, x, y) {
    const p = await pictureRect(page);
    return {x: p.x + (x + 0.5) * p.w / 800, y: p.y + (y + 0.5) * p.h / 600};
  }

  // A tap on the picture at game pixel (x, y).
  async function tapPicture(page, x, y) {
    const at = await pictureAt(page, x, y);
    await page.touchscreen.tap(at.x, at.y);
  }

  // Opens the page on the phone and taps its cover, which asks for a tap.
  async function openPhone(context, url, p) {
    const page = await context.newPage();
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    await page.setViewport(phone(p));
    await watchPresents(page);
    await page.goto(url);
    await page.waitForSelector('#cover', {visible: true});
    const words = await page.$eval('#cover', (e) => e.textContent);
    if (!words.includes('Tap to start')) fail(`the phone's cover says "${words}"`);
    await shot(page, `touch_${p.name}_cover`);
    await page.touchscreen.tap(p.width / 2, p.height / 2);
    await firstPresent(page);
    await settle(page, 2000, 30000);
    return page;
  }

  // The control id of the layout byId, which must show, large enough for a finger, on the
  // screen; returns it.
  function fitsAFinger(byId, id, p) {
    const c = byId[id];
    if (!c || !c.shown) fail(`${p.name}: no ${id} on a touch screen`);
    console.log(`${p.name}: ${id} ${c.w.toFixed(0)}x${c.h.toFixed(0)} at ` +
                `${c.x.toFixed(0)}, ${c.y.toFixed(0)}, opacity ${c.opacity}`);
    if (c.w < SMALLEST || c.h < SMALLEST) {
      fail(`${p.name}: ${id} is ${c.w.toFixed(1)}x${c.h.toFixed(1)}, ` +
           `under ${SMALLEST}x${SMALLEST}`);
    }
    if (c.x < 0 || c.y < 0 || c.x + c.w > p.width || c.y + c.h > p.height) {
      fail(`${p.name}: ${id} reaches off the screen`);
    }
    return c;
  }

  // The controls show, each large enough, over no part of the picture nor of each other, SLOWER
  // on the left thumb's side and FASTER on the right's.
  async function checkLayout(page, p) {
    const picture = await pictureRect(page);
    const all = await controls(page);
    const byId = Object.fromEntries(all.map((c) => [c.id, c]));
    for (const id of ['touch-slower', 'touch-faster', 'touch-menu']) {
      const c = fitsAFinger(byId, id, p);
      const covered = overlap(c, picture);
      if (covered > 0) fail(`${p.name}: ${id} covers ${covered.toFixed(0)} px² of the picture`);
    }
    for (let i = 0; i < all.length; i++) {
      for (let j = i + 1; j < all.length; j++) {
        if (overlap(all[i], all[j]) > 0) fail(`${p.name}: ${all[i].id} overlaps ${all[j].id}`);
      }
    }
    const slower = byId['touch-slower'], faster = byId['touch-faster'];
    if (slower.x + slower.w > faster.x) fail(`${p.name}: SLOWER is not left of FASTER`);
    if (p.width > p.height) {
      if (slower.x + slower.w > picture.x || faster.x < picture.x + picture.w) {
        fail(`${p.name}: SLOWER and FASTER are not in the side bars`);
      }
    } else if (slower.y < picture.y + picture.h || faster.y < picture.y + picture.h) {
      fail(`${p.name}: SLOWER and FASTER are not under the picture`);
    }
    // And what the player sees of the picture is the canvas' own pixels.
    const share = await coveredShare(page);
    if (share > 0) fail(`${p.name}: the page covers ${(share * 100).toFixed(3)} % of the picture`);
  }

  const cursor = (page) => page.$eval('#canvas', (e) => getComputedStyle(e).cursor);

  // The picture read at the game's own size: the page is made 800x600 (a resize, which the
  // game's idle screens show again), so that every game pixel is one canvas pixel.
  async function atOwnSize(page, p) {
    await page.setViewport({...phone(p), width: 800, height: 600, deviceScaleFactor: 1,
      isLandscape: true});
    await page.waitForFunction(() => document.getElementById('canvas').width === 800,
        {timeout: 10000});
    await sleep(1500);
    return canvasPicture(page);
  }

  for (const p of PHONES) {
    check(`touch ${p.name}: mode bar, MENU and a ride by taps to BRAVO, then a reload`,
        async (browser, url) => {
          const context = await browser.createBrowserContext();
          await storeScore(context, url, RIDE_SCORE);
          const old = parseScore(RIDE_SCORE);
          const page = await openPhone(context, url, p);
          await checkLayout(page, p);
          await shot(page, `touch_${p.name}_title`);

          // The mode bar's tap brings keyboard mode, where the picture's taps do nothing...
          if (await cursor(page) === 'none') fail('the pointer is hidden in mouse mode');
          await tapPicture(page, 400, 558);
          await settle(page, 1000, 10000);
          if (await cursor(page) !== 'none') fail('the mode bar\'s tap left mouse mode');
          await shot(page, `touch_${p.name}_keyboard_mode`);
          const presents = await page.evaluate(() => window.qdPresents.length);
          await tapPicture(page, 200, 500);  // PLAY
          await sleep(1500);
          if (await page.evaluate(() => window.qdPresents.length) !== presents) {
            fail('a tap on PLAY played in keyboard mode');
          }
          // ...and MENU brings mouse mode back, where PLAY plays.
          await tapControl(page, '#touch-menu');
          await settle(page, 1000, 10000);
          if (await cursor(page) === 'none') fail('MENU did not bring mouse mode back');

          await tapPicture(page, 200, 500);
          await drawsAgain(page, 5000);
          await settle(page, 1500, 20000);
          await shot(page, `touch_${p.name}_ready`);
          // The controls stay where they are: their places are read once, before the ride.
          const at = {'#touch-faster': await middleOf(page, '#touch-faster'),
            '#touch-slower': await middleOf(page, '#touch-slower')};
          const go = p.startBy === 'FASTER' ? at['#touch-faster'] : await pictureAt(page, 400, 300);
          const first = await page.evaluate(() => window.qdPresents.length);
          const taps = rideTaps(fail);
          const from = await pacedMs(page);
          await recordArrivals(page, 'pointerdown');
          await page.touchscreen.tap(go.x, go.y);  // the ride
          await drawsAgain(page, 2000);
          let shotTaken = false;
          const late = await playPaced(page, taps, from, ({id}) => page.touchscreen.tap(at[id].x, at[id].y),
              async ({ms}, i) => {
                // A screenshot this large takes seconds: only in the first long pause between
                // taps.
                if (!shotTaken && i + 1 < taps.length && taps[i + 1].ms - ms > 10000) {
                  shotTaken = true;
                  await shot(page, `touch_${p.name}_ride`);
                }
              });
          const ended = await settle(page, 3000, 90000);
          const rode = ended - await page.evaluate((i) => window.qdPresents[i][0], first);
          const off = await arrivalsOff(page, taps, from);
          await shot(page, `touch_${p.name}_goal`);
          console.log(`${p.name} ride by taps: ${(rode / 1000).toFixed(2)} s from its first ` +
                      `frame to the goal screen; the game's clock was at most ${late.toFixed(0)} ` +
                      `ms past a tap's moment when the page saw it, and the taps reached the page ` +
                      `within ${off.toFixed(0)} ms of their moments by that clock`);

          const goal = await atOwnSize(page, p);
          const headlines = await gamePicture(page, 'ImgCOM_S.gif');
          const headline = differingPixels(goal, 260, 40, headlines, 0, 0, 300, 60);
          if (headline > 300 * 60 * 0.02) {
            throw rideFailure(`no "BRAVO !" on the goal screen (${headline} pixels differ)`, off);
          }
          const time = goalTime(goal, await gamePicture(page, 'ImgL_TIME.gif'));
          console.log(`${p.name}: the goal screen shows ${(time / 100).toFixed(2)} s`);
          const stored = parseScore(await storedScore(context, url));
          const want = [...old.totals, time].sort((a, b) => a - b).slice(0, 5);
          if (stored.totals.join() !== want.join()) {
            fail(`the stored times are ${stored.totals}, not ${want}`);
          }

          await page.setViewport(phone(p));
          await page.reload();
          await page.waitForSelector('#cover', {visible: true});
          await page.touchscreen.tap(p.width / 2, p.height / 2);
          await firstPresent(page);
          await settle(page, 2000, 30000);
          await shot(page, `touch_${p.name}_reloaded`);
          checkPanel(await atOwnSize(page, p), await gamePicture(page, 'ImgS_TIME.gif'), want,
              'after the reload');
          await context.close();
        });
  }

  // A 4:3 tablet (touch, device pixel ratio 2) has no bars: the controls lie over the
  // picture's outer edge, see-through, at least 48x48, SLOWER and FASTER over its lower corners,
  // and leave its middle to the picture's own taps, which start a ride as on a phone.
  const TABLET = {name: 'tablet', width: 1024, height: 768, scale: 2};
  const EDGE = 0.15;  // the share of the picture's width each side that is its outer edge

  async function checkOverlay(page, p) {
    const picture = await pictureRect(page);
    const all = await controls(page);
    const byId = Object.fromEntries(all.map((c) => [c.id, c]));
    for (const id of ['touch-slower', 'touch-faster', 'touch-menu']) {
      const c = fitsAFinger(byId, id, p);
      if (!(c.opacity <= 0.5)) fail(`${p.name}: ${id} hides the picture (opacity ${c.opacity})`);
      const left = c.x + c.w <= picture.x + picture.w * EDGE;
      const right = c.x >= picture.x + picture.w * (1 - EDGE);
      if (!left && !right) fail(`${p.name}: ${id} lies over the middle of the picture`);
      if (id !== 'touch-menu' && c.y < picture.y + picture.h / 2) {
        fail(`${p.name}: ${id} is not over a lower corner`);
      }
    }
    for (let i = 0; i < all.length; i++) {
      for (let j = i + 1; j < all.length; j++) {
        if (overlap(all[i], all[j]) > 0) fail(`${p.name}: ${all[i].id} overlaps ${all[j].id}`);
      }
    }
    const slower = byId['touch-slower'], faster = byId['touch-faster'];
    if (slower.x + slower.w > picture.x + picture.w / 2 || faster.x < picture.x + picture.w / 2) {
      fail(`${p.name}: SLOWER is not on the left and FASTER on the right`);
    }
  }

  check('touch tablet 4:3: the controls over the picture\'s lower corners, see-through',
      async (browser, url) => {
        const context = await browser.createBrowserContext();
        await storeScore(context, url, RIDE_SCORE);
        const page = await openPhone(context, url, TABLET);
        await checkOverlay(page, TABLET);
        await shot(page, 'touch_tablet_title');
        await tapPicture(page, 200, 500);  // PLAY, between the controls
        await drawsAgain(page, 5000);
        await settle(page, 1500, 20000);
        await tapPicture(page, 400, 300);  // the ready screen, at rest until the ride starts
        await drawsAgain(page, 2000);
        await sleep(3000);
        await shot(page, 'touch_tablet_ride');
        await checkOverlay(page, TABLET);
        await context.close();
      });

  // A desktop page without touch: the cover asks for a click and no control appears, also
  // after clicks on the picture.
  check('touch controls absent without touch', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 720});
    await watchPresents(page);
    await page.goto(url);
    await page.waitForSelector('#cover', {visible: true});
    const words = await page.$eval('#cover', (e) => e.textContent);
    if (!words.includes('Click to start')) fail(`the desktop's cover says "${words}"`);
    await page.mouse.click(640, 360);
    await firstPresent(page);
    await settle(page, 2000, 30000);
    await page.mouse.click(640, 360);
    await sleep(500);
    const shown = (await controls(page)).filter((c) => c.shown).map((c) => c.id);
    if (shown.length) fail(`a desktop page shows ${shown.join(', ')}`);
    await context.close();
  });
};
