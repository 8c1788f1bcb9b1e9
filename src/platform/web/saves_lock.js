// One writer per browser profile: the game's saves live in one IndexedDB
// store, and a second tab writing its own idea of the progress would undo
// the first tab's levels. The first tab holds the Web Lock "lumora-saves"
// for as long as it lives; a later tab plays without saving. Asked before
// main() (data_folder_lock.cpp reads Module.lumoraSavesLockHeld).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var locks = typeof navigator !== "undefined" && navigator.locks;
  // Without the API (an old browser) every tab saves, as before.
  if (!locks || typeof locks.request !== "function") return;
  addRunDependency("lumora-saves-lock");
  var settled = false;
  var settle = function (held) {
    if (settled) return;
    settled = true;
    Module.lumoraSavesLockHeld = held;
    removeRunDependency("lumora-saves-lock");
  };
  // A reload's old page may hold the lock a moment longer: wait for it that
  // long, no more; a tab still holding it then is another copy of the game.
  var WAIT_MS = 1500;
  var abort = typeof AbortController === "function" ? new AbortController() : null;
  var timer = abort ? setTimeout(function () { abort.abort(); }, WAIT_MS) : 0;
  locks
    .request("lumora-saves", abort ? { signal: abort.signal } : { ifAvailable: true }, function (lock) {
      clearTimeout(timer);
      settle(!!lock);
      // Held until the tab goes: a promise that never settles.
      return lock ? new Promise(function () {}) : undefined;
    })
    .catch(function (err) {
      if (!(err && err.name === "AbortError")) console.warn("lumora: no saves lock: " + err);
      settle(!(err && err.name === "AbortError"));
    });
});
