// The verdict on a demo's pace by the game's own account, for the checks of every browser:
// the step trace the game hands the page as it ends (Module.qdStepTrace, see
// platform/web/step_trace.js) holds a summary that says where the ride's time went. The pace
// is the program's fault only when the periods asked for differ from the model's, the timer
// aimed a wait anywhere but its period's end, the waits came back late as a rule (not now and
// then, as on a busy machine), a period was cut short, or (with a clock of the thread's own
// processor time, which a page does not have) a step's own work needed more than its period,
// or as a rule more than the shortest period any speed class asks for.
// Lateness and overrun that a busy machine causes are figures, never a fault.
//
//   const {judgePace, DEMO_MODEL_MS} = require('./pace.js');
//   const verdict = judgePace(traceText, {modelMs: DEMO_MODEL_MS});
//   verdict.pass     true when the program kept its pace
//   verdict.faults   one sentence per fault of the program
//   verdict.figures  the summary's figures (times in ms), or null without a trace
//   verdict.line     one line of figures to print
// judgePace also takes the figures themselves (as readStepTrace returns them).
'use strict';

// The demo's periods at speed class 1: the approach, the pause and the scripted ride.
const DEMO_MODEL_MS = 43729;
// Periods are whole milliseconds: a sum one off the model's holds a wrong period.
const PERIOD_SLACK_MS = 1;
// The trace rebuilds each deadline from the timer's own clock readings; the text keeps
// microseconds.
const AIM_SLACK_MS = 0.001;
// When a quarter of the waits come back later than this, the wait sleeps too long.
const LATE_RULE_MS = 0.5;
// The shortest period the game asks for (the fastest speed class's top speed): a step whose
// own work needs more processor time cannot keep that pace on any machine.
const SHORTEST_PERIOD_MS = 10;

// The summary at the top of a step trace's text as figures (times in ms), or null.
function readStepTrace(text) {
  const names = {
    'elapsed': 'elapsed', 'periods': 'periods', 'overrun': 'overrun', 'late': 'late',
    'idle': 'idle', 'taken-back': 'takenBack', 'gap': 'gap', 'flip': 'flip', 'pump': 'pump',
    'late-q1': 'lateQ1', 'misaim': 'misaim', 'cpu': 'cpu', 'cpu-max': 'cpuMax',
    'cpu-excess': 'cpuExcess', 'cpu-q3': 'cpuQ3',
  };
  const figures = {};
  let times = 0;
  let counts = false;
  for (const raw of String(text || '').split('\n')) {
    const line = raw.replace(/\r$/, '');
    if (!line.startsWith('# ')) break;
    let m = /^# (\S+)\s+(-?[0-9.]+) ms$/.exec(line);
    if (m && names[m[1]]) {
      figures[names[m[1]]] = Number(m[2]);
      times++;
      continue;
    }
    m = /^# waits (\d+) starts (\d+) dropped (\d+)$/.exec(line);
    if (m) {
      [figures.waits, figures.starts, figures.dropped] = m.slice(1).map(Number);
      counts = true;
      continue;
    }
    m = /^# cut (\d+) misaimed (\d+) cpu-over (\d+)$/.exec(line);
    if (m) {
      [figures.cut, figures.misaimed, figures.cpuOver] = m.slice(1).map(Number);
      continue;
    }
    m = /^# clock (\S+) cpu (\S+)$/.exec(line);
    if (m) {
      figures.resumesAtDeadline = m[1] === 'resumes-at-deadline';
      figures.cpuIsOwn = m[2] === 'thread';
    }
  }
  if (times !== Object.keys(names).length || !counts) return null;
  return {cut: 0, misaimed: 0, cpuOver: 0, resumesAtDeadline: false, cpuIsOwn: false, ...figures};
}

function judgePace(trace, {modelMs = DEMO_MODEL_MS} = {}) {
  const f = typeof trace === 'string' ? readStepTrace(trace) : trace;
  if (!f) {
    return {pass: false, faults: ['the game handed over no step trace'], figures: null,
      line: 'no step trace'};
  }
  const ms = (v) => v.toFixed(3);
  const faults = [];
  if (f.dropped > 0) faults.push(`${f.dropped} marks did not fit the trace: its account is incomplete`);
  if (f.waits === 0) {
    faults.push('no step was timed');
  } else if (Math.abs(f.periods - modelMs) >= PERIOD_SLACK_MS) {
    faults.push(`the periods asked for add up to ${ms(f.periods)} ms, the model's to ${ms(modelMs)} ms`);
  }
  if (f.misaimed > 0 && f.misaim > AIM_SLACK_MS) {
    faults.push(`${f.misaimed} waits aimed ${ms(f.misaim)} ms in all away from their periods' ` +
                'ends (a period\'s length or where it continues from is wrong)');
  }
  if (f.lateQ1 > LATE_RULE_MS) {
    faults.push(`three quarters of the waits returned ${ms(f.lateQ1)} ms or more past their ` +
                'deadlines: the wait sleeps too long');
  }
  if (f.cpuIsOwn && f.cpuOver > 0) {
    faults.push(`${f.cpuOver} steps' own work took more processor time than their period ` +
                `(up to ${ms(f.cpuExcess)} ms more)`);
  } else if (f.cpuIsOwn && f.cpuQ3 > SHORTEST_PERIOD_MS) {
    faults.push(`a quarter of the steps' own work took ${ms(f.cpuQ3)} ms of processor time or ` +
                `more, past the ${SHORTEST_PERIOD_MS} ms the fastest speed class gives a step`);
  }
  if (f.cut > 0) faults.push(`${f.cut} periods were cut short by a Start with no wait before it`);
  const line = `wall ${ms(f.elapsed)} ms (model ${ms(modelMs)} ms, ` +
      `${f.elapsed >= modelMs ? '+' : ''}${ms(f.elapsed - modelMs)} ms): periods ${ms(f.periods)} + ` +
      `overrun ${ms(f.overrun)} + late ${ms(f.late)} + idle ${ms(f.idle)} - taken back ` +
      `${ms(f.takenBack)}; a quarter of the waits within ${ms(f.lateQ1)} ms; step work ` +
      `${ms(f.cpu)} ms of ${f.cpuIsOwn ? 'processor' : 'unjudged'} time, three quarters of ` +
      `the steps within ${ms(f.cpuQ3)} ms, the most ` +
      `${ms(f.cpuMax)} ms, ${ms(-f.cpuExcess)} ms to spare at the tightest step`;
  return {pass: faults.length === 0, faults, figures: f, line};
}

module.exports = {judgePace, readStepTrace, DEMO_MODEL_MS};
