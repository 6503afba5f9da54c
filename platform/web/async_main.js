// Starts main as an asynchronous call, so that its end is seen. A main that has slept (the
// game, and every test program that waits on the real clock) returns through ASYNCIFY, and
// this emscripten then drops its result: node would end with 0 whatever the tests said, and
// the page would never learn that the game has ended. Here main's result goes to exit(),
// which ends node with it and calls Module.onExit in the page.
Module['noInitialRun'] = true;
(function() {
  var initialized = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function() {
    if (initialized) initialized();
    var args = [thisProgram].concat(arguments_);
    var argv = _malloc(4 * (args.length + 1));
    for (var i = 0; i < args.length; i++) HEAP32[(argv >> 2) + i] = allocateUTF8(args[i]);
    HEAP32[(argv >> 2) + args.length] = 0;
    ccall('main', 'number', ['number', 'number'], [args.length, argv], {async: true})
        .then(function(code) {
          try {
            exit(code);
          } catch (e) {
            // exit() ends by throwing ExitStatus where it cannot end the process.
            if (!(e instanceof ExitStatus)) throw e;
          }
        });
  };
})();
