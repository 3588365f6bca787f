#!/usr/bin/env python3
"""Serves the browser build's page on 127.0.0.1 only, gzip-compressed where the
browser accepts it, as a static host would. The page needs no header of its
own: the game runs on the page's thread, so no cross-origin isolation; the
wasm goes as application/wasm, which lets the browser compile it as it
arrives; and nothing is cached, so a rebuilt page is what a reload shows.
Usage: serve.py SITE PORT (PORT 0 picks a free one; the line "serving URL"
tells which)."""

import functools
import gzip
import http.server
import io
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=os.path.abspath(site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
