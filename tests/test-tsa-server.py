#!/usr/bin/env python3
"""A time-stamp authority for the signing tests, on 127.0.0.1 only.

Usage: test-tsa-server.py PKI_DIR MODE
Prints the port it listens on, then answers each POST with `openssl ts
-reply` made with the test TSA of PKI_DIR (see make-test-pki.sh). MODE:
  good     the authority's answer
  error    HTTP 500
  garbage  HTTP 200 with bytes that are no time-stamp answer
  silent   never answers
  other    a valid token over another digest
  untrusted  a token from an authority under a root nobody trusts
  second   the answer of PKI_DIR's second authority (secondtsa.cnf)
  broken   the authority's answer with the last byte of its signature changed
  huge     2 MiB of bytes with no length given, ended by closing the connection
  closed   prints a port nobody listens on (a connection there is refused)
The seconds it spends making each answer (mostly `openssl ts`) are added,
one line each before it is sent, to PKI_DIR/server-seconds.txt (benchmarks
take them off).
"""
import http.server
import os
import socket
import subprocess
import sys
import tempfile
import time

PKI, MODE = sys.argv[1], sys.argv[2]


def reply(query):
    with tempfile.TemporaryDirectory() as tmp:
        q = os.path.join(tmp, "q.tsq")
        r = os.path.join(tmp, "r.tsr")
        if MODE == "other":
            data = os.path.join(tmp, "other")
            with open(data, "wb") as f:
                f.write(b"something else")
            subprocess.run(["openssl", "ts", "-query", "-data", data, "-sha256", "-cert", "-out", q],
                           check=True, capture_output=True)
        else:
            with open(q, "wb") as f:
                f.write(query)
        config = {"untrusted": "othertsa.cnf", "second": "secondtsa.cnf"}.get(MODE, "tsa.cnf")
        subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile", q, "-out", r],
                       check=True, capture_output=True, cwd=PKI)
        with open(r, "rb") as f:
            answer = f.read()
        if MODE == "broken":
            answer = answer[:-1] + bytes([answer[-1] ^ 0x55])
        return answer


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        query = self.rfile.read(min(length, 65536))
        if MODE == "silent":
            time.sleep(60)
            return
        if MODE == "huge":
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.end_headers()
            for _ in range(32):
                self.wfile.write(b"\0" * 65536)
            return
        if MODE == "error":
            self.send_response(500)
            self.end_headers()
            return
        started = time.monotonic()
        body = b"not a time-stamp answer" if MODE == "garbage" else reply(query)
        with open(os.path.join(PKI, "server-seconds.txt"), "a") as f:
            f.write("%.6f\n" % (time.monotonic() - started))
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


if MODE == "closed":
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    print(port, flush=True)
    time.sleep(60)
    sys.exit(0)

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
