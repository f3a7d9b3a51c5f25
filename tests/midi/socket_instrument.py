#!/usr/bin/env python3
"""The instrument, simulated in a process of its own, on the far side of the MIDI socket.

Usage: socket_instrument.py SOCKET_PATH [--dump FILE] [--rate BYTES_PER_SECOND] [--channel N]
                            [--drop-after N] [--state FILE] [--units] [--silent-from N] [--log FILE]
                            [--ack-fault FN:late:SECONDS | FN:held | FN:lost | FN:broken | FN:silent[:N] | FN:until:GG] ...

Listens on SOCKET_PATH (a Unix domain stream socket; the path appears only once it can be
connected to), accepts one connection and answers the instrument's System Exclusive requests:
the device search, the identity inquiry, program, global data, user scale and user octave requests, the dumps
that write them (acknowledged; number 7F of a scale or octave dump is the current one), and the
user-unit slot commands: status, write, clear and swap. It holds what an instrument in use would:
500 named programs made from the initial program with their own voice, oscillator, filter and
tuning settings, 16 favourites, and six user scales and six user octaves in well-known
temperaments. With --units some slots hold a named unit from the start (otherwise every slot is
empty). With --dump
it first writes what it holds to FILE: 500 programs of 1024 bytes, the 80-byte global data,
6 scales of 384 bytes and 6 octaves of 36 bytes, in that order. With --rate it holds every
reply back for as long as the reply takes on a cable of that speed. It ends when the
connection closes.

With --drop-after N it goes away like an unplugged instrument when the N-th request arrives:
it closes the connection without answering, then comes back, listening on SOCKET_PATH again
(the path reappears), and serves one more connection with what it held.

With --state FILE it writes its process id to FILE.pid at once, and on SIGUSR1 writes all it holds,
with the number of requests of each function, to FILE as JSON (bytes as hexadecimal text; it
appears at once, complete). With --silent-from N it stops answering at the N-th request (it still
reads what arrives).

With --ack-fault the first request of function FN (hexadecimal: 1E swap, 1B clear, 4A unit
write, ...) is carried out, but its acknowledgement goes wrong: "late:SECONDS" sends it that
much later (the instrument is busy meanwhile: later requests wait), "held" sends it once the
simulator is sent SIGUSR2 (a test lets it go when it has done what must come first; a SIGUSR2 sent
earlier is kept until then), "lost" never sends it, and
"broken" sends it cut below its header. "silent" carries out and answers neither that request
nor any after it; "silent:N" neither carries out nor answers the N requests after it, then
answers again (an instrument busy for a while). "until:GG" neither carries it out nor answers it
when it arrives, but when the next request of function GG does, just before that request is
answered (a command taken up late, its acknowledgement among the replies to a later run). The
option may be given once per function.

Each complete MIDI message crosses the socket, in both directions, as its length in 4 bytes
little-endian followed by its bytes. A System Exclusive message may also arrive in parts, one
frame each (what a paced sender writes): a frame that starts with F0 and does not end with F7
opens a message, the frames after it add to it until one ends with F7. Like a MIDI input, it drops
an unfinished message when a frame with another status byte (not a real-time one) comes first.
A unit data dump that ends before all its bytes came (a write given up on the way, ended with F7)
is refused and not stored.

With --log FILE it appends one line per frame as it arrives: the time (seconds on the monotonic
clock, which the tests' steady clock shares), the frame's length, its first bytes (up to 7) and its
last byte, in hexadecimal.
"""

import argparse
import json
import math
import os
import random
import signal
import socket
import struct
import time

MAKER = 0x7D
FAMILY = 0x151
PROGRAMS, PROGRAM_SIZE, GLOBAL_SIZE, SCALE_SIZE, OCTAVE_SIZE, TUNINGS = 500, 1024, 80, 384, 36, 6
# Module code -> number of user-unit slots: modulation, delay, reverb effects, oscillators.
UNIT_SLOTS = {1: 16, 2: 8, 3: 8, 4: 16}
CURRENT = 0x7F
# The hold of an acknowledgement that goes out only once SIGUSR2 comes.
HELD = "held"


# The initial program of the instrument ("Init Program"); bytes 176 to 1023 are zero.
INIT_PROGRAM = bytes.fromhex(
    "50524F47496E69742050726F6772616D"
    "02000001000402010002000002010002"
    "00000000000000000000000000000000"
    "000000000000FF0300000000FF030000"
    "000000000002FF031E00000000020002"
    "000101A80200020200010000000000FF"
    "01FF010000FF01FF010000FF01FF0102"
    "0216780C0A0004C80C00000C32010100"
    "00000100010100666464646464640000"
    "00000000FFFF0DFF01FF010050524544"
    "53455144B00410004B36000000000000"
) + bytes(1024 - 176)

