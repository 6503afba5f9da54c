// Tabs of WebKit (WebKitGTK's MiniBrowser, driven by Debian's WebKitWebDriver through
// selenium-webdriver) in the shape the engine-neutral checks of smoke.js use. MiniBrowser
// needs an X display: run under Xvfb.
'use strict';
const fs = require('fs');
const http = require('http');
const net = require('net');
const {spawn} = require('child_process');
const {Builder, Key, Origin} = require('selenium-webdriver');

// The keys the checks press, by their KeyboardEvent.code.
const KEYS = {Space: Key.SPACE, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  Alt: Key.ALT, Escape: Key.ESCAPE, KeyK: 'k'};

function keyOf(name) {
  if (!(name in KEYS)) throw new Error(`no WebDriver key for ${name}`);
  return KEYS[name];
}

// MiniBrowser comes with libwebkit2gtk-4.1-0, in the library folder of the machine's
// architecture.
function miniBrowser() {
  if (process.env.QD_MINIBROWSER) return process.env.QD_MINIBROWSER;
  for (const dir of fs.readdirSync('/usr/lib')) {
    const file = `/usr/lib/${dir}/webkit2gtk-4.1/MiniBrowser`;
    if (fs.existsSync(file)) return file;
  }
  throw new Error('no MiniBrowser under /usr/lib/*/webkit2gtk-4.1 (package libwebkit2gtk-4.1-0)');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Whether the WebDriver server at url answers its status.
function answers(url) {
  return new Promise((resolve) => {
    http.get(url + '/status', (res) => {
      res.resume();
      resolve(res.statusCode === 200);
    }).on('error', () => resolve(false));
  });
}

// Runs fn(...args) in the page and hands back its value (awaited), as puppeteer's evaluate does.
async function evaluateIn(driver, fn, args) {
  const result = await driver.executeAsyncScript(
      'const done = arguments[arguments.length - 1];' +
      'const args = Array.prototype.slice.call(arguments, 0, -1);' +
      `Promise.resolve().then(() => (${fn})(...args)).then((value) => done({value}),` +
      '  (e) => done({error: e && e.message ? `${e.name}: ${e.message}` : String(e)}));', ...args);
  if (result.error) throw new Error(`in the page: ${result.error}`);
  return result.value;
}

// The tabs of one WebDriver session (one MiniBrowser). A tab is a window handle; the driver
// switches to it before each thing done in it.
function webDriverContext(driver) {
  let current = null;
  let opened = 0;
  const use = async (handle) => {
    if (current !== handle) await driver.switchTo().window(handle);
    current = handle;
  };
  // Sizes the window so that its page is width x height CSS pixels: the window's frame and
  // bars take what the window has more than its page.
  const fit = async (width, height) => {
    await driver.manage().window().setRect({width, height});
    const rect = await driver.manage().window().getRect();
    const [w, h] = await driver.executeScript('return [innerWidth, innerHeight]');
    if (w !== width || h !== height) {
      await driver.manage().window().setRect({width: rect.width + width - w,
        height: rect.height + height - h});
    }
  };
  return {
    async newTab(width, height) {
      // MiniBrowser puts input only into the tab in front: a later tab is a window of its own
      // (the same session, origin and store, as a second tab has).
      if (opened++ > 0) await driver.switchTo().newWindow('window');
      const handle = await driver.getWindowHandle();
      current = handle;
      if (width) await fit(width, height);
      const act = async (handle, build) => {
        await use(handle);
        await build(driver.actions()).perform();
      };
      return {
        evaluate: async (fn, ...args) => {
          await use(handle);
          return evaluateIn(driver, fn, args);
        },
        goto: async (url) => {
          await use(handle);
          await driver.get(url);
        },
        reload: async () => {
          await use(handle);
          await driver.navigate().refresh();
        },
        click: (x, y) => act(handle, (a) => a.move({x: Math.round(x), y: Math.round(y),
          origin: Origin.VIEWPORT}).press().release()),
        keyDown: (name) => act(handle, (a) => a.keyDown(keyOf(name))),
        keyUp: (name) => act(handle, (a) => a.keyUp(keyOf(name))),
        press: (name) => act(handle, (a) => a.sendKeys(keyOf(name))),
        front: () => use(handle),
        screenshot: async (file) => {
          await use(handle);
          fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
        },
        close: async () => {
          await use(handle);
          await driver.close();
          current = null;
        },
      };
    },
    close: () => driver.quit(),
  };
}

// WebKitWebDriver on a free port of 127.0.0.1; each context is a session of its own with a new
// MiniBrowser (the server keeps one session, and replaces it on a new one).
async function launchWebKit() {
  const port = await freePort();
  const server = spawn('WebKitWebDriver', [`--port=${port}`, '--replace-on-new-session'],
      {stdio: ['ignore', 'ignore', 'inherit']});
  const exited = new Promise((resolve) => server.on('exit', resolve));
  const url = `http://127.0.0.1:${port}`;
  const until = Date.now() + 20000;
  while (!await answers(url)) {
    if (server.exitCode !== null || Date.now() > until) {
      server.kill();
      throw new Error(`WebKitWebDriver did not answer on ${url}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  // MiniBrowser takes a driver's session only in its automation mode.
  const capabilities = {
    'browserName': 'MiniBrowser',
    'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation']},
  };
  let version = '';
  return {
    get version() {
      return version;
    },
    async newContext() {
      const driver = await new Builder().usingServer(url).withCapabilities(capabilities).build();
      await driver.manage().setTimeouts({script: 120000, pageLoad: 60000});
      version = `MiniBrowser/${(await driver.getCapabilities()).get('browserVersion')}`;
      return webDriverContext(driver);
    },
    close: async () => {
      server.kill();
      await exited;
    },
  };
}

module.exports = {launchWebKit};
