#!/usr/bin/env python3
"""A small instrument on the far side of the MIDI socket.

Usage: MidiSocketPeer.py SOCKET_PATH LOG_PATH [CONNECTIONS]

Listens on SOCKET_PATH and serves CONNECTIONS connections (default 1) one after the other.
Every frame is a 4-byte little-endian length and that many bytes of one MIDI message.
It answers the device search F0 7D 50 00 n F7 with the 15-byte reply (family 0x151,
member 1, n echoed), hangs up on F0 7D 7F 01 F7 and echoes every other System Exclusive
message, followed by an empty frame and a note-on frame. What it sends is cut into pieces
of 1 to 7 bytes written a moment apart, so frames arrive split anywhere. Every byte it
receives is appended to LOG_PATH. It ends after the last connection closes.
"""

import os
import random
import socket
import struct
import sys
import time

HANG_UP = b"\xf0\x7d\x7f\x01\xf7"


def frame(message):
    return struct.pack("<I", len(message)) + message


def read_exactly(conn, n, log):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        log.write(chunk)
        log.flush()
        data += chunk
    return data


def send_in_pieces(conn, data, rng):
    pos = 0
    while pos < len(data):
        n = rng.randint(1, 7)
        conn.sendall(data[pos:pos + n])
        pos += n
        time.sleep(0.0005)


def serve(conn, log, rng):
    while True:
        head = read_exactly(conn, 4, log)
        if head is None:
            return
        (length,) = struct.unpack("<I", head)
        message = read_exactly(conn, length, log) if length else b""
        if message is None:
            return
        if len(message) == 6 and message[:4] == b"\xf0\x7d\x50\x00" and message[5] == 0xF7:
            reply = bytes([0xF0, 0x7D, 0x50, 0x01, 0x00, message[4], 0x51, 0x01, 0x01, 0x00,
                           0, 0, 0, 0, 0xF7])
            send_in_pieces(conn, frame(reply), rng)
        elif message == HANG_UP:
            return
        elif message[:1] == b"\xf0":
            send_in_pieces(conn, frame(message) + frame(b"") + frame(b"\x90\x3c\x40"), rng)


def main():
    path, log_path = sys.argv[1], sys.argv[2]
    connections = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(7)

    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path + ".tmp")
    server.listen(4)
    os.rename(path + ".tmp", path)   # the path appears only once it can be connected to
    server.settimeout(30)

    with open(log_path, "ab") as log:
        for _ in range(connections):
            try:
                conn, _ = server.accept()
            except socket.timeout:
                break
            conn.settimeout(30)
            try:
                serve(conn, log, rng)
            except (socket.timeout, ConnectionError):
                pass
            conn.close()

    server.close()
    os.unlink(path)


if __name__ == "__main__":
    main()
