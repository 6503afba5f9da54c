// Whether the page is put away (hidden, frozen, or kept in the back-forward cache): the
// changes for the program's clock, a wait that ends when the page is back, and the sound held
// meanwhile. A browser runs a hidden page a step a second or not at all, so the game stops
// with it instead of counting that time in a ride.
mergeInto(LibraryManager.library, {
  $QdPause: {
    changes: [],  // [paused, performance.now()] of each change not yet taken by the program
    paused: false,
    hidden: false,
    frozen: false,
    cached: false,
    wake: null,  // ends the program's wait for the page's return
    heldSound: null,  // the sound device held while the page is away
    set: function(part, value) {
      QdPause[part] = value;
      var paused = QdPause.hidden || QdPause.frozen || QdPause.cached;
      if (paused === QdPause.paused) return;
      QdPause.paused = paused;
      QdPause.changes.push([paused, performance.now()]);
      QdPause.holdSound(paused);
      var wake = QdPause.wake;
      QdPause.wake = null;
      if (wake) wake();
    },
    // The sounds stop where they are and go on from there, as the ball does.
    holdSound: function(paused) {
      var sdl = Module['SDL2'];
      var context = sdl && sdl.audioContext;
      if (paused && context && context.state === 'running') {
        context.suspend();
        QdPause.heldSound = context;
      } else if (!paused && QdPause.heldSound) {
        QdPause.heldSound.resume();
        QdPause.heldSound = null;
      }
    },
    install: function() {
      if (typeof document === 'undefined') return;  // node runs the tests: never away
      var set = QdPause.set;
      document.addEventListener('visibilitychange', function() {
        set('hidden', document.visibilityState === 'hidden');
      });
      document.addEventListener('freeze', function() { set('frozen', true); });
      document.addEventListener('resume', function() { set('frozen', false); });
      window.addEventListener('pagehide', function(e) { if (e.persisted) set('cached', true); });
      window.addEventListener('pageshow', function() { set('cached', false); });
      set('hidden', document.visibilityState === 'hidden');
    },
  },
  $QdPause__postset: 'QdPause.install();',

  // Takes the oldest change: 1 with *paused and *atMs (performance.now()) set, 0 when none.
  qd_page_next_change__deps: ['$QdPause'],
  qd_page_next_change: function(paused, atMs) {
    var change = QdPause.changes.shift();
    if (!change) return 0;
    HEAP32[paused >> 2] = change[0] ? 1 : 0;
    HEAPF64[atMs >> 3] = change[1];
    return 1;
  },

  // Sleeps (ASYNCIFY) until a change is there to take; the program asks only while the page
  // is away, so that is its return.
  qd_page_wait_change__deps: ['$QdPause', '$Asyncify'],
  qd_page_wait_change: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (QdPause.changes.length) {
        setTimeout(wakeUp, 0);
      } else {
        QdPause.wake = wakeUp;
      }
    });
  },

  // Whether the game runs a paced sequence (a ride, the approach, the demo): the page asks
  // before it is left then.
  qd_page_in_sequence: function(running) {
    Module['qdInSequence'] = running !== 0;
  },

  // The game's clock of its paced steps (the sum of the periods of the steps it waited out,
  // in milliseconds), read in the program's memory where it keeps it: Module.qdPacedMs() gives
  // it, from the first step on. A script that acts on the game while it runs (the end-to-end
  // checks' rides) times itself by it, as the game's steps do, not by the wall clock.
  qd_page_paced_clock: function(ms) {
    Module['qdPacedMs'] = function() {
      return HEAPF64[ms >> 3];
    };
  },
});
