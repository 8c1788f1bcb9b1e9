// The page's offline copy: every file of one build, in a cache named after
// the build's stamp. A new build installs beside the old one while the game
// runs, takes over at once and drops the old cache; the running game keeps
// what it has already loaded, so the new files are used from the next start.
var STAMP = "@STAMP@";
var FILES = /*@FILES@*/[];
var CACHE = "lumora-" + STAMP;
var SCOPE = self.registration.scope;

var keyOf = function (url) {
  // The page's files by their path under the scope; the query (?level=...)
  // is the game's, not part of the file.
  var u = new URL(url);
  if (u.origin !== self.location.origin || u.href.indexOf(SCOPE) !== 0) return null;
  var path = u.pathname.slice(new URL(SCOPE).pathname.length);
  if (path === "") path = "index.html";
  return FILES.indexOf(path) >= 0 ? path : null;
};

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (path) {
      return cache.match(path).then(function (hit) {
        if (hit) return null;
        // Past the browser's HTTP cache: a stale copy would be kept for good.
        return fetch(new Request(path, { cache: "reload" })).then(function (r) {
          if (!r.ok) throw new Error(path + ": HTTP " + r.status);
          return cache.put(path, r);
        });
      });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf("lumora-") === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var req = event.request;
  if (req.method !== "GET") return;
  var path = req.mode === "navigate" ? (keyOf(req.url) ? "index.html" : null) : keyOf(req.url);
  if (!path) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(path).then(function (hit) {
      return hit || fetch(req).then(function (r) {
        if (r.ok) cache.put(path, r.clone());
        return r;
      });
    });
  }));
});
