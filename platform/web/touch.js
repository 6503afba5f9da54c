// The on-screen controls of a touch screen: SLOWER and FASTER where the thumbs rest and a small
// MENU, in the black bars beside or under the 4:3 picture. A tap on one calls the game's
// qd_touch_control, which queues it for the game's own event pump; the game decides what it
// means in the current mode (the mouse's buttons or the Left and Right keys). The controls are
// elements of their own over the bars, so the canvas (and with it SDL, which turns touches on
// the canvas into clicks) never sees a tap on them. They appear only on a touch screen: one
// whose main pointer is a finger, or at the first touch.
(function() {
  if (typeof document === 'undefined' || typeof window === 'undefined') return;

  // The game's numbers of the controls.
  var FASTER = 1, SLOWER = 2, MENU = 3;
  var MARGIN = 8;     // CSS pixels between a control and the picture or the screen's edge
  var SMALLEST = 48;  // the least width and height of a control a finger can hit
  // On a screen whose bars are narrower than this, the controls lie over the picture's outer
  // edge, see-through.
  var ROOM = SMALLEST + 2 * MARGIN;

  var style = document.createElement('style');
  style.textContent =
      '#touch { display: none; }' +
      '#touch.shown { display: block; }' +
      '#touch div { position: fixed; box-sizing: border-box; display: flex;' +
      '  align-items: center; justify-content: center; color: #ddd; background: #223;' +
      '  border: 2px solid #556; border-radius: 12px; font: bold 18px sans-serif;' +
      '  touch-action: none; user-select: none; -webkit-user-select: none;' +
      '  -webkit-touch-callout: none; -webkit-tap-highlight-color: transparent; }' +
      '#touch div.down { background: #446; border-color: #99b; }' +
      '#touch.over div { opacity: 0.4; font-size: 14px; }' +
      '#touch #touch-turn { background: none; border: none; color: #888;' +
      '  font: 14px sans-serif; pointer-events: none; text-align: center; }';
  document.head.appendChild(style);

  var box = document.createElement('div');
  box.id = 'touch';
  var made = {};
  var make = function(id, text, control) {
    var e = document.createElement('div');
    e.id = id;
    e.textContent = text;
    if (control) {
      e.setAttribute('role', 'button');
      // A tap is one step, the moment the finger lands; holding does not repeat. The touch
      // and the pointer's default actions (the mouse events a browser makes of a touch, the
      // double tap's zoom, the long press's menu) are stopped, so nothing else sees the tap.
      e.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        event.stopPropagation();
        press(control);
        e.classList.add('down');
        setTimeout(function() { e.classList.remove('down'); }, 120);
      });
      e.addEventListener('touchstart', function(event) { event.preventDefault(); },
                         {passive: false});
      e.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    }
    box.appendChild(e);
    made[id] = e;
  };
  make('touch-slower', 'SLOWER', SLOWER);
  make('touch-faster', 'FASTER', FASTER);
  make('touch-menu', 'MENU', MENU);
  make('touch-turn', 'Turn the phone sideways for a larger picture', 0);

  var press = function(control) {
    // Before the game runs, and after it has ended, there is nobody to tell.
    if (typeof runtimeInitialized === 'undefined' || !runtimeInitialized) return;
    if (typeof runtimeExited !== 'undefined' && runtimeExited) return;
    var call = Module['_qd_touch_control'];
    if (call) call(control);
  };

  var place = function(e, x, y, w, h) {
    e.style.left = x + 'px';
    e.style.top = y + 'px';
    e.style.width = w + 'px';
    e.style.height = h + 'px';
    e.style.display = w > 0 ? 'flex' : 'none';
  };

  // Lays the controls out for the page's size: the picture is the largest 4:3 rectangle in the
  // middle of the canvas, as the game fits it.
  var layout = function() {
    var canvas = Module['canvas'] || document.getElementById('canvas');
    var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    var W = r.width, H = r.height;
    var pw = Math.min(W, H * 4 / 3), ph = pw * 3 / 4;
    var barW = (W - pw) / 2, barH = (H - ph) / 2;
    var full = document.getElementById('fullscreen');
    var sides = barW >= ROOM && barW >= barH;
    var below = !sides && barH >= ROOM;
    box.classList.toggle('over', !sides && !below);
    var turn = made['touch-turn'];
    place(turn, 0, 0, 0, 0);
    if (sides) {
      // Landscape: SLOWER in the left bar and FASTER in the right, as brake and accelerator,
      // a little below the middle; MENU at the top of the left bar.
      var w = Math.min(barW - 2 * MARGIN, 160);
      var h = Math.max(SMALLEST, Math.min(H * 0.45, 240));
      var top = Math.min(H - MARGIN - h, Math.max(MARGIN + SMALLEST + 2 * MARGIN, H * 0.6 - h / 2));
      place(made['touch-slower'], r.left + (barW - w) / 2, r.top + top, w, h);
      place(made['touch-faster'], r.left + W - barW + (barW - w) / 2, r.top + top, w, h);
      place(made['touch-menu'], r.left + (barW - w) / 2, r.top + MARGIN, w, SMALLEST);
    } else if (below) {
      // Portrait: both under the picture, SLOWER left and FASTER right; MENU at the top left.
      var bw = Math.min((W - 3 * MARGIN) / 2, 220);
      var bh = Math.max(SMALLEST, Math.min(barH - 2 * MARGIN, 160));
      var by = H - MARGIN - bh;
      place(made['touch-slower'], r.left + MARGIN, r.top + by, bw, bh);
      place(made['touch-faster'], r.left + W - MARGIN - bw, r.top + by, bw, bh);
      var mh = Math.min(SMALLEST, barH - 2 * MARGIN);
      place(made['touch-menu'], r.left + MARGIN, r.top + MARGIN, 88, Math.max(mh, SMALLEST));
      // A phone held upright may be turned for a picture twice as large; it plays either way.
      if (barH >= 2 * SMALLEST + 4 * MARGIN && H > W) {
        place(turn, r.left + MARGIN, r.top + SMALLEST + 2 * MARGIN, W - 2 * MARGIN,
              barH - SMALLEST - 3 * MARGIN);
      }
    } else {
      // No room beside or under the picture (a 4:3 tablet): over its lower corners, where the
      // game shows nothing to read, see-through; MENU over the left edge above SLOWER.
      var s = Math.max(SMALLEST, Math.min(88, Math.round(Math.min(W, H) * 0.11)));
      place(made['touch-slower'], r.left + MARGIN, r.top + H - MARGIN - s, s, s);
      place(made['touch-faster'], r.left + W - MARGIN - s, r.top + H - MARGIN - s, s, s);
      place(made['touch-menu'], r.left + MARGIN, r.top + H - 2 * MARGIN - s - SMALLEST, s, SMALLEST);
    }
    if (full && box.classList.contains('shown')) {
      // The full-screen button leaves the thumbs' corner: top right in a bar, top middle over
      // the picture. Where the browser has no full screen for the page (a phone's Safari) it
      // goes.
      full.style.bottom = 'auto';
      full.style.top = MARGIN + 'px';
      full.style.right = sides || below ? MARGIN + 'px' : 'auto';
      full.style.left = sides || below ? 'auto' : 'calc(50% - ' + full.offsetWidth / 2 + 'px)';
      if (document.fullscreenEnabled === false) full.style.display = 'none';
      // The share button goes with it, just under it (or in its place where it is gone).
      var share = document.getElementById('share');
      if (share) {
        var under = full.style.display === 'none' ? MARGIN : 2 * MARGIN + full.offsetHeight;
        share.style.bottom = 'auto';
        share.style.top = under + 'px';
        share.style.right = full.style.right;
        // In a side bar narrower than its one line, its words wrap rather than reach the picture.
        share.style.maxWidth = sides ? Math.max(SMALLEST, barW - 2 * MARGIN) + 'px' : 'none';
        share.style.left = sides || below ? 'auto' : 'calc(50% - ' + share.offsetWidth / 2 + 'px)';
      }
    }
  };

  var show = function() {
    if (box.classList.contains('shown')) return;
    box.classList.add('shown');
    layout();
  };

  var attach = function() {
    // After the canvas and before the cover and the end screen, which then lie over them.
    var canvas = document.getElementById('canvas');
    if (canvas && canvas.parentNode) {
      canvas.parentNode.insertBefore(box, canvas.nextSibling);
    } else {
      document.body.appendChild(box);
    }
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)');
    if (coarse && coarse.matches) show();
    window.addEventListener('touchstart', show, {capture: true, passive: true});
    window.addEventListener('pointerdown', function(event) {
      if (event.pointerType === 'touch') show();
    }, true);
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
  };
  if (document.body) {
    attach();
  } else {
    document.addEventListener('DOMContentLoaded', attach);
  }
})();