# Where a program keeps what the program list shows, and a few sound settings (10-bit values,
# little-endian).
NAME, VOICE_TYPE, WAVE_1, WAVE_2, MULTI_TYPE, TUNING = 4, 21, 22, 28, 38, 122
VCO2_LEVEL, MULTI_LEVEL, CUTOFF, RESONANCE = 56, 58, 60, 62
VOICE = {"----": 0, "ARP": 1, "CHORD": 2, "UNISON": 3, "POLY": 4}
WAVE = {"SQR": 0, "TRI": 1, "SAW": 2}
MULTI = {"NOISE": 0, "VPM": 1, "USER": 2}

ADJECTIVES = ["Warm", "Soft", "Deep", "Bright", "Dark", "Glass", "Analog", "Fat", "Wide", "Slow", "Pulse",
              "Hollow", "Velvet", "Dusty", "Icy", "Lush", "Retro", "Acid", "Sub", "Silk", "Tape", "Noisy",
              "Vintage", "Clean", "Grit", "Crystal", "Airy", "Buzz", "Night", "Solar"]
# Kind of sound: voice type, the two waves and the multi engine that suit it.
NOUNS = {"Pad": ("POLY", "SAW", "SAW", "NOISE"), "Bass": ("----", "SQR", "SAW", "VPM"),
         "Lead": ("UNISON", "SAW", "SQR", "VPM"), "Keys": ("POLY", "TRI", "SQR", "VPM"),
         "Bell": ("POLY", "TRI", "TRI", "VPM"), "Strings": ("POLY", "SAW", "SAW", "NOISE"),
         "Brass": ("POLY", "SAW", "SQR", "NOISE"), "Pluck": ("POLY", "SQR", "TRI", "VPM"),
         "Arp": ("ARP", "SQR", "SAW", "VPM"), "Choir": ("POLY", "TRI", "SAW", "NOISE"),
         "Organ": ("POLY", "SQR", "SQR", "USER"), "Sweep": ("POLY", "SAW", "TRI", "NOISE"),
         "Drone": ("UNISON", "SAW", "SAW", "NOISE"), "Chord": ("CHORD", "SAW", "SQR", "VPM"),
         "Sync": ("----", "SAW", "SAW", "VPM"), "Poly": ("POLY", "SAW", "SQR", "VPM"),
         "Mono": ("----", "SQR", "SAW", "NOISE"), "Stab": ("CHORD", "SAW", "SAW", "NOISE"),
         "Pipe": ("POLY", "TRI", "SQR", "USER"), "Harp": ("POLY", "TRI", "TRI", "VPM"),
         "Wind": ("POLY", "TRI", "TRI", "NOISE"), "Wave": ("POLY", "SAW", "TRI", "USER"),
         "Hit": ("POLY", "SQR", "SQR", "NOISE"), "Flute": ("POLY", "TRI", "TRI", "NOISE"),
         "Seq": ("ARP", "SQR", "SQR", "VPM")}


def program_names():
    """500 different names of at most 12 characters, in an order that mixes the kinds."""
    names = ["%s %s" % (a, n) for n in NOUNS for a in ADJECTIVES if len(a) + 1 + len(n) <= 12]
    rng = random.Random(1701)
    rng.shuffle(names)
    return names[:PROGRAMS]


def make_program(n, name):
    rng = random.Random(n)
    program = bytearray(INIT_PROGRAM)
    program[NAME:NAME + 12] = name.ljust(12).encode()
    voice, wave1, wave2, multi = NOUNS[name.split(" ", 1)[1]]
    program[VOICE_TYPE] = VOICE[voice]
    program[WAVE_1] = WAVE[wave1]
    program[WAVE_2] = WAVE[wave2]
    program[MULTI_TYPE] = MULTI[multi]
    for offset, low, high in ((VCO2_LEVEL, 300, 1023), (MULTI_LEVEL, 0, 700), (CUTOFF, 250, 1023), (RESONANCE, 0, 600)):
        struct.pack_into("<H", program, offset, rng.randint(low, high))
    # Most programs play in equal temperament; one in ten in a template tuning, one in
    # twenty-five in a user scale or octave.
    program[TUNING] = rng.randint(1, 22) if n % 10 == 7 else rng.randint(128, 139) if n % 25 == 19 else 0
    return program


