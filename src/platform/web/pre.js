// Runs inside the browser build's module before main(): the saves folder
// comes from IndexedDB first, and sound waits for the player's first touch.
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
  // Browsers keep an audio context suspended until the page is touched.
  var resume = function () {
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  };
  ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();
