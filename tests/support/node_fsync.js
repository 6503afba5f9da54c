// fsync for the test programs under node on the machine's own files (NODERAWFS): emscripten's
// own, built for ASYNCIFY, expects a mounted file system's node, which those files lack, and
// ends the program.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    try {
      require('fs').fsyncSync(stream.nfd);
    } catch (e) {
      return 29;  // EIO
    }
    return 0;
  },
});