# Twelve degrees in cents above C of some well-known temperaments.
def ratios(*rs):
    return [1200 * math.log2(r) for r in rs]


TEMPERAMENTS = [
    ratios(1, 16/15, 9/8, 6/5, 5/4, 4/3, 45/32, 3/2, 8/5, 5/3, 9/5, 15/8),              # just major
    ratios(1, 16/15, 9/8, 6/5, 5/4, 4/3, 64/45, 3/2, 8/5, 5/3, 16/9, 15/8),             # just minor
    ratios(1, 256/243, 9/8, 32/27, 81/64, 4/3, 729/512, 3/2, 128/81, 27/16, 16/9, 243/128),  # Pythagorean
    [0, 90.225, 192.18, 294.135, 390.225, 498.045, 588.27, 696.09, 792.18, 888.27, 996.09, 1092.18],  # well temperament
    [0, 76.0, 193.2, 310.3, 386.3, 503.4, 579.5, 696.6, 772.6, 889.7, 1006.8, 1082.9],  # quarter-comma meantone
    [0, 100, 200, 300, 350, 500, 600, 700, 800, 900, 1000, 1050],                      # quarter-tone E and B
]


def tuning_note(semitones, octave):
    """One 3-byte entry: the note (an octave's a 7-bit signed offset), then a 14-bit fraction."""
    note = math.floor(semitones)
    fraction = int(round((semitones - note) * 16384))
    if fraction == 16384:
        note, fraction = note + 1, 0
    if octave:
        note &= 0x7F
    elif note < 0:
        note, fraction = 0, 0
    elif note > 127:
        note, fraction = 127, 16383
    return bytes([note, fraction >> 7, fraction & 0x7F])


def user_scale(n):
    """Over all 128 notes: the first five temperaments, then equal temperament with octaves
    stretched by 0.6 cent per octave away from middle C."""
    entries = bytearray()
    for key in range(128):
        if n < 5:
            offset = (TEMPERAMENTS[n][key % 12] - 100 * (key % 12)) / 100
        else:
            offset = 0.6 * (key - 60) / 12 / 100
        entries += tuning_note(key + offset, False)
    return entries


def user_octave(n):
    return bytearray(b"".join(tuning_note((cents - 100 * k) / 100, True) for k, cents in enumerate(TEMPERAMENTS[n])))


# Units as their makers might name and number them (major, minor, patch), by module
# (4 oscillator, 1 modulation, 2 delay, 3 reverb effect) and slot.
UNITS = {(4, 2): ("Wavefolder", (1, 2, 0)), (4, 9): ("Supersaw", (2, 0, 1)), (1, 0): ("Ensemble", (1, 0, 3)),
         (2, 7): ("Tape Echo", (1, 1, 0)), (3, 3): ("Plate Hall", (1, 4, 2))}


def unit_record(module, slot):
    """A unit record as the instrument keeps it: a 1024-byte header, then a payload."""
    header = bytearray(1024)
    struct.pack_into("<H", header, 0, module | (2 << 8))
    struct.pack_into("<I", header, 2, (1 << 16) | (2 << 8))
    struct.pack_into("<I", header, 6, 0x51A7)
    struct.pack_into("<I", header, 10, (module << 8) | slot)
    name, (major, minor, patch) = UNITS.get((module, slot), ("Unit %d-%d" % (module, slot), (1, 0, 0)))
    struct.pack_into("<I", header, 14, (major << 16) | (minor << 8) | patch)
    name = name.encode()[:13]
    header[18:18 + len(name)] = name
    payload = bytes((module * 37 + slot * 11 + i) & 0xFF for i in range(200 + 13 * slot))
    return bytes(header) + struct.pack("<I", len(payload)) + payload


def pack7(data):
    out = bytearray()
    for start in range(0, len(data), 7):
        group = data[start:start + 7]
        top = 0
        for j, b in enumerate(group):
            if b & 0x80:
                top |= 1 << j
        out.append(top)
        out.extend(b & 0x7F for b in group)
    return bytes(out)


def unpack7(data, size):
    out = bytearray()
    pos = 0
    while len(out) < size and pos < len(data):
        top = data[pos]
        pos += 1
        for j in range(7):
            if len(out) >= size or pos >= len(data):
                break
            out.append(data[pos] | (((top >> j) & 1) << 7))
            pos += 1
    return bytes(out)


