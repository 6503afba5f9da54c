// The page's canvas for the game's picture: the pixels made in WebAssembly reach it by one
// putImageData each frame, with no per-pixel work in JavaScript.
mergeInto(LibraryManager.library, {
  $QdCanvas: {
    context: null,
    image: null,  // an ImageData over the pixels in the program's memory, made again only
                  // when they move (a new size, or the memory grew)
    pixels: 0,
    width: 0,
    height: 0,
    buffer: null,
  },

  // The canvas' own size in pixels (its CSS size times the device pixel ratio, as SDL keeps it).
  qd_canvas_size__deps: ['$QdCanvas'],
  qd_canvas_size: function(w, h) {
    var canvas = Module['canvas'];
    HEAP32[w >> 2] = canvas ? canvas.width : 0;
    HEAP32[h >> 2] = canvas ? canvas.height : 0;
  },

  // Shows the rectangle x, y, w, h of the width x height RGBA pixels at pixels. A page that
  // sets Module.qdPresented(started, ended) learns each frame's present time, from started
  // (when the program began writing the pixels) to the end of the copy to the canvas.
  qd_canvas_show__deps: ['$QdCanvas'],
  qd_canvas_show: function(pixels, width, height, x, y, w, h, started) {
    var c = QdCanvas;
    var canvas = Module['canvas'];
    if (!canvas) return;
    if (!c.context) c.context = canvas.getContext('2d', {alpha: false});
    if (!c.context) return;
    if (!c.image || c.pixels !== pixels || c.width !== width || c.height !== height ||
        c.buffer !== HEAPU8.buffer) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      c.image = new ImageData(bytes, width, height);
      c.pixels = pixels;
      c.width = width;
      c.height = height;
      c.buffer = HEAPU8.buffer;
    }
    c.context.putImageData(c.image, 0, 0, x, y, w, h);
    var hook = Module['qdPresented'];
    if (hook) hook(started, performance.now());
  },
});
