#!/usr/bin/env python3
"""A content server on loopback for the tests and the demo.

    content_server.py FOLDER [--aes-key HEX]

It makes a certificate authority and a server certificate for 127.0.0.1 and localhost in FOLDER
(ca.pem is the root to trust), listens with HTTPS on a free port of 127.0.0.1 and writes that port
into FOLDER/port once it serves.

What it answers comes from FOLDER/routes.json, read again for every request:

    {"GET /orvex2/eula.json": {"status": 200, "body": "..."},
     "POST /orvex2/support/faq/en": [{"status": 500}, {"body": "..."}]}

A list is answered in turn, its last entry from then on; a route given another answer starts
again from the first entry of its list. An answer may have
    status, body (text), body_b64, body_file, headers {name: value}, content_type,
    delay_ms        wait that long before answering,
    redirect        answer 302 with this Location,
    cut_after       announce the whole body, send only that many bytes and close,
    drop            close the connection without an answer,
    ranges          honour a "Range: bytes=N-" header with 206 and Content-Range,
    encrypt         AES-256-CBC the body with the key and the request's accept-iv, in Base64.
    cipher_holds    with encrypt: lead the body with blanks until its Base64 holds this word in
                    some letter case (a JSON body stays the same document).
A request without a route gets 404.

Every request is appended to FOLDER/requests.jsonl as one JSON object: method, path, query,
headers (names in lower case), body_b64, and, when the key is known and the request carries an
"accept-iv", plain (its decrypted body). Multipart bodies are listed as parts with name, filename,
content_type, data_b64 and, where decryptable, plain.

The AES work is done by the openssl program, apart from the suite's own cipher.
"""
import argparse
import base64
import email.parser
import email.policy
import http.server
import json
import os
import re
import socket
import ssl
import subprocess
import sys
import threading
import time
from pathlib import Path

lock = threading.Lock()


def make_certificates(folder: Path):
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Loopback test root",
            "-keyout", str(folder / "ca.key"), "-out", str(folder / "ca.pem"),
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
            "-keyout", str(folder / "server.key"), "-out", str(folder / "server.csr"))
    (folder / "server.ext").write_text(
        "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", str(folder / "server.csr"), "-CA", str(folder / "ca.pem"),
            "-CAkey", str(folder / "ca.key"), "-CAcreateserial", "-days", "2",
            "-extfile", str(folder / "server.ext"), "-out", str(folder / "server.pem"))