class Instrument:
    def __init__(self, channel):
        self.channel = channel
        # What an instrument in use holds: every program named and set up differently (and so
        # unlike the librarian's initial ones), the favourites spread over the banks.
        self.programs = [make_program(n, name) for n, name in enumerate(program_names())]
        self.global_data = bytearray(GLOBAL_SIZE)
        for k in range(16):
            struct.pack_into("<H", self.global_data, 28 + 2 * k, (k * 29 + 3) % 500)
        self.scales = [user_scale(n) for n in range(TUNINGS)]
        self.octaves = [user_octave(n) for n in range(TUNINGS)]
        self.current_program = bytearray(PROGRAM_SIZE)
        self.current_scale = bytearray(SCALE_SIZE)
        self.current_octave = bytearray(OCTAVE_SIZE)
        self.units = {module: [None] * count for module, count in UNIT_SLOTS.items()}
        self.counts = {}
        # Function code -> (kind, number) for its first request: "late" (seconds), "lost", "broken",
        # "silent" (requests after it left unanswered, 0 for all) or "until" (the function whose
        # next request has it carried out).
        self.ack_faults = {}
        self.silent = False
        self.unanswered = 0
        # A request held back by "until", and the function that releases it.
        self.deferred = None

    def preload_units(self):
        for module, slot in UNITS:
            self.units[module][slot] = unit_record(module, slot)

    def state(self):
        hexes = lambda blocks: [bytes(b).hex() for b in blocks]
        return {
            "programs": hexes(self.programs),
            "global": bytes(self.global_data).hex(),
            "scales": hexes(self.scales),
            "octaves": hexes(self.octaves),
            "currentProgram": bytes(self.current_program).hex(),
            "currentScale": bytes(self.current_scale).hex(),
            "currentOctave": bytes(self.current_octave).hex(),
            "units": {str(module): {str(n): record.hex() for n, record in enumerate(slots) if record is not None}
                      for module, slots in self.units.items()},
            "counts": {"%02X" % fn: count for fn, count in self.counts.items()},
        }

    def write_state(self, path):
        with open(path + ".tmp", "w") as f:
            json.dump(self.state(), f)
        os.rename(path + ".tmp", path)

    def dump_to(self, path):
        with open(path, "wb") as f:
            for p in self.programs:
                f.write(p)
            f.write(self.global_data)
            for s in self.scales:
                f.write(s)
            for o in self.octaves:
                f.write(o)

    def header(self, function):
        return bytes([0xF0, MAKER, 0x30 | self.channel, 0x00, (FAMILY >> 8) & 0x7F, FAMILY & 0x7F, function])

    def reply(self, function):
        return self.header(function) + b"\x00\xf7"

    def count(self, m):
        if len(m) >= 8 and m[0] == 0xF0 and m[1] == MAKER:
            self.counts[m[6]] = self.counts.get(m[6], 0) + 1

    def answer(self, m, counted=False):
        """The replies to one whole message (a list, possibly empty)."""
        if len(m) < 6 or m[0] != 0xF0:
            return []
        if not counted:
            self.count(m)
        if len(m) == 6 and m[1] == MAKER and m[2] == 0x50 and m[3] == 0x00:
            # The device search: the reply echoes the number of the output that asked.
            return [bytes([0xF0, MAKER, 0x50, 0x01, 0x00, m[4] & 0x7F, FAMILY & 0x7F, (FAMILY >> 8) & 0x7F,
                           0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7])]
        if len(m) == 6 and m[1] == 0x7E and m[3] == 0x06 and m[4] == 0x01:
            return [bytes([0xF0, 0x7E, self.channel, 0x06, 0x02, MAKER, FAMILY & 0x7F, (FAMILY >> 8) & 0x7F,
                           0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7])]
        if len(m) < 8 or m[1] != MAKER or (m[2] & 0xF0) != 0x30 or ((m[4] << 8) | m[5]) != FAMILY:
            return []

        fn = m[6]
        if fn == 0x1C and len(m) == 10:
            n = m[7] | (m[8] << 7)
            if n >= PROGRAMS:
                return [self.reply(0x24)]
            return [self.header(0x4C) + bytes([m[7], m[8]]) + pack7(self.programs[n]) + b"\xf7"]
        if fn == 0x0E and len(m) == 8:
            return [self.header(0x51) + pack7(self.global_data) + b"\xf7"]
        if fn in (0x14, 0x15) and len(m) == 9:
            n = m[7]
            if n >= TUNINGS:
                return [self.reply(0x24)]
            notes = self.scales[n] if fn == 0x14 else self.octaves[n]
            return [self.header(0x44 if fn == 0x14 else 0x45) + bytes([n]) + bytes(notes) + b"\xf7"]
        if fn == 0x19 and len(m) == 10:
            slots = self.units.get(m[7])
            if slots is None or m[8] >= len(slots):
                return [self.reply(0x27)]
            record = slots[m[8]]
            if record is None:
                return [self.header(0x49) + bytes([m[7], m[8]]) + b"\xf7"]
            return [self.header(0x49) + bytes([m[7], m[8], 0x00]) + pack7(record[:32]) + b"\xf7"]
        if fn == 0x1B and len(m) == 10:
            slots = self.units.get(m[7])
            if slots is None or m[8] >= len(slots):
                return [self.reply(0x27)]
            slots[m[8]] = None
            return [self.reply(0x23)]
        if fn == 0x1E and len(m) == 11:
            slots = self.units.get(m[7])
            if slots is None or m[8] >= len(slots) or m[9] >= len(slots):
                return [self.reply(0x27)]
            slots[m[8]], slots[m[9]] = slots[m[9]], slots[m[8]]
            return [self.reply(0x23)]
        if fn == 0x4A and len(m) >= 10:
            slots = self.units.get(m[7])
            if slots is None or m[8] >= len(slots):
                return [self.reply(0x27)]
            head = unpack7(m[9:-1], 8)
            size = struct.unpack_from("<I", head, 0)[0] if len(head) == 8 else -1
            data = unpack7(m[9:-1], size + 8) if size >= 0 else b""
            if size < 0 or len(data) != size + 8 or head[4:8] != b"\x00\x00\x00\x00":
                return [self.reply(0x24)]
            slots[m[8]] = data[8:]
            return [self.reply(0x23)]
        if fn == 0x4C and len(m) == 1181:
            n = m[7] | (m[8] << 7)
            if n < PROGRAMS:
                self.programs[n] = bytearray(unpack7(m[9:-1], PROGRAM_SIZE))
                return [self.reply(0x23)]
            return [self.reply(0x24)]
        if fn == 0x40 and len(m) == 1179:
            self.current_program = bytearray(unpack7(m[7:-1], PROGRAM_SIZE))
            return [self.reply(0x23)]
        if fn in (0x44, 0x45) and len(m) == (393 if fn == 0x44 else 45):
            n = m[7]
            if n < TUNINGS:
                (self.scales if fn == 0x44 else self.octaves)[n] = bytearray(m[8:-1])
            elif n == CURRENT and fn == 0x44:
                self.current_scale = bytearray(m[8:-1])
            elif n == CURRENT:
                self.current_octave = bytearray(m[8:-1])
            return [self.reply(0x23)]
        if fn == 0x51 and len(m) == 100:
            self.global_data = bytearray(unpack7(m[7:-1], GLOBAL_SIZE))
            return [self.reply(0x23)]
        return []

    def reply_to(self, m):
        """The replies to one message and how long they are held back (in seconds)."""
        if self.unanswered > 0:
            self.unanswered -= 1
            return [], 0
        released = []
        if self.deferred is not None and len(m) >= 8 and m[1] == MAKER and m[6] == self.deferred[1]:
            released = self.answer(self.deferred[0], counted=True)
            self.deferred = None
        fault = self.ack_faults.pop(m[6], None) if len(m) >= 8 and m[1] == MAKER else None
        if fault is not None and fault[0] == "until":
            self.count(m)
            self.deferred = (m, fault[1])
            return [], 0
        if fault is not None and fault[0] == "silent":
            self.answer(m)  # carried out, never answered
            if fault[1]:
                self.unanswered = int(fault[1])
            else:
                self.silent = True
            return [], 0
        if self.silent:
            return [], 0
        replies = released + self.answer(m)
        if fault is None:
            return replies, 0
        kind, seconds = fault
        if kind == "held":
            return replies, HELD
        if kind == "lost":
            return [], 0
        if kind == "broken":
            return [reply[:5] + b"\xf7" for reply in replies], 0
        return replies, seconds


