// Runs inside the browser build's module before main(): the saves folder
// comes from IndexedDB first, sound waits for the player's first touch, a
// hidden tab is silent and keeps the progress, and the data that the title
// does not need (music, the Chinese glyph page) arrives after it shows.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = "/saves";  // WEB_SAVES_DIR in platform/web_page.cpp
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("lumora-saves");
  FS.syncfs(true, function (err) {
    // No IndexedDB (a private window, say): the saves live for this visit.
    if (err) console.warn("lumora: saves not read from IndexedDB: " + err);
    removeRunDependency("lumora-saves");
  });
});

(function () {
  var audioContext = function () {
    var sdl = Module["SDL2"];
    return sdl && sdl.audioContext;
  };
  var hidden = function () { return document.visibilityState === "hidden"; };
  var quiet = function (p) { if (p && p.catch) p.catch(function () {}); };

  // Browsers keep an audio context suspended until the page is touched.
  var resume = function () {
    var ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !hidden()) quiet(ctx.resume());
  };
  ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });

  // The browser stops the animation frames of a hidden tab, and with them
  // the game's loop: the audio context is suspended here, and the game's
  // own deactivation (music paused, progress saved) is called directly.
  var wasRunning = false;
  var game = function (name) {
    var f = Module["_" + name];
    return Module.calledRun && typeof f === "function" ? f : null;
  };
  document.addEventListener("visibilitychange", function () {
    var ctx = audioContext();
    if (hidden()) {
      wasRunning = !!ctx && ctx.state === "running";
      if (ctx) quiet(ctx.suspend());
    } else if (ctx && wasRunning) {
      quiet(ctx.resume());
    }
    var visible = game("lumora_page_visible");
    if (visible) visible(hidden() ? 0 : 1);
  });
  // Closing the tab or leaving the page: save, and start the copy to
  // IndexedDB (the browser finishes a transaction already begun).
  window.addEventListener("pagehide", function () {
    var leaving = game("lumora_page_leaving");
    if (leaving) leaving();
  });

  // A phone's first tap asks for full screen, unless the page was started
  // from the home screen (already full screen) or is not on a phone.
  var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
  var installed = window.matchMedia && window.matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
  if (coarse && !installed && navigator.maxTouchPoints > 0) {
    var asked = false;
    var askFullScreen = function () {
      if (asked) return;
      asked = true;
      window.removeEventListener("touchend", askFullScreen, true);
      var el = document.documentElement;
      if (document.fullscreenElement || document.webkitFullscreenElement) return;
      if (el.requestFullscreen) quiet(el.requestFullscreen({ navigationUI: "hide" }));
      else if (el.webkitRequestFullscreen) el.webkitRequestFullscreen();
    };
    window.addEventListener("touchend", askFullScreen, true);
  }

  // The files that come after the title: fetched one after the other in
  // the background; the one the game asks for goes to the front.
  var build = Module.lumoraBuild || { late: [] };
  var queue = build.late.slice();
  var waiting = {};
  queue.forEach(function (f) { waiting[f.path] = f; });
  var busy = false;
  Module.lumoraLateFile = function (path) {
    var f = waiting[path];
    if (!f) return false;
    var at = queue.indexOf(f);
    if (at > 0) { queue.splice(at, 1); queue.unshift(f); }
    return true;
  };
  var fetchNext = function () {
    if (busy || !queue.length) return;
    busy = true;
    var f = queue.shift();
    fetch(f.url).then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile(f.path, new Uint8Array(bytes));
      delete waiting[f.path];
      if (Module.lumoraKeep) Module.lumoraKeep(f.url, bytes);
      busy = false;
      if (!queue.length && Module.lumoraAllFetched) Module.lumoraAllFetched();
      fetchNext();
    }).catch(function (err) {
      // Offline before it was ever fetched: tried again a little later.
      console.warn("lumora: " + f.url + " not fetched yet: " + err);
      queue.push(f);
      busy = false;
      setTimeout(fetchNext, 10000);
    });
  };
  Module.lumoraStarted = function () {
    if (Module.lumoraPageStarted) Module.lumoraPageStarted();
    if (!queue.length && Module.lumoraAllFetched) Module.lumoraAllFetched();
    fetchNext();
  };
})();
