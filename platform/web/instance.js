// One tab of the page at a time: the Web Locks API, or a question to the other tabs over a
// BroadcastChannel where that is missing.
mergeInto(LibraryManager.library, {
  // 1 when this tab now holds the lock called name until the page goes, 0 when another tab of
  // the same site holds it, -1 when the browser offers no way to tell. A refused tab sets
  // Module.qdAlreadyOpen for the page to show. Waits (ASYNCIFY) for the browser's answer.
  qd_take_page_lock__deps: ['$Asyncify'],
  qd_take_page_lock: function(cname) {
    var name = UTF8ToString(cname);
    var refused = function() {
      Module['qdAlreadyOpen'] = true;
      return 0;
    };
    return Asyncify.handleAsync(async function() {
      if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
        var got = await new Promise(function(resolve) {
          navigator.locks
              .request(name, {ifAvailable: true}, function(lock) {
                resolve(lock ? 1 : 0);
                // Held until the page is closed or reloaded.
                return lock ? new Promise(function() {}) : undefined;
              })
              .catch(function() { resolve(-1); });
        });
        return got === 0 ? refused() : got;
      }
      if (typeof BroadcastChannel === 'undefined') return -1;
      // A tab that holds the game answers at once, so a quiet quarter second means none.
      var channel = new BroadcastChannel(name);
      var answered = await new Promise(function(resolve) {
        channel.onmessage = function(event) {
          if (event.data === 'open') resolve(true);
        };
        channel.postMessage('who');
        setTimeout(function() { resolve(false); }, 250);
      });
      if (answered) {
        channel.close();
        return refused();
      }
      channel.onmessage = function(event) {
        if (event.data === 'who') channel.postMessage('open');
      };
      Module['qdInstanceChannel'] = channel;  // kept, and answering, for the page's life
      return 1;
    });
  },
});
