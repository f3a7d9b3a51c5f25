#!/usr/bin/env python3
"""A small instrument on the far side of the MIDI socket.

Usage: MidiSocketPeer.py SOCKET_PATH

Listens on SOCKET_PATH, accepts one connection and announces two sources and three
destinations; the instrument is source 0 and destination 1. It answers the device search
on destination 1 and echoes every other System Exclusive message it gets there, each reply
cut into pieces of 1 to 5 bytes, one frame per piece. A message "F0 7D 7F 00 F7" makes it
announce one more source, "F0 7D 7F 01 F7" makes it hang up. It ends when the connection
closes.
"""

import os
import random
import socket
import struct
import sys

SOURCES = [("parvoline qz", "SOUND"), ("Keyboard", "Out")]
DESTINATIONS = [("Keyboard", "In"), ("parvoline qz", "SOUND"), ("Mixer", "In")]


def frame(kind, payload=b""):
    return struct.pack(">cI", kind, len(payload)) + payload


def endpoint(device, name):
    return device.encode("utf-8") + b"\0" + name.encode("utf-8")


def read_exactly(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def send_in_pieces(conn, source, message, rng):
    pos = 0
    while pos < len(message):
        n = rng.randint(1, 5)
        conn.sendall(frame(b"M", bytes([source]) + message[pos:pos + n]))
        pos += n


def main():
    path = sys.argv[1]
    rng = random.Random(7)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path + ".tmp")
    os.rename(path + ".tmp", path)   # the path appears only once it can be connected to
    server.listen(1)
    server.settimeout(30)
    conn, _ = server.accept()

    for device, name in SOURCES:
        conn.sendall(frame(b"S", endpoint(device, name)))
    for device, name in DESTINATIONS:
        conn.sendall(frame(b"D", endpoint(device, name)))
    conn.sendall(frame(b"R"))

    while True:
        head = read_exactly(conn, 5)
        if head is None:
            break
        kind, length = struct.unpack(">cI", head)
        payload = read_exactly(conn, length) if length else b""
        if payload is None:
            break
        if kind != b"M" or len(payload) < 2 or payload[0] != 1:
            continue
        message = payload[1:]
        if len(message) == 6 and message[:4] == b"\xf0\x7d\x50\x00":
            reply = bytes([0xF0, 0x7D, 0x50, 0x01, 0x00, message[4], 0x51, 0x01, 0x01, 0x00,
                           0, 0, 0, 0, 0xF7])
            send_in_pieces(conn, 0, reply, rng)
        elif message == b"\xf0\x7d\x7f\x00\xf7":
            conn.sendall(frame(b"S", endpoint("Late Device", "Out")))
        elif message == b"\xf0\x7d\x7f\x01\xf7":
            break
        elif message[0] == 0xF0:
            send_in_pieces(conn, 0, message, rng)

    conn.close()
    server.close()
    os.unlink(path)


if __name__ == "__main__":
    main()
