#!/usr/bin/env python3
"""A loopback stand-in for the online service, for the service library's tests.

  service_server.py ROOT LOG [PORT]

Serves on 127.0.0.1 (PORT, or a free one) and prints "PORT <n>" once ready.
  GET  /versions?...      ROOT/feed.json as it stands (404 when missing)
  GET  /files/NAME        ROOT/NAME, honouring "Range: bytes=N-";
                          ?norange=1 ignores Range (answers 200 with all),
                          ?slow=1 sends 16 KiB every 20 ms
  POST /feedback, /crash, /usage   200 (or the code in ROOT/post.status)
Every request is appended to LOG as one JSON line:
  {"method", "path", "range", "body"}
"""
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

ROOT, LOG = sys.argv[1], sys.argv[2]
PORT = int(sys.argv[3]) if len(sys.argv) > 3 else 0
LOCK = threading.Lock()


def record(method, path, range_header, body):
    line = json.dumps({"method": method, "path": path, "range": range_header or "",
                       "body": body})
    with LOCK, open(LOG, "a") as f:
        f.write(line + "\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, data=b"", headers=()):
        self.send_response(code)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urlsplit(self.path)
        record("GET", self.path, self.headers.get("Range"), "")
        if url.path == "/versions":
            feed = os.path.join(ROOT, "feed.json")
            if not os.path.exists(feed):
                return self.reply(404)
            with open(feed, "rb") as f:
                return self.reply(200, f.read(), [("Content-Type", "application/json")])
        if url.path.startswith("/files/"):
            return self.send_file(url.path[len("/files/"):], parse_qs(url.query))
        self.reply(404)

    def send_file(self, name, query):
        path = os.path.join(ROOT, os.path.basename(name))
        if not os.path.isfile(path):
            return self.reply(404)
        with open(path, "rb") as f:
            data = f.read()
        start = 0
        wanted = self.headers.get("Range")
        if wanted and "norange" not in query and wanted.startswith("bytes="):
            start = int(wanted[6:].split("-")[0])
            if start >= len(data):
                return self.reply(416, b"", [("Content-Range", "bytes */%d" % len(data))])
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        else:
            self.send_response(200)
        self.send_header("Content-Length", str(len(data) - start))
        self.end_headers()
        chunk = 16384 if "slow" in query else 1 << 20
        try:
            for offset in range(start, len(data), chunk):
                self.wfile.write(data[offset:offset + chunk])
                self.wfile.flush()
                if "slow" in query:
                    time.sleep(0.02)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        record("POST", self.path, None, body)
        code = 200
        status_file = os.path.join(ROOT, "post.status")
        if os.path.exists(status_file):
            with open(status_file) as f:
                code = int(f.read().strip())
        self.reply(code, b"{}", [("Content-Type", "application/json")])


def exit_with_parent():
    # The test holds our stdin open; when it ends (even by a crash), so do we.
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=exit_with_parent, daemon=True).start()
server = ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
