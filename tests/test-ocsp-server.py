#!/usr/bin/env python3
"""An OCSP responder for the signing tests, on 127.0.0.1 only.

Usage: test-ocsp-server.py PKI_DIR
Prints the port it listens on, then answers each POSTed OCSP request with
`openssl ocsp` over the index of PKI_DIR's root (see
make-long-term-pki.sh), signed by its delegated responder, and serves the
root's CRL at /root.crl and the intermediate's at /sub.crl. Every request
it gets adds a line to PKI_DIR/requests.txt, and the seconds it spent
answering one (before it is sent) to PKI_DIR/server-seconds.txt
(benchmarks take them off).
"""
import http.server
import os
import subprocess
import sys
import tempfile
import time

PKI = sys.argv[1]


def count(what):
    with open(os.path.join(PKI, "requests.txt"), "a") as f:
        f.write(what + "\n")


def spent(started):
    with open(os.path.join(PKI, "server-seconds.txt"), "a") as f:
        f.write("%.6f\n" % (time.monotonic() - started))


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, body, kind):
        spent(self.started)
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        count("ocsp")
        self.started = time.monotonic()
        length = int(self.headers.get("Content-Length", "0"))
        request = self.rfile.read(min(length, 65536))
        with tempfile.TemporaryDirectory() as tmp:
            req = os.path.join(tmp, "req.der")
            resp = os.path.join(tmp, "resp.der")
            with open(req, "wb") as f:
                f.write(request)
            ran = subprocess.run(["openssl", "ocsp", "-index", "index.txt", "-CA", "root.pem",
                                  "-rsigner", "ocsp.pem", "-rkey", "ocsp.key", "-nmin", "60",
                                  "-reqin", req, "-respout", resp],
                                 capture_output=True, cwd=PKI)
            if ran.returncode != 0:
                self.send_response(500)
                self.end_headers()
                return
            with open(resp, "rb") as f:
                self.answer(f.read(), "application/ocsp-response")

    def do_GET(self):
        count("get " + self.path)
        self.started = time.monotonic()
        names = {"/root.crl": "root.crl", "/sub.crl": "sub.crl"}
        if self.path not in names:
            self.send_response(404)
            self.end_headers()
            return
        with open(os.path.join(PKI, names[self.path]), "rb") as f:
            self.answer(f.read(), "application/pkix-crl")

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
