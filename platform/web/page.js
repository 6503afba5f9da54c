// The page as a browser citizen: it takes only the keys the game uses, asks before it is left
// in the middle of a ride, offers a refused second tab the game once the first has gone, and
// keeps its files for playing offline. Loaded after the page's Module and before the game.
(function() {
  'use strict';

  // ---- Keys ----
  // The keys the game takes, by the key's place on the keyboard, and the modifiers it takes
  // them with: 'plain' with none but Shift, 'alt' with Alt, 'either' with or without Alt (never
  // with Ctrl or Meta), 'any' however held.
  // Every other key is the browser's (F5, Ctrl+R, F11, Ctrl+plus, Ctrl+0, Tab, Alt+Left ...):
  // it never reaches the game, and the browser acts on it as on any page.
  var GAME_KEYS = {
    ArrowLeft: 'plain',   // faster
    ArrowRight: 'plain',  // slower
    Space: 'plain',       // play; Shift+Space the demo
    Escape: 'plain',      // abort, quit
    KeyG: 'plain',        // the ghost on or off
    KeyR: 'plain',        // replay the best ride (Ctrl+R stays the browser's reload)
    KeyX: 'plain',        // clear the rival
    KeyK: 'alt',          // keyboard mode
    KeyM: 'alt',          // mouse mode
    Enter: 'either',      // full screen with Alt; OK of a warning
    NumpadEnter: 'either',
    F12: 'plain',         // the picture on screen
    PrintScreen: 'plain',
    // Keys that would scroll the page under the game.
    ArrowUp: 'plain',
    ArrowDown: 'plain',
    PageUp: 'plain',
    PageDown: 'plain',
    Home: 'plain',
    End: 'plain',
    // Shift and Alt themselves: the game reads them with its keys.
    ShiftLeft: 'any',
    ShiftRight: 'any',
    AltLeft: 'any',
    AltRight: 'any',
  };

  // Whether a key-down belongs to the game.
  var gameKey = function(event) {
    var needs = GAME_KEYS[event.code];
    if (!needs) return false;
    if (needs === 'any') return true;
    if (event.ctrlKey || event.metaKey) return false;
    return needs === 'either' || event.altKey === (needs === 'alt');
  };

  // Before anything else of the page sees it (the game listens on the window, after the
  // page's elements), a browser's key is taken from the game, so nothing prevents its action;
  // the game's own keys do nothing else in the page.
  window.addEventListener('keydown', function(event) {
    if (gameKey(event)) {
      event.preventDefault();
    } else {
      event.stopImmediatePropagation();
    }
  }, true);

  // ---- Leaving ----
  // While a ride runs (Module.qdInSequence, which the program sets), closing or leaving the page
  // asks first; on the title it goes at once.
  var ended = false;
  window.addEventListener('beforeunload', function(event) {
    if (ended || !Module.qdInSequence) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- A second tab ----
  var LOCK = 'quillamar-dervosk';  // the lock the program takes (instance_lock.cpp)
  var offerToPlayHere = function() {
    var line = document.getElementById('ended-line');
    var button = document.createElement('button');
    button.id = 'play-here';
    button.type = 'button';
    button.textContent = 'Play here';
    document.getElementById('ended').appendChild(button);
    var locks = navigator.locks;
    // The button checks again: the game starts here once the other tab has gone.
    button.addEventListener('click', function() {
      if (!locks || !locks.query) {
        location.reload();
        return;
      }
      locks.query().then(function(state) {
        var held = (state.held || []).some(function(lock) { return lock.name === LOCK; });
        if (held) {
          line.textContent = 'Quillamar Dervosk is still open in another tab.';
        } else {
          location.reload();
        }
      }, function() { location.reload(); });
    });
    // And says so as soon as the other tab lets the game go (the lock is only looked at).
    if (locks && locks.request) {
      locks.request(LOCK, function() {
        line.textContent = 'The other tab has closed: the game can start here.';
      }).catch(function() {});
    }
  };
  var shownEnd = Module.onExit;
  Module.onExit = function(status) {
    ended = true;
    if (shownEnd) shownEnd(status);
    if (Module.qdAlreadyOpen) offerToPlayHere();
  };

  // ---- Offline ----
  // The service worker keeps the page's files; a page from the disk has none.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(error) {
        console.log('the page cannot be kept for offline play: ' + error);
      });
    });
  }
})();
