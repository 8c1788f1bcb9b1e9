#!/usr/bin/env python3
"""Serves the browser page on 127.0.0.1 (port 8080, or LUMORA_WEB_PORT; 0 picks one)."""
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".js": "text/javascript"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # Every load is the latest build.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("LUMORA_WEB_QUIET") != "1":
            super().log_message(fmt, *args)


def make_server(page: str, port: int) -> http.server.ThreadingHTTPServer:
    handler = functools.partial(Handler, directory=page)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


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
