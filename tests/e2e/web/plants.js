// Planted faults: each plant is a copy of the built page with one fault put into its files, run
// through the Chromium checks (run.js) that must turn red on it. The same checks on an unplanted
// copy ("none") must pass. A plant whose checks all pass is missed and fails this script, and so
// does a plant whose text is no longer in the page (the page changed under it).
// Usage: node plants.js <page folder> <golden title .bmp> [plant ...] (default: none, then every
// plant); the node modules as for run.js (NODE_PATH).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync, spawnSync} = require('child_process');

const ROOT = path.join(__dirname, '..', '..', '..');
const GAME = 'quillamar-dervosk.js';
const SW_TEMPLATE = path.join(ROOT, 'platform', 'web', 'sw.js.in');

// Each plant: the checks it must fail (a pattern of their names), and its edits, each a file of
// the page (or 'sw.js.in', the worker's template, which the offline check builds its next
// worker from) and a pattern replaced wherever it matches.
const PLANTS = {
  // The touch controls mapped the wrong way: FASTER slows the ball and SLOWER speeds it.
  'controls-swapped': {
    checks: '^touch (portrait|landscape):',
    edits: [[GAME, /FASTER\s*=\s*1\s*,\s*SLOWER\s*=\s*2/g, 'FASTER=2,SLOWER=1']],
  },
  // The controls over a 4:3 tablet's picture as solid as in the bars.
  'overlay-opaque': {
    checks: '^touch tablet',
    edits: [[GAME, /#touch\.over div \{ opacity: 0\.4;/g, '#touch.over div { opacity: 1;']],
  },
  // The page holds the sound while it is away but never tells the game's clock, which runs on.
  'clock-not-paused': {
    checks: '^(hidden|frozen) page',
    edits: [[GAME, /QdPause\.changes\.push\(\s*\[\s*paused\s*,\s*performance\.now\(\)\s*\]\s*\)/g,
      '0']],
  },
  // Every key's default prevented again: the browser's own keys do nothing.
  'every-key-prevented': {
    checks: '^browser keys pass',
    edits: [['page.js', /if\s*\(\s*gameKey\(event\)\s*\)/g, 'if (true)']],
  },
  // The worker's cache named the same for every build: a changed page is never fetched.
  'stale-cache': {
    checks: '^offline after one visit',
    edits: [['sw.js.in', /@QD_PAGE_VERSION@/g, 'same']],
  },
  // The old cache kept and searched first: a changed page is fetched but never shown.
  'old-cache-first': {
    checks: '^offline after one visit',
    edits: [
      ['sw.js.in', /name\.indexOf\('quillamar-dervosk-'\) === 0 && name !== CACHE/g, 'false'],
      ['sw.js.in', /caches\.open\(CACHE\)\.then\(function\(cache\) \{\s*return cache\.match\(/g,
        'Promise.resolve(caches).then(function(cache) {\n    return cache.match('],
    ],
  },
};

// A copy of the page with the plant's edits, and the worker's template it was made from.
function plantedCopy(pageDir, edits) {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'qd-plant-'));
  const page = path.join(top, 'page');
  const template = path.join(top, 'sw.js.in');
  fs.cpSync(pageDir, page, {recursive: true});
  fs.copyFileSync(SW_TEMPLATE, template);
  for (const [file, pattern, to] of edits) {
    const where = file === 'sw.js.in' ? template : path.join(page, file);
    const text = fs.readFileSync(where, 'utf8');
    const planted = text.replace(pattern, to);
    if (planted === text) throw new Error(`${pattern} is not in ${file}`);
    fs.writeFileSync(where, planted);
  }
  // The worker made again from the (planted) template, as the build makes it.
  execFileSync('cmake', [`-DPAGE_DIR=${page}`, `-DTEMPLATE=${template}`, '-P',
    path.join(ROOT, 'cmake', 'web_offline.cmake')]);
  return {top, page, template};
}

// Runs the checks matching pattern on the page; returns their PASS and FAIL lines.
function runChecks(page, template, golden, pattern) {
  const run = spawnSync(process.execPath, [path.join(__dirname, 'run.js'), page, golden], {
    env: {...process.env, QD_E2E_ONLY: pattern, QD_SW_TEMPLATE: template},
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  process.stdout.write(run.stdout);
  process.stderr.write(run.stderr);
  const lines = run.stdout.split('\n');
  return {passed: lines.filter((l) => l.startsWith('PASS: ')),
    failed: lines.filter((l) => l.startsWith('FAIL: ')), status: run.status};
}

function main() {
  const [pageDir, golden, ...asked] = process.argv.slice(2);
  if (!pageDir || !golden) {
    throw new Error('usage: node plants.js <page folder> <golden .bmp> [plant ...]');
  }
  const names = asked.length ? asked : ['none', ...Object.keys(PLANTS)];
  const every = [...new Set(Object.values(PLANTS).map((p) => p.checks))].join('|');
  const verdicts = [];
  for (const name of names) {
    const plant = name === 'none' ? {checks: every, edits: []} : PLANTS[name];
    if (!plant) throw new Error(`no plant ${name}; there are ${Object.keys(PLANTS).join(', ')}`);
    const copy = plantedCopy(pageDir, plant.edits);
    try {
      console.log(`---- ${name}: ${plant.checks}`);
      const {passed, failed, status} = runChecks(copy.page, copy.template, golden, plant.checks);
      let verdict;
      if (name === 'none') {
        verdict = failed.length || status !== 0 || !passed.length ? 'FAILED unplanted' : 'passes';
      } else if (!passed.length && !failed.length) {
        verdict = 'ran no check';
      } else {
        verdict = failed.length ? 'caught' : 'MISSED';
      }
      verdicts.push({name, verdict, failed});
    } finally {
      fs.rmSync(copy.top, {recursive: true, force: true});
    }
  }
  console.log('---- plants');
  for (const {name, verdict, failed} of verdicts) {
    console.log(`${name}: ${verdict}`);
    for (const line of failed) console.log(`  ${line}`);
  }
  const good = (v) => v.verdict === (v.name === 'none' ? 'passes' : 'caught');
  process.exitCode = verdicts.every(good) ? 0 : 1;
}

main();
