#!/usr/bin/env python3
"""Writes all-data files of the older voicing editor (".pvlnqz_all") into a folder, with a
file "expected.json" that says what importing each one must give.

Built from the file layout alone: 32-byte little-endian headers (tag 8 bytes, header size
u16, data size i32, three u16 words, count i32, reserved i32, 0xFF filler), a main header
followed by three sections; the program section holds 500 program chunks of 1024 program
bytes, 32 ignored bytes, a 24-byte programmer, a 64-byte comment and 24 ignored bytes; the
global section holds 80 bytes with the 16 favourites as u16 at offsets 28 to 59.

usage: make_alldata.py OUTPUT_FOLDER
"""

import hashlib
import json
import os
import struct
import sys

PROGRAMS = 500
CHUNK_DATA = 1168

# The tags as the older editor names them: nine characters, of which a header holds eight.
ALL_TAG = b"40893AllD"
PROGRAM_SECTION_TAG = b"40893PrgS"
PROGRAM_CHUNK_TAG = b"40893PrgD"
GLOBAL_TAG = b"40893GlbD"


def header(tag, data_size, count=1, header_size=32, words=(0, 0, 0), reserved=0):
    fields = tag[:8].ljust(8, b"\0") + struct.pack("<HiHHHii", header_size, data_size, *words, count, reserved)
    return fields + b"\xff" * (32 - len(fields))


def program_bytes(k):
    data = bytearray((k * 31 + i * 7) & 0xFF for i in range(1024))
    data[0:4] = b"PROG"
    data[4:16] = ("P%03d Sound  " % k).encode("ascii")[:12]
    data[122] = k % 140
    return bytes(data)


def texts(k):
    """Programmer and comment of program k, as the editor stores them (Latin-1)."""
    if k == 1:
        return "X" * 24, "full width programmer"
    if k == 2:
        return "Ren\u00e9e", "Caf\u00e9 cr\u00e8me \u00e9t\u00e9 \u00ff\u00a9"
    if k == 3:
        return "", "C" * 64
    return "Author %d" % k, "Comment for %d" % k


def chunk(k, data_size=CHUNK_DATA, tag=PROGRAM_CHUNK_TAG, header_size=32):
    programmer, comment = texts(k)
    body = bytearray(max(data_size, CHUNK_DATA))
    body[0:1024] = program_bytes(k)
    body[1024:1056] = b"\xaa" * 32
    body[1056:1056 + 24] = programmer.encode("latin-1").ljust(24, b"\0")
    body[1080:1080 + 64] = comment.encode("latin-1").ljust(64, b"\0")
    body[1144:1168] = b"\xbb" * 24
    for i in range(CHUNK_DATA, len(body)):
        body[i] = 0xCC  # extra bytes that the reader must skip
    return header(tag, data_size, header_size=header_size) + bytes(body[:data_size])


def program_section(count=PROGRAMS, chunks=None):
    chunks = chunks if chunks is not None else [chunk(k) for k in range(PROGRAMS)]
    body = b"".join(chunks)
    return header(PROGRAM_SECTION_TAG, len(body), count=count) + body


FAVOURITES = [[499, 0, 17, 0xFFFF, 250, 3, 498, 42], [7, 6, 5, 4, 3, 2, 1, 0x8001]]


def global_section(size=80):
    body = bytearray(range(size)) if size <= 256 else bytearray(size)
    flat = FAVOURITES[0] + FAVOURITES[1]
    for i, value in enumerate(flat):
        offset = 28 + 2 * i
        if offset + 2 <= size:
            body[offset:offset + 2] = struct.pack("<H", value)
    return header(GLOBAL_TAG, size) + bytes(body)


def other_section(tag=b"40893Xtra", size=40):
    return header(tag, size) + bytes((0x5A,) * size)


def whole(sections, main_tag=ALL_TAG):
    body = b"".join(sections)
    return header(main_tag, len(body), count=len(sections)) + body


def valid_chunks():
    chunks = []
    for k in range(PROGRAMS):
        if k == 10:
            chunks.append(chunk(k, data_size=CHUNK_DATA + 100))  # longer chunk, extra bytes skipped
        elif k == 11:
            chunks.append(chunk(k, header_size=40))  # data still begins 32 bytes after the header
        elif k == 12:
            chunks.append(chunk(k, data_size=1024))  # program bytes only: empty texts
        elif k == 13:
            chunks.append(chunk(k, data_size=1060))  # texts cut by the chunk's own end
        else:
            chunks.append(chunk(k))
    return chunks


