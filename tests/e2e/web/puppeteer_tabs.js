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
    // A new tab, its page width x height CSS pixels when they are given.
    async newTab(width, height) {
      const page = await context.newPage();
      page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
      page.on('console', (m) => {
        if (m.type() === 'error') console.log(`page says: ${m.text()}`);
      });
      if (width) await page.setViewport({width, height});
      let cdp = null;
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
        // Slows the page's processor rate times (1: its own pace again); Chromium only. The
        // session stays: the browser drops a session's emulation when it is detached.
        throttle: async (rate) => {
          cdp = cdp || await page.target().createCDPSession();
          await cdp.send('Emulation.setCPUThrottlingRate', {rate});
        },
        close: () => page.close(),
      };
    },
    close: () => context.close(),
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
