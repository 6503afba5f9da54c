// The step trace in a page: a page that sets Module.qdStepTrace(text) before the game starts
// has the game keep its step trace (QD_STEP_TRACE, in the program's own memory files) and
// gets its text when the game ends, before Module.onExit.
(function() {
  var hook = Module['qdStepTrace'];
  if (!hook) return;
  var path = '/qd-step-trace.txt';
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function() { ENV['QD_STEP_TRACE'] = path; });
  var onExit = Module['onExit'];
  Module['onExit'] = function(status) {
    var text = '';
    try {
      text = FS.readFile(path, {encoding: 'utf8'});
    } catch (e) {
      // No trace written: the hook gets no text and says so.
    }
    hook(text);
    if (onExit) onExit(status);
  };
})();
