// The player's best ride as a link, and a friend's ride as the rival: from a link whose
// fragment carries it (#ghost=...), read when the page opens, or from a ghost file dropped on
// the page. The game's own decoder, parser and caps check both (qd_take_rival in the program);
// a rival is raced, never stored. The fragment never leaves the browser: nothing is sent to a
// server. Loaded after page.js and before the game.
(function() {
  'use strict';

  var PREFIX = '#ghost=';
  // Longer links and files are refused by the program; the part past this is not even copied
  // to it (one byte over is enough to be refused).
  var LONGEST = 64 * 1024 + 1;

  var canvas = document.getElementById('canvas');
  var share = document.getElementById('share');
  var box = document.getElementById('share-notice');
  var line = document.getElementById('share-line');
  var field = document.getElementById('share-link');
  var close = document.getElementById('share-close');

  // ---- The notice ----
  // One line, and the link (selectable) when there is one; a notice without a link goes by
  // itself, one with a link stays until it is closed.
  var hideAt = 0;
  var hide = function() {
    clearTimeout(hideAt);
    box.style.display = 'none';
  };
  var show = function(text, link) {
    clearTimeout(hideAt);
    line.textContent = text;
    field.style.display = link ? 'block' : 'none';
    field.value = link || '';
    box.style.display = 'flex';
    if (link) {
      field.focus();
      field.select();
    } else {
      hideAt = setTimeout(hide, 10000);
    }
  };
  close.addEventListener('click', function() {
    hide();
    canvas.focus();
  });

  // ---- The program's side ----
  var running = false;
  var ended = false;
  // The program's functions are called directly, never through ccall: while the game sleeps
  // between its steps, ccall would hand back a promise instead of the answer.
  var text = function(at) {
    var heap = Module.HEAPU8;
    var end = at;
    while (heap[end] !== 0) end++;
    return new TextDecoder().decode(heap.subarray(at, end));
  };
  var lastLine = function() {
    return text(Module._qd_ghost_share_line());
  };
  // Hands bytes (a Uint8Array) to the program as the rival; drop: to the running game, as a
  // dropped file; otherwise for the start. Returns whether it was taken.
  var takeRival = function(bytes, fromLink, drop) {
    var at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    var taken = Module._qd_take_rival(at, bytes.length, fromLink ? 1 : 0, drop ? 1 : 0) === 1;
    Module._free(at);
    return taken;
  };
  var rivalNotice = function(from) {
    // The program's line reads "rival 0′44″20".
    return from + ' is your rival: ' + lastLine().replace(/^rival /, '') +
        '. X on the title clears it.';
  };

  // ---- A link that carries a ride ----
  // Read once and taken from the address bar at once, so that a reload does not offer it again.
  var fragment = null;
  if (location.hash.indexOf(PREFIX) === 0) {
    fragment = location.hash.slice(PREFIX.length, PREFIX.length + LONGEST);
    history.replaceState(history.state, '', location.pathname + location.search);
  }

  // Before main: a good link's ride is given to the game as --ghost, which loads it at the start
  // as the desktop does. The program's start (async_main.js) calls this hook first and then
  // reads the arguments.
  var initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function() {
    running = true;
    if (fragment !== null) {
      if (takeRival(new TextEncoder().encode(fragment), true, false)) {
        Module.arguments.push('--ghost', text(Module._qd_rival_path()));
        show(rivalNotice('The ride of this link'));
      } else {
        show(lastLine());
      }
      fragment = null;
    }
    if (initialized) initialized();
  };
  var shownEnd = Module.onExit;
  Module.onExit = function(status) {
    running = false;
    ended = true;
    if (shownEnd) shownEnd(status);
  };

  // ---- A dropped file ----
  // The browser would open the file in place of the page: the page takes every drop.
  window.addEventListener('dragover', function(event) {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', function(event) {
    event.preventDefault();
    var files = event.dataTransfer ? event.dataTransfer.files : null;
    if (!files || files.length === 0) return;
    if (!running) {
      show(ended ? 'The game has ended.' : 'Start the game, then drop the ride on its title.');
      return;
    }
    if (Module.qdInSequence) {
      show('Drop the ride on the title to race it.');
      return;
    }
    var file = files[0];
    file.slice(0, LONGEST).arrayBuffer().then(function(buffer) {
      if (!running) return;
      if (takeRival(new Uint8Array(buffer), false, true)) {
        show(rivalNotice('The ride of ' + file.name));
      } else {
        show(lastLine());
      }
    }, function() {
      show(file.name + ' cannot be read.');
    });
  });

  // ---- Sharing the best ride ----
  // A link to this page with the stored best ride in its fragment: copied where the browser
  // lets the page, and shown to be selected either way.
  share.addEventListener('click', function() {
    if (!running) {
      show(ended ? 'The game has ended.' : 'Start the game first: its best ride is kept there.');
      return;
    }
    var fragmentText = text(Module._qd_share_link());
    if (!fragmentText) {
      show(lastLine());
      canvas.focus();
      return;
    }
    var link = location.origin + location.pathname + location.search + PREFIX + fragmentText;
    var shown = function(copied) {
      show(copied ? 'The link to your best ride is copied:' : 'The link to your best ride:', link);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(function() { shown(true); },
                                               function() { shown(false); });
    } else {
      shown(false);
    }
  });
})();