def aes(key_hex: str, iv_hex: str, data: bytes, decrypt: bool):
    args = ["openssl", "enc", "-aes-256-cbc", "-K", key_hex, "-iv", iv_hex]
    if decrypt:
        args.append("-d")
    result = subprocess.run(args, input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return result.stdout if result.returncode == 0 else None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    folder: Path = Path(".")
    aes_key = ""

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.serve()

    def do_POST(self):
        self.serve()

    def do_HEAD(self):
        self.serve()

    def answer_for(self, path: str):
        try:
            routes = json.loads((self.folder / "routes.json").read_text())
        except (OSError, ValueError):
            routes = {}
        key = f"{self.command} {path}"
        answer = routes.get(key)
        if isinstance(answer, list):
            counts = self.server.counts
            with lock:
                # A route given another answer starts from its first entry again.
                if self.server.lists.get(key) != answer:
                    self.server.lists[key] = answer
                    counts[key] = 0
                index = counts.get(key, 0)
                counts[key] = index + 1
            answer = answer[min(index, len(answer) - 1)] if answer else None
        return answer

    def decrypt(self, iv_hex, data: bytes):
        if not self.aes_key or not iv_hex:
            return None
        try:
            cipher_text = base64.b64decode(data, validate=True)
        except ValueError:
            return None
        plain = aes(self.aes_key, iv_hex, cipher_text, True)
        return plain.decode("utf-8", "replace") if plain is not None else None

    def record(self, path, query, body: bytes):
        headers = {name.lower(): value for name, value in self.headers.items()}
        entry = {"method": self.command, "path": path, "query": query, "headers": headers,
                 "body_b64": base64.b64encode(body).decode()}
        iv = headers.get("accept-iv", "")
        content_type = headers.get("content-type", "")
        if content_type.startswith("multipart/"):
            message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
            parts = []
            for part in message.iter_parts():
                data = part.get_payload(decode=True) or b""
                item = {"name": part.get_param("name", header="content-disposition"),
                        "filename": part.get_param("filename", header="content-disposition"),
                        "content_disposition": part.get("content-disposition", ""),
                        "content_type": part.get("content-type", ""),
                        "data_b64": base64.b64encode(data).decode()}
                plain = self.decrypt(iv, data)
                if plain is not None:
                    item["plain"] = plain
                parts.append(item)
            entry["parts"] = parts
        else:
            plain = self.decrypt(iv, body)
            if plain is not None:
                entry["plain"] = plain
        with lock:
            with open(self.folder / "requests.jsonl", "a") as log:
                log.write(json.dumps(entry) + "\n")

    def serve(self):
        path, _, query = self.path.partition("?")
        length = int(self.headers.get("Content-Length", 0) or 0)
        body = self.rfile.read(length) if length else b""
        self.record(path, query, body)
        answer = self.answer_for(path)
        if answer is None:
            answer = {"status": 404, "body": "Not found"}
        if answer.get("delay_ms"):
            time.sleep(answer["delay_ms"] / 1000)
        if answer.get("drop"):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if "body_b64" in answer:
            data = base64.b64decode(answer["body_b64"])
        elif "body_file" in answer:
            data = Path(answer["body_file"]).read_bytes()
        else:
            data = answer.get("body", "").encode()
        if answer.get("encrypt"):
            iv = self.headers.get("accept-iv", "")
            word = answer.get("cipher_holds", "").lower().encode()
            # Each cipher text is like random Base64; a long one holds a given word in a few tries.
            padded = data + b" " * (1 << 20) if word else data
            for lead in range(1000):
                data = base64.b64encode(aes(self.aes_key, iv, b" " * lead + padded, False) or b"")
                if not word or word in data.lower():
                    break
        status = answer.get("status", 200)
        headers = dict(answer.get("headers", {}))
        if answer.get("redirect"):
            status = answer.get("status", 302)
            headers["Location"] = answer["redirect"]
        if answer.get("ranges"):
            headers["Accept-Ranges"] = "bytes"
            match = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
            if match and status == 200:
                start = int(match.group(1))
                if start >= len(data):
                    status, data = 416, b""
                    headers["Content-Range"] = f"bytes */{len(data)}"
                else:
                    headers["Content-Range"] = f"bytes {start}-{len(data) - 1}/{len(data)}"
                    status, data = 206, data[start:]
        self.send_response(status)
        self.send_header("Content-Type", answer.get("content_type", "application/json"))
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command == "HEAD":
            return
        cut = answer.get("cut_after")
        if cut is not None:
            self.wfile.write(data[:cut])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self.wfile.write(data)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, handler, context):
        super().__init__(address, handler)
        self.context = context
        self.counts = {}
        self.lists = {}

    def get_request(self):
        connection, address = super().get_request()
        return self.context.wrap_socket(connection, server_side=True, do_handshake_on_connect=False), address

    def finish_request(self, request, client_address):
        try:
            request.do_handshake()
        except (ssl.SSLError, OSError):
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--aes-key", default="")
    args = parser.parse_args()
    folder = Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    make_certificates(folder)
    Handler.folder = folder
    # Only the first 32 bytes of the key count.
    Handler.aes_key = args.aes_key[:64]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(folder / "server.pem", folder / "server.key")
    context.set_alpn_protocols(["http/1.1"])
    server = Server(("127.0.0.1", 0), Handler, context)
    port_file = folder / "port"
    (folder / "port.tmp").write_text(str(server.server_address[1]))
    os.replace(folder / "port.tmp", port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
