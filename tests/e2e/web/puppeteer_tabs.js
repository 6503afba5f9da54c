// Tabs of a browser that puppeteer drives (Chromium, and Firefox ESR over WebDriver BiDi) in
// the shape the engine-neutral checks of smoke.js use.
'use strict';
const puppeteer = require('puppeteer-core');

const FIREFOX = process.env.QD_FIREFOX || '/usr/bin/firefox-esr';

// The tabs of a puppeteer browser context. keyNames maps a key's name (KeyboardEvent.code, as
// Chromium's keyboard takes them) to the name this browser's keyboard takes, where it differs.
function puppeteerContext(context, keyNames = {}) {
  const key = (name) => keyNames[name] || name;
  return {
    // A new tab, its page width x height CSS pixels when they are given. With slowable, the
    // pages it loads have a clock that slowClock can slow.
    async newTab(width, height, {slowable = false} = {}) {
      const page = await context.newPage();
      page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
      page.on('console', (m) => {
        if (m.type() === 'error') console.log(`page says: ${m.text()}`);
      });
      if (width) await page.setViewport({width, height});
      if (slowable) await page.evaluateOnNewDocument(slowableClock);
      return {
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        click: (x, y) => page.mouse.click(x, y),
        keyDown: (name) => page.keyboard.down(key(name)),
        keyUp: (name) => page.keyboard.up(key(name)),
        press: (name) => page.keyboard.press(key(name)),
        front: () => page.bringToFront(),
        screenshot: (file) => page.screenshot({path: file}),
        // From now on the page's clock runs factor times slower than real time (1: real time
        // again); in a tab opened slowable.
        slowClock: (factor) => page.evaluate((f) => window.qdSlowClock(f), factor),
        close: () => page.close(),
      };
    },
    close: () => context.close(),
  };
}

// Run in the page before its own scripts: performance.now(), the clock the game paces its steps
// by, becomes one that window.qdSlowClock(factor) slows factor times from the moment it is
// called, without a jump. window.qdRealNow() reads real time. A page slowed so runs below real
// time by exactly that factor however fast the machine is, where a throttled processor slows
// only the work a step does, which a fast machine fits into its period.
function slowableClock() {
  const real = performance.now.bind(performance);
  let rate = 1;
  let realFrom = 0;
  let from = 0;
  const now = () => from + (real() - realFrom) * rate;
  performance.now = now;
  window.qdRealNow = real;
  window.qdSlowClock = (factor) => {
    from = now();
    realFrom = real();
    rate = 1 / factor;
  };
}

// Debian's Firefox ESR, headless on a fresh profile of puppeteer's own, over WebDriver BiDi.
async function launchFirefox() {
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: FIREFOX,
    headless: true});
  return {
    version: await browser.version(),
    // Its keyboard names the space bar by the character it types.
    newContext: async () => puppeteerContext(await browser.createBrowserContext(), {Space: ' '}),
    close: () => browser.close(),
  };
}

module.exports = {puppeteerContext, launchFirefox};
