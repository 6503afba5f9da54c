// The step trace in a page: a page that sets Module.qdStepTrace(text) before the game starts
// (its first click or key, at the latest) has the game keep its step trace (QD_STEP_TRACE, in
// the program's own memory files) and gets its text when the game ends, before Module.onExit.
(function() {
  var path = '/qd-step-trace.txt';
  var traced = false;
  // The environment must be set before the program's start reads it, in a preRun.
  var look = function() {
    traced = traced || Boolean(Module['qdStepTrace']);
    if (traced) ENV['QD_STEP_TRACE'] = path;
  };
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function() {
    look();
    // A page that waits for its first gesture runs the preRuns added meanwhile once more when
    // it comes: the hook is looked for again then, so a page's script may set it after the
    // program has loaded.
    Module['preRun'].push(look);
  });
  var onExit = Module['onExit'];
  Module['onExit'] = function(status) {
    if (traced) {
      var text = '';
      try {
        text = FS.readFile(path, {encoding: 'utf8'});
      } catch (e) {
        // No trace written: the hook gets no text and says so.
      }
      Module['qdStepTrace'](text);
    }
    if (onExit) onExit(status);
  };
})();
