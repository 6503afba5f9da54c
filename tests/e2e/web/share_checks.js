// Sharing a best ride and racing a friend's in Debian's Chromium: the page's "Share my best
// ride" makes a link from the stored GHOST.txt; the link, opened in a fresh browser, gives the
// title the rival's line and the next ride the rival's orange ring, and stores nothing; a ghost
// file dropped on the page becomes the rival; a bad link says so and leaves the store as it
// was; R on the title replays the stored best ride to its REPLAY screen.
'use strict';
const fs = require('fs');
const path = require('path');

// A best ride of 0′40″31 in 534 steps (with the gauge, so it can be replayed), and a friend's
// of 0′36″27 over the same course.
const BEST_GHOST = fs.readFileSync(path.join(__dirname, 'best_ride_ghost.txt'), 'utf8');
const BEST_TOTAL = 4031;
const FRIEND_GHOST = fs.readFileSync(path.join(__dirname, 'friend_ride_ghost.txt'), 'utf8');
const FRIEND_TOTAL = 3627;
// SCORE.txt ranking the best ride first.
const BEST_SCORE = '1\r\n4031,0,4,0,3,1\r\n5000,0,5,0,0,0\r\n18000,3,0,0,0,0\r\n' +
    '18000,3,0,0,0,0\r\n18000,3,0,0,0,0\r\n';
const FOLDER = '/lasting/quillamar-dervosk';
const GHOST_PATH = FOLDER + '/GHOST.txt';
const SCORE_PATH = FOLDER + '/SCORE.txt';

// Where the game's ghost pictures (ImgGHOST.gif) lie and where the title and the replay's last
// screen show them.
const RIVAL_BALL = {x: 200, y: 0, size: 200};
const RIVAL_GLYPH_Y = 323;
const RIVAL_LINE = {x: 20, y: 546, digitCells: [70, 104, 123, 160, 179]};
// The ride's picture between its gauge and the game's name at the foot.
const TRACK_AREA = {y0: 110, y1: 525};
const REPLAY_HEAD = {sheetY: 420, x: 250, y: 40, w: 300, h: 60};

