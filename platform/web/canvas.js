// The page's canvas for the game's picture: the pixels made in WebAssembly reach a canvas of
// the picture's whole-number size by one putImageData, and the browser fits that smoothly
// into the page's canvas; no per-pixel work in JavaScript.
mergeInto(LibraryManager.library, {
  $QdCanvas: {
    context: null,
    whole: null,  // the picture at its whole-number size
    wholeContext: null,
    image: null,  // an ImageData over the pixels in the program's memory, made again only
                  // when they move (a new size, or the memory grew)
    pixels: 0,
    buffer: null,
    canvasW: 0,
    canvasH: 0,
  },

  // The canvas' own size in pixels (its CSS size times the device pixel ratio, as SDL keeps it).
  qd_canvas_size__deps: ['$QdCanvas'],
  qd_canvas_size: function(w, h) {
    var canvas = Module['canvas'];
    HEAP32[w >> 2] = canvas ? canvas.width : 0;
    HEAP32[h >> 2] = canvas ? canvas.height : 0;
  },

  // Shows the rectangle x, y, w, h of the width x height RGBA pixels at pixels, the whole of
  // them fitted into the canvas at fitX, fitY, fitW, fitH. A page that sets
  // Module.qdPresented(started, ended) learns each frame's present time, from started (when
  // the program began writing the pixels) to the end of the drawing on the canvas.
  qd_canvas_show__deps: ['$QdCanvas'],
  qd_canvas_show: function(pixels, width, height, x, y, w, h, fitX, fitY, fitW, fitH, started) {
    var c = QdCanvas;
    var canvas = Module['canvas'];
    if (!canvas) return;
    if (!c.context) {
      c.context = canvas.getContext('2d', {alpha: false});
      c.whole = document.createElement('canvas');
      c.wholeContext = c.whole.getContext('2d', {alpha: false});
    }
    if (!c.context || !c.wholeContext) return;
    if (!c.image || c.pixels !== pixels || c.image.width !== width ||
        c.image.height !== height || c.buffer !== HEAPU8.buffer) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      c.image = new ImageData(bytes, width, height);
      c.pixels = pixels;
      c.buffer = HEAPU8.buffer;
      c.whole.width = width;
      c.whole.height = height;
    }
    c.wholeContext.putImageData(c.image, 0, 0, x, y, w, h);
    var context = c.context;
    if (c.canvasW !== canvas.width || c.canvasH !== canvas.height) {
      // A canvas of a new size: the bars, once.
      c.canvasW = canvas.width;
      c.canvasH = canvas.height;
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    }
    // Only the remainder after the whole-number enlargement is smoothed.
    context.imageSmoothingEnabled = fitW !== width || fitH !== height;
    context.imageSmoothingQuality = 'low';
    context.drawImage(c.whole, fitX, fitY, fitW, fitH);
    var hook = Module['qdPresented'];
    if (hook) hook(started, performance.now());
  },
});
