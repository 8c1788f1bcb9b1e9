#!/usr/bin/env python3
"""Serves the browser page on 127.0.0.1 (port 8080, or LUMORA_WEB_PORT; 0 picks one),
gzip-compressed where the browser takes it, as any web host would."""
import functools
import gzip
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".js": "text/javascript", ".ogg": "audio/ogg"}
# Already compressed: sent as they are.
STORED = (".png", ".ogg")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    _gzipped = {}
    _lock = threading.Lock()

    def end_headers(self):
        # Every load is the latest build.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not os.path.isfile(path) or not takes_gzip or path.endswith(STORED):
            return super().do_GET()
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        with self._lock:
            body = self._gzipped.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), compresslevel=9, mtime=0)
            with self._lock:
                self._gzipped[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def copyfile(self, source, outputfile):
        try:
            super().copyfile(source, outputfile)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page moved on (a reload) before the file was sent

    def log_message(self, fmt, *args):
        if os.environ.get("LUMORA_WEB_QUIET") != "1":
            super().log_message(fmt, *args)


def make_server(page: str, port: int) -> http.server.ThreadingHTTPServer:
    handler = functools.partial(Handler, directory=page)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    return server


def main() -> int:
    page = sys.argv[1]
    server = make_server(page, int(os.environ.get("LUMORA_WEB_PORT", "8080")))
    print(f"web.sh: serving {page} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
