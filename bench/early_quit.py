#!/usr/bin/env python3
"""The suite started in the tray and told to quit while it is still starting: the quit frame (the
updater's) goes out as soon as the suite's local server is published. Prints the milliseconds from
the start to the program's end, or 0 when it did not end normally.

usage: early_quit.py PROGRAM SETTINGS_FOLDER RUNTIME_FOLDER [LARGE_GROUP_KEYS]
"""
import os
import re
import socket
import subprocess
import sys
import time

program, settings, runtime = sys.argv[1:4]
keys = int(sys.argv[4]) if len(sys.argv) > 4 else 0

os.makedirs(settings, exist_ok=True)
# The Quickdeck settings file, with a grown group of that many keys when asked for.
with open(os.path.join(settings, "QuickdeckSettings.ini"), "w") as ini:
    ini.write("[VolumeFunc]\nEffect=1\n")
    if keys:
        ini.write("[Grown]\n")
        ini.write("".join("Entry%d=1\n" % i for i in range(keys)))
published = os.path.join(settings, "ORVEX.ini")
if os.path.exists(published):
    os.remove(published)

start = time.monotonic()
suite = subprocess.Popen([program, " 0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
server = None
while server is None and time.monotonic() - start < 60 and suite.poll() is None:
    try:
        found = re.search(r"kv_orvex_ii=(\S+)", open(published).read())
        if found and os.path.exists(os.path.join(runtime, found.group(1))):
            server = os.path.join(runtime, found.group(1))
    except OSError:
        pass
    time.sleep(0.002)
if server:
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as updater:
        updater.connect(server)
        # IPC_CMD_QUIT, then an empty byte array.
        updater.sendall(bytes([0xFF, 0x00, 0, 0, 0, 0]))
        code = suite.wait(timeout=120)
else:
    suite.kill()
    code = -1
end = time.monotonic()
print(round((end - start) * 1000) if code == 0 else 0)
