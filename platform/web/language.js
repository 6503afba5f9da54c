// The player's language as the browser states it.
mergeInto(LibraryManager.library, {
  // 1 when the browser's first preferred language is Japanese ("ja", "ja-JP"); 0 otherwise
  // and outside a browser.
  qd_browser_reads_japanese: function() {
    if (typeof navigator === 'undefined' || typeof navigator.language !== 'string') return 0;
    return navigator.language.toLowerCase().split('-')[0] === 'ja' ? 1 : 0;
  },
});