def parse_ack_fault(text):
    parts = text.split(":")
    if len(parts) not in (2, 3) or parts[1] not in ("late", "held", "lost", "broken", "silent", "until") \
            or (parts[1] in ("late", "until") and len(parts) != 3) \
            or (parts[1] in ("held", "lost", "broken") and len(parts) != 2) \
            or (parts[1] == "silent" and len(parts) == 3 and not parts[2].isdigit()):
        raise argparse.ArgumentTypeError("expected FN:late:SECONDS, FN:held, FN:lost, FN:broken, FN:silent[:N] or FN:until:GG, "
                                         "not %r" % text)
    if parts[1] == "until":
        return int(parts[0], 16), ("until", int(parts[2], 16))
    return int(parts[0], 16), (parts[1], float(parts[2]) if len(parts) == 3 else 0)


def frame(message):
    return struct.pack("<I", len(message)) + message


def read_exactly(conn, n):
    data = bytearray()
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data.extend(chunk)
    return bytes(data)


def listen(path):
    """The first connection to a fresh socket at path, or None when nobody comes."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path + ".tmp")
    # Listening before the path appears: a client that connects as soon as it sees the path
    # must not be refused.
    server.listen(1)
    os.rename(path + ".tmp", path)
    server.settimeout(60)
    try:
        conn, _ = server.accept()
    except socket.timeout:
        conn = None
    server.close()
    os.unlink(path)
    return conn


class Assembler:
    """Joins the parts of a System Exclusive message that arrive as frames of their own."""

    def __init__(self):
        self.pending = None

    def take(self, frame):
        """The whole message this frame completes, or None."""
        if self.pending is not None:
            if frame and 0x80 <= frame[0] < 0xF8 and frame[0] != 0xF7:
                self.pending = None  # cut off by another message: dropped
            else:
                self.pending += frame
                if not frame or frame[-1] != 0xF7:
                    return None
                message, self.pending = bytes(self.pending), None
                return message
        if frame and frame[0] == 0xF0 and frame[-1] != 0xF7:
            self.pending = bytearray(frame)
            return None
        return frame


def serve(conn, instrument, rate, drop_after, silent_from=0, log=None):
    """Answers requests until the connection closes; True when it was dropped on purpose."""
    requests = 0
    parts = Assembler()
    while True:
        head = read_exactly(conn, 4)
        if head is None:
            return False
        (length,) = struct.unpack("<I", head)
        frame_bytes = read_exactly(conn, length) if length else b""
        if frame_bytes is None:
            return False
        if log is not None:
            log.write("%.6f %d %s %s\n" % (time.monotonic(), len(frame_bytes), frame_bytes[:7].hex(),
                                           frame_bytes[-1:].hex()))
            log.flush()
        message = parts.take(frame_bytes)
        if message is None:
            continue
        requests += 1
        if drop_after and requests == drop_after:
            return True
        if silent_from and requests >= silent_from:
            continue
        replies, hold_back = instrument.reply_to(message)
        if hold_back == HELD:
            signal.sigwait({signal.SIGUSR2})
        elif hold_back:
            time.sleep(hold_back)
        for reply in replies:
            if rate > 0:
                time.sleep(len(reply) / rate)
            # Written in two pieces, so a frame may arrive split anywhere.
            data = frame(reply)
            half = len(data) // 2
            conn.sendall(data[:half])
            conn.sendall(data[half:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("socket_path")
    parser.add_argument("--dump")
    parser.add_argument("--rate", type=float, default=0.0)
    parser.add_argument("--channel", type=int, default=0)
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--state")
    parser.add_argument("--units", action="store_true")
    parser.add_argument("--silent-from", type=int, default=0)
    parser.add_argument("--ack-fault", type=parse_ack_fault, action="append", default=[])
    parser.add_argument("--log")
    args = parser.parse_args()
    log = open(args.log, "a") if args.log else None

    instrument = Instrument(args.channel & 0x0F)
    instrument.ack_faults = dict(args.ack_fault)
    # Kept pending until a held acknowledgement waits for it, however early it comes.
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR2})
    if args.units:
        instrument.preload_units()
    if args.dump:
        instrument.dump_to(args.dump)
    if args.state:
        signal.signal(signal.SIGUSR1, lambda *_: instrument.write_state(args.state))
        with open(args.state + ".pid.tmp", "w") as f:
            f.write(str(os.getpid()))
        os.rename(args.state + ".pid.tmp", args.state + ".pid")

    conn = listen(args.socket_path)
    if conn is None:
        return
    dropped = serve(conn, instrument, args.rate, args.drop_after, args.silent_from, log)
    conn.close()

    if dropped:
        conn = listen(args.socket_path)
        if conn is not None:
            serve(conn, instrument, args.rate, 0, log=log)
            conn.close()


if __name__ == "__main__":
    main()
