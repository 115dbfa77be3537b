#!/usr/bin/env python3
"""A relay between a sound server's clients and the server that passes every packet, but holds the
first command of one number, and everything that its client sends after it, until its own input
closes: a server that answers one request late.

    sound_relay.py LISTEN_SOCKET SERVER_SOCKET COMMAND

It prints "listening" once it takes connections, "held" once it holds the command, and "queued N"
for each command of number N that its client sends while it is held."""
import os
import queue
import socket
import struct
import sys
import threading

CONTROL_CHANNEL = 0xFFFFFFFF
HEADER = 20
TAG_U32 = 0x4C

listen_path, server_path, held_command = sys.argv[1], sys.argv[2], int(sys.argv[3])
released = threading.Event()
lock = threading.Lock()
state = {"held": False}


def close(sock):
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


def to_client(server, client):
    try:
        while data := server.recv(65536):
            client.sendall(data)
    except OSError:
        pass
    close(client)


def command_of(packet):
    """The command number of a packet of the control channel, else None."""
    length, channel = struct.unpack(">II", packet[:8])
    if channel != CONTROL_CHANNEL or length < 5 or packet[HEADER] != TAG_U32:
        return None
    return struct.unpack(">I", packet[HEADER + 1:HEADER + 5])[0]


def holds(command):
    """Whether the packet of this command is the one to hold; notes that it is."""
    with lock:
        if command != held_command or state["held"]:
            return False
        state["held"] = True
        return True


def to_server(client, server):
    # The client's packets are read on while one is held, so that the test sees what follows it.
    packets = queue.Queue()

    def send():
        try:
            while (item := packets.get()) is not None:
                packet, hold = item
                if hold:
                    print("held", flush=True)
                    released.wait()
                server.sendall(packet)
        except OSError:
            pass
        close(server)

    threading.Thread(target=send, daemon=True).start()
    pending = b""
    try:
        while data := client.recv(65536):
            pending += data
            while len(pending) >= HEADER:
                (length,) = struct.unpack(">I", pending[:4])
                if len(pending) < HEADER + length:
                    break
                packet, pending = pending[:HEADER + length], pending[HEADER + length:]
                command = command_of(packet)
                hold = command is not None and holds(command)
                if not hold and command is not None and state["held"] and not released.is_set():
                    print("queued %d" % command, flush=True)
                packets.put((packet, hold))
    except OSError:
        pass
    packets.put(None)


def serve(client):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.connect(server_path)
    except OSError:
        client.close()
        return
    threading.Thread(target=to_client, args=(server, client), daemon=True).start()
    threading.Thread(target=to_server, args=(client, server), daemon=True).start()


def release():
    sys.stdin.buffer.read()
    released.set()


def main():
    if os.path.exists(listen_path):
        os.remove(listen_path)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(listen_path)
    listener.listen(16)
    threading.Thread(target=release, daemon=True).start()
    print("listening", flush=True)
    while True:
        client, _ = listener.accept()
        serve(client)


main()