module.exports = function register(check, h) {
  const {fail, sleep, shot, openGame, firstPresent, settle, drawsAgain, inStore,
    gamePicture, canvasPicture, goalTime, onIcon} = h;

  // Puts the files ({path: text}) into the page's lasting store, as the page keeps them.
  const putFiles = (page, files) => inStore(page, (db, files) => new Promise((resolve, reject) => {
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const store = tx.objectStore('FILE_DATA');
    const now = new Date();
    store.put({timestamp: now, mode: 0o40777}, '/lasting/quillamar-dervosk');
    for (const [name, text] of Object.entries(files)) {
      store.put({timestamp: now, mode: 0o100666, contents: new TextEncoder().encode(text)}, name);
    }
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  }), files);

  // Every file of the lasting store as {path: bytes in hex}.
  const storedFiles = (page) => inStore(page, (db) => new Promise((resolve, reject) => {
    const files = {};
    const cursor = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) {
        resolve(files);
        return;
      }
      if (at.value.contents) {
        files[at.key] = Array.from(at.value.contents, (b) => b.toString(16).padStart(2, '0'))
            .join('');
      }
      at.continue();
    };
    cursor.onerror = () => reject(cursor.error);
  }));

  // The page's notice: its line and its link, once it shows.
  async function notice(page) {
    await page.waitForSelector('#share-notice', {visible: true, timeout: 20000})
        .catch(() => fail('the page shows no notice'));
    return page.evaluate(() => ({
      line: document.getElementById('share-line').textContent,
      link: document.getElementById('share-link').value,
    }));
  }

  // The ghost pictures are drawn keyed: their white shows what lies under them.
  const seeThrough = (sheet, j) => sheet.rgba[j + 3] === 0 ||
      (sheet.rgba[j] === 255 && sheet.rgba[j + 1] === 255 && sheet.rgba[j + 2] === 255);

  // How many of the drawn pixels of the w x h block at (sx, sy) of the sheet differ from the
  // picture's block at (x, y), and how many it draws.
  function keyedDiffering(picture, x, y, sheet, sx, sy, w, h) {
    let drawn = 0;
    let differing = 0;
    for (let row = 0; row < h; row++) {
      for (let col = 0; col < w; col++) {
        const j = ((sy + row) * sheet.width + sx + col) * 4;
        if (seeThrough(sheet, j)) continue;
        drawn++;
        const i = ((y + row) * picture.width + x + col) * 4;
        let d = 0;
        for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(picture.rgba[i + k] - sheet.rgba[j + k]));
        if (d > 8) differing++;
      }
    }
    return {drawn, differing};
  }

  // The rival's time on the title, in hundredths: each cell's digit is the one whose drawn
  // pixels are all in place.
  async function titleRival(page) {
    const sheet = await gamePicture(page, 'ImgGHOST.gif');
    const picture = await canvasPicture(page);
    const d = RIVAL_LINE.digitCells.map((cell) => {
      const fits = [];
      for (let digit = 0; digit <= 9; digit++) {
        const {drawn, differing} = keyedDiffering(picture, RIVAL_LINE.x + cell, RIVAL_LINE.y,
            sheet, digit * 24, RIVAL_GLYPH_Y, 24, 25);
        if (differing <= drawn * 0.05) fits.push(digit);
      }
      if (fits.length !== 1) fail(`the rival line's cell at ${RIVAL_LINE.x + cell} fits ${fits}`);
      return fits[0];
    });
    return d[0] * 6000 + d[1] * 1000 + d[2] * 100 + d[3] * 10 + d[4];
  }

  // A new context whose store holds the best ride (SCORE.txt and GHOST.txt), and its game at
  // the still title of an 800x600 page.
  async function bestRideAtTitle(browser, url) {
    const context = await browser.createBrowserContext();
    await onIcon(context, url, (p) => putFiles(p, {[SCORE_PATH]: BEST_SCORE,
      [GHOST_PATH]: BEST_GHOST}));
    const page = await openGame(context, url, 800, 600);
    await firstPresent(page);
    await settle(page, 2000, 30000);
    return {context, page};
  }

  // Makes the share link of the stored best ride (the page's own button), in its own context.
  async function shareLink(browser, url, shotName) {
    const {context, page} = await bestRideAtTitle(browser, url);
    // The button shows while the pointer moves on a page without room in its bars.
    await page.mouse.move(700, 500);
    await page.mouse.move(760, 530);
    await page.click('#share');
    const {line, link} = await notice(page);
    if (shotName) await shot(page, shotName);
    await context.close();
    if (!link.startsWith(url + '#ghost=')) fail(`the share notice "${line}" gives no link: ${link}`);
    const length = link.length - (url + '#ghost=').length;
    console.log(`share link of a 534-step ride: ${length} characters in its fragment`);
    if (length >= 2048) fail(`the share link's fragment is ${length} characters, not under 2 KB`);
    return link;
  }

  // The colours of a picture.
  function coloursOf(picture, keep) {
    const set = new Set();
    for (let i = 0; i < picture.rgba.length; i += 4) {
      if (keep && !keep(i)) continue;
      set.add((picture.rgba[i] << 16) | (picture.rgba[i + 1] << 8) | picture.rgba[i + 2]);
    }
    return set;
  }

  // The colours that only the rival's ring brings to the ride's picture: its own, less the
  // player's ghost ring's and every colour of the ride's picture before the ride (the ready
  // screen).
  async function rivalRingColours(page, ready) {
    const sheet = await gamePicture(page, 'ImgGHOST.gif');
    const ring = (x0) => coloursOf(sheet, (i) => {
      const x = (i / 4) % sheet.width;
      const y = Math.floor(i / 4 / sheet.width);
      return x >= x0 && x < x0 + RIVAL_BALL.size && y < RIVAL_BALL.size && !seeThrough(sheet, i);
    });
    const own = ring(0);
    const seen = coloursOf(ready);
    return new Set([...ring(RIVAL_BALL.x)].filter((c) => !own.has(c) && !seen.has(c)));
  }

  // How many pixels of the track's part of the picture have one of the colours.
  function countColours(picture, colours) {
    let n = 0;
    for (let y = TRACK_AREA.y0; y < TRACK_AREA.y1; y++) {
      for (let x = 0; x < picture.width; x++) {
        const i = (y * picture.width + x) * 4;
        if (colours.has((picture.rgba[i] << 16) | (picture.rgba[i + 1] << 8) | picture.rgba[i + 2])) {
          n++;
        }
      }
    }
    return n;
  }

  // A link made from a stored best ride, opened in a fresh browser: its notice and the title
  // give the rival's time, the address bar loses the fragment, the next ride shows the rival's
  // orange ring, and nothing of the rival is stored.
  check('share link races in a fresh browser', async (browser, url) => {
    const link = await shareLink(browser, url, 'share_notice');
    const context = await browser.createBrowserContext();
    const page = await openGame(context, link, 800, 600);
    await firstPresent(page);
    await settle(page, 2000, 30000);
    const {line} = await notice(page);
    if (!line.includes('0\u203240\u203331')) fail(`the link's notice says "${line}"`);
    if (page.url().includes('#')) fail(`the fragment stays in the address bar: ${page.url()}`);
    const rival = await titleRival(page);
    if (rival !== BEST_TOTAL) fail(`the title's rival line reads ${rival}, not ${BEST_TOTAL}`);
    await shot(page, 'title_rival_from_link');

    // PLAY, then the ready screen's click starts the ride, and three left clicks speed it up:
    // the rival's ring rides with it.
    await page.mouse.click(200, 500);
    await drawsAgain(page, 5000);
    await settle(page, 1000, 20000);
    const orange = await rivalRingColours(page, await canvasPicture(page));
    console.log(`${orange.size} colours only the rival's ring brings to the ride`);
    if (orange.size === 0) fail('the rival\'s ring has no colour of its own in the ride');
    await page.mouse.click(400, 300);
    for (let i = 0; i < 3; i++) {
      await sleep(300);
      await page.mouse.click(400, 300);
    }
    let most = 0;
    for (let i = 0; i < 40 && most <= 30; i++) {
      await sleep(250);
      most = Math.max(most, countColours(await canvasPicture(page), orange));
      if (most > 30) await shot(page, 'rival_race');
    }
    console.log(`the rival's ring: ${most} pixels in the ride`);
    if (most <= 30) fail('no orange ring of the rival in the ride');
    await page.keyboard.press('Escape');
    await settle(page, 2000, 30000);
    const stored = await onIcon(context, url, storedFiles);
    if (stored[GHOST_PATH] !== undefined) fail('the rival was stored as the player\'s GHOST.txt');
    await context.close();
  });

  // A ghost file dropped on the page's title becomes the rival; a bad one then says why and
  // leaves the rival as it was.
  check('dropped ghost file', async (browser, url) => {
    const {context, page} = await bestRideAtTitle(browser, url);
    const drop = (text) => page.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'friend-GHOST.txt', {type: 'text/plain'}));
      const at = document.getElementById('canvas');
      at.dispatchEvent(new DragEvent('dragover', {dataTransfer: data, bubbles: true,
        cancelable: true}));
      return at.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true,
        cancelable: true}));
    }, text);
    if (await drop(FRIEND_GHOST)) fail('the page left the drop to the browser');
    const {line} = await notice(page);
    if (!line.includes('0\u203236\u203327')) fail(`the drop's notice says "${line}"`);
    await settle(page, 1000, 20000);
    let rival = await titleRival(page);
    if (rival !== FRIEND_TOTAL) fail(`the title's rival line reads ${rival}, not ${FRIEND_TOTAL}`);
    await shot(page, 'title_rival_from_drop');

    await page.click('#share-close');
    await drop(FRIEND_GHOST.replace('version 2', 'version 3'));
    const bad = await notice(page);
    if (!bad.line.startsWith('This file\'s ride cannot be raced: version 3')) {
      fail(`a bad dropped file's notice says "${bad.line}"`);
    }
    await sleep(1000);
    rival = await titleRival(page);
    if (rival !== FRIEND_TOTAL) fail(`after a bad file the rival line reads ${rival}`);
    await context.close();
  });

  // A bad link: one notice, no rival, and the store byte for byte as it was.
  check('bad share link', async (browser, url) => {
    const context = await browser.createBrowserContext();
    await onIcon(context, url, (p) => putFiles(p, {[SCORE_PATH]: BEST_SCORE,
      [GHOST_PATH]: BEST_GHOST}));
    const before = await onIcon(context, url, storedFiles);
    const page = await openGame(context, url + '#ghost=AgAAAA' + 'A'.repeat(20000), 800, 600);
    await firstPresent(page);
    await settle(page, 2000, 30000);
    const {line} = await notice(page);
    if (line !== 'This link\'s ride cannot be raced: longer than 8 KiB.') {
      fail(`a huge link's notice says "${line}"`);
    }
    if (page.url().includes('#')) fail(`the fragment stays in the address bar: ${page.url()}`);
    await shot(page, 'bad_link_notice');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#ended', {visible: true, timeout: 20000});
    const after = await onIcon(context, url, storedFiles);
    for (const name of [SCORE_PATH, GHOST_PATH]) {
      if (after[name] !== before[name]) fail(`${name} changed after a bad link`);
    }
    await context.close();
  });

  // Whether the picture shows the REPLAY headline: nearly all its drawn pixels in place.
  function headShown(picture, sheet) {
    const {drawn, differing} = keyedDiffering(picture, REPLAY_HEAD.x, REPLAY_HEAD.y, sheet, 0,
        REPLAY_HEAD.sheetY, REPLAY_HEAD.w, REPLAY_HEAD.h);
    return drawn > 500 && differing < drawn * 0.02;
  }

  // R on the title replays the stored best ride in the page, to the REPLAY screen with its time.
  check('replay in the page', async (browser, url) => {
    const {context, page} = await bestRideAtTitle(browser, url);
    const sheet = await gamePicture(page, 'ImgGHOST.gif');
    const large = await gamePicture(page, 'ImgL_TIME.gif');
    await page.keyboard.press('KeyR');
    await drawsAgain(page, 5000);
    await sleep(5000);
    await shot(page, 'replay_in_page');
    // The replay runs at the ride's pace (about 40 s); the wait only catches a hang.
    let end = null;
    const until = Date.now() + 180000;
    while (!end && Date.now() < until) {
      const picture = await canvasPicture(page);
      if (headShown(picture, sheet)) end = picture;
      else await sleep(200);
    }
    if (!end) fail('the replay never reached its REPLAY screen');
    await shot(page, 'replay_end');
    const time = goalTime(end, large);
    if (time !== BEST_TOTAL) fail(`the REPLAY screen shows ${time}, not ${BEST_TOTAL}`);
    await context.close();
  });
};