def expected_texts(k):
    if k == 12:
        return "", ""
    if k == 13:
        return texts(k)[0][:4], ""
    return texts(k)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    good_programs = program_section(chunks=valid_chunks())
    variants = {}

    def write(name, data, code):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        variants[name] = code

    write("valid.pvlnqz_all", whole([good_programs, other_section(), global_section()]), 0)
    write("other_between.pvlnqz_all", whole([good_programs, other_section(size=0), global_section(size=96)]), 0)
    write("global_first.pvlnqz_all", whole([global_section(), good_programs, other_section()]), 0)
    write("ninth_character_differs.pvlnqz_all", whole([good_programs, other_section(), global_section()],
                                                      main_tag=b"40893AllX"), 0)

    write("empty.pvlnqz_all", b"", 4)
    write("short_main_header.pvlnqz_all", header(ALL_TAG, 0)[:20], 4)
    write("main_tag_cut.pvlnqz_all", b"4089", 4)
    write("wrong_main_tag.pvlnqz_all", whole([good_programs, other_section(), global_section()],
                                             main_tag=b"40894AllD"), 5)
    write("main_tag_lowercase.pvlnqz_all", whole([good_programs, other_section(), global_section()],
                                                 main_tag=b"40893alld"), 5)
    write("main_header_only.pvlnqz_all", whole([]), 3)
    write("two_sections.pvlnqz_all", whole([good_programs, global_section()]), 3)
    write("third_header_cut.pvlnqz_all", whole([good_programs, global_section()]) + header(b"40893Xtra", 0)[:12], 3)
    write("negative_section_size.pvlnqz_all",
          whole([good_programs, header(b"40893Xtra", -40) + bytes(40), global_section()]), 3)
    write("section_past_end.pvlnqz_all", whole([good_programs, global_section(), header(b"40893Xtra", 500) + bytes(10)]), 3)
    write("truncated_in_programs.pvlnqz_all", whole([good_programs, other_section(), global_section()])[:300000], 3)
    write("short_global.pvlnqz_all", whole([good_programs, other_section(), global_section(size=40)]), 3)
    write("count_499.pvlnqz_all", whole([program_section(count=499), other_section(), global_section()]), 12)
    # A wrong count is reported before the section's size is looked at.
    write("count_499_cut.pvlnqz_all",
          whole([program_section(count=499), other_section(), global_section()])[:300000], 12)
    write("count_501.pvlnqz_all", whole([program_section(count=501), other_section(), global_section()]), 12)

    def with_chunk(k, replacement):
        chunks = valid_chunks()
        chunks[k] = replacement
        return whole([program_section(chunks=chunks), other_section(), global_section()])

    write("bad_chunk_tag.pvlnqz_all", with_chunk(250, chunk(250, tag=GLOBAL_TAG)), 8)
    write("negative_chunk_size.pvlnqz_all", with_chunk(100, header(PROGRAM_CHUNK_TAG, -5)), 7)
    write("short_chunk.pvlnqz_all", with_chunk(100, chunk(100, data_size=1000)), 7)
    write("missing_chunks.pvlnqz_all", whole([program_section(chunks=valid_chunks()[:499]), other_section(),
                                              global_section()]), 7)
    # The section's size covers one chunk less: the last chunk runs past its section.
    cut = program_section(chunks=valid_chunks())
    cut = header(PROGRAM_SECTION_TAG, len(cut) - 32 - 600, count=PROGRAMS) + cut[32:-600]
    write("chunk_past_section.pvlnqz_all", whole([cut, other_section(size=2000), global_section()]), 7)

    programs = []
    for k in range(PROGRAMS):
        programmer, comment = expected_texts(k)
        programs.append({"md5": hashlib.md5(program_bytes(k)).hexdigest(),
                         "programmer": programmer, "comment": comment})

    with open(os.path.join(out, "expected.json"), "w", encoding="utf-8") as f:
        json.dump({"codes": variants, "programs": programs, "favorites": FAVOURITES}, f, ensure_ascii=True)


if __name__ == "__main__":
    main()
