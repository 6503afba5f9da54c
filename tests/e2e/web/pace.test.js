// The browser's pace verdict on step-trace summaries as the game writes them: a pass for a
// program that kept its pace however busy the machine, one fault for each kind of fault.
// Usage: node --test tests/e2e/web/pace.test.js
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const {judgePace, readStepTrace, DEMO_MODEL_MS} = require('./pace.js');

// A summary in the game's own format; figures in ms, counts, clock kinds.
function summary(f) {
  const v = {elapsed: 43731.2, periods: 43729, overrun: 0.4, late: 1.8, idle: 0, takenBack: 0,
    gap: 60.5, flip: 800.2, pump: 40.1, lateQ1: 0.004, misaim: 0, cpu: 900.3, cpuMax: 4.1,
    cpuExcess: -65.9, cpuQ3: 1.6, waits: 556, starts: 536, dropped: 0, cut: 0, misaimed: 0, cpuOver: 0,
    clock: 'resumes-at-deadline', cpuClock: 'wall', ...f};
  const line = (name, ms) => `# ${name.padEnd(8)} ${ms.toFixed(3).padStart(12)} ms`;
  return ['# step trace: mark, ms since the first mark, period in ms',
    line('elapsed', v.elapsed), line('periods', v.periods), line('overrun', v.overrun),
    line('late', v.late), line('idle', v.idle), line('taken-back', v.takenBack),
    line('gap', v.gap), line('flip', v.flip), line('pump', v.pump), line('late-q1', v.lateQ1),
    line('misaim', v.misaim), line('cpu', v.cpu), line('cpu-max', v.cpuMax),
    line('cpu-excess', v.cpuExcess), line('cpu-q3', v.cpuQ3),
    `# waits ${v.waits} starts ${v.starts} dropped ${v.dropped}`,
    `# cut ${v.cut} misaimed ${v.misaimed} cpu-over ${v.cpuOver}`,
    `# clock ${v.clock} cpu ${v.cpuClock}`,
    'start 0.000 160', 'wait-in 2.000 0', 'wait-out 160.004 0', ''].join('\n');
}

const cases = [
  ['on time', {}, null],
  ['a busy machine: late, overrun, idle, a second and more past the model',
    {elapsed: 45210.7, overrun: 320.5, late: 880.2, idle: 280, lateQ1: 0.2}, null],
  ['a wall clock standing in for the processor one', {cpuOver: 3, cpuExcess: 12}, null],
  ['a period a millisecond long', {periods: 43730}, 'periods asked for'],
  ['a period a millisecond short', {periods: 43728}, 'periods asked for'],
  ['waits aimed past their periods', {misaimed: 535, misaim: 58.2}, 'aimed'],
  ['waits sleeping 2 ms too long', {lateQ1: 2.01, late: 1112}, 'sleeps too long'],
  ['work past the period on the processor', {cpuClock: 'thread', cpuOver: 1, cpuExcess: 12},
    'processor time'],
  ['every step burning 15 ms on the processor', {cpuClock: 'thread', cpuQ3: 17.1},
    'fastest speed class'],
  ['every step burning 15 ms on a wall clock', {cpuQ3: 17.1}, null],
  ['a period cut short', {cut: 1}, 'cut short'],
  ['no step timed', {waits: 0, periods: 0}, 'no step'],
  ['marks dropped', {dropped: 12}, 'did not fit'],
];

for (const [name, change, fault] of cases) {
  test(name, () => {
    const verdict = judgePace(summary(change), {modelMs: DEMO_MODEL_MS});
    if (fault === null) {
      assert.deepStrictEqual(verdict.faults, []);
      assert.ok(verdict.pass);
    } else {
      assert.strictEqual(verdict.faults.length, 1, verdict.faults.join('\n'));
      assert.match(verdict.faults[0], new RegExp(fault));
      assert.ok(!verdict.pass);
    }
  });
}

test('the figures read back and the line shows the wall time against the model', () => {
  const f = readStepTrace(summary({elapsed: 43800.5, cpuClock: 'thread'}));
  assert.strictEqual(f.elapsed, 43800.5);
  assert.strictEqual(f.waits, 556);
  assert.strictEqual(f.cpuIsOwn, true);
  assert.strictEqual(f.resumesAtDeadline, true);
  const verdict = judgePace(f);
  assert.match(verdict.line, /^wall 43800\.500 ms \(model 43729\.000 ms, \+71\.500 ms\)/);
});

test('a page that handed over no trace, or a trace cut short, fails', () => {
  for (const text of ['', undefined, summary({}).split('\n').slice(0, 6).join('\n')]) {
    const verdict = judgePace(text);
    assert.ok(!verdict.pass);
    assert.match(verdict.faults[0], /no step trace/);
  }
});
