// The page's lasting store: the folder /lasting (the player's data folder) kept in the
// browser's IndexedDB. It is loaded before the program starts, so SCORE.txt is there when the
// game reads it, and copied back after every save. A browser that keeps nothing (IndexedDB
// missing or refused, as in some private modes) plays on with the times of this visit only,
// and says so once.
mergeInto(LibraryManager.library, {
  $QdLastingStore__deps: ['$FS', '$IDBFS'],
  $QdLastingStore__postset: 'addOnPreRun(QdLastingStore.load);',
  $QdLastingStore: {
    folder: '/lasting',
    // Whether the folder reaches IndexedDB; false until it has been loaded from there.
    lasting: false,
    syncing: false,
    again: false,
    told: false,

    sessionOnly: function(reason) {
      QdLastingStore.lasting = false;
      Module['qdTimesForSessionOnly'] = true;
      if (QdLastingStore.told) return;
      QdLastingStore.told = true;
      err('quillamar-dervosk: this browser keeps no data for the page (' + reason +
          '): the best times last only until the page is closed');
      if (Module['qdOnSessionOnly']) Module['qdOnSessionOnly']();
    },

    load: function() {
      // Outside a browser (the tests under node) the folder is an ordinary one.
      if (!ENVIRONMENT_IS_WEB) return;
      FS.mkdir(QdLastingStore.folder);
      var idb;
      try {
        idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
      } catch (e) {
        idb = null;  // some browsers throw on the mere access in a private window
      }
      if (!idb) {
        QdLastingStore.sessionOnly('no IndexedDB');
        return;
      }
      FS.mount(IDBFS, {}, QdLastingStore.folder);
      addRunDependency('qd-lasting-store');
      FS.syncfs(true, function(error) {
        if (error) {
          QdLastingStore.sessionOnly('IndexedDB refused: ' + error);
        } else {
          QdLastingStore.lasting = true;
        }
        removeRunDependency('qd-lasting-store');
      });
    },

    // One copy at a time; a save during a copy asks for one more after it.
    sync: function() {
      if (!QdLastingStore.lasting) return;
      if (QdLastingStore.syncing) {
        QdLastingStore.again = true;
        return;
      }
      QdLastingStore.syncing = true;
      FS.syncfs(false, function(error) {
        QdLastingStore.syncing = false;
        if (error) {
          QdLastingStore.sessionOnly('IndexedDB refused a save: ' + error);
          return;
        }
        if (QdLastingStore.again) {
          QdLastingStore.again = false;
          QdLastingStore.sync();
        }
      });
    },
  },

  qd_lasting_store_sync__deps: ['$QdLastingStore'],
  qd_lasting_store_sync: function() {
    QdLastingStore.sync();
  },
});
