#!/usr/bin/env python3
"""Builds the interoperability archives of this folder byte by byte from the format's
documented layout, independently of our writer. LZO1X streams are written by hand:
  literals only (up to 238 bytes): 17+n, the bytes, end marker 11 00 00
  a literal run, then a match of length 3..33 at distance d: 0x20|(len-2), ((d-1)&63)<<2, (d-1)>>6
  a long match: 0x20, then 255 per zero byte, then the rest, counting len-2-31
Run it from this folder; the unit tests hold the expected contents."""

import struct

BLOCK = bytes.fromhex(
    "63EC95BFFE7B093C3AF072EEA472E7D93FCC99C0D371C14689BDD753B57E05B9"
    "F3B3DB18759444FF9BD2B953C41FB4F565F1689F5883AF0F761D4468679632D5"
    "B9178C6F30215F615DD2E5497264FBE255F6D5E1F38FF11CD76049F1FB49CDE6"
    "DE9F108DD62D42ABA8785E985648A4E938634A4D4E9C6FB5D50C50B818A0BE35"
    "89D4D03A10BDD524A34D8C0817D398004BD01248")
END = b"\x11\x00\x00"


def u32(v):
    return struct.pack("<I", v)


def literals(data):
    assert 4 <= len(data) <= 238
    return bytes([17 + len(data)]) + data + END


def match(length, distance):
    d = distance - 1
    tail = bytes([(d & 63) << 2, d >> 6])
    if length <= 33:
        return bytes([0x20 | (length - 2)]) + tail
    rest = length - 2 - 31
    zeros, last = divmod(rest, 255)
    if last == 0:
        zeros, last = zeros - 1, 255
    return b"\x20" + b"\x00" * zeros + bytes([last]) + tail


def segments(streams_and_sizes):
    """The segment layout of one entry: count, (c, u, r) per segment, the streams."""
    table, body = u32(len(streams_and_sizes)), b""
    for stream, size in streams_and_sizes:
        table += u32(len(stream)) + u32(size) + u32(len(body))
        body += stream
    return table + body


def table(entries, trailing_zero=True):
    out = u32(len(entries))
    for name, csize, ucsize, offset, unk in entries:
        out += u32(len(name)) + name + u32(csize) + u32(ucsize) + u32(offset) + b"".join(u32(x) for x in unk)
    return out + (u32(0) if trailing_zero else b"")


def plain_compressed():
    """Flag 1, standard block, blocks out of table order with a dead gap, odd unknown fields."""
    ab = b"\x13ab\x20\xa5\x04\x00" + END                       # 'ab' x 100, the documented stream
    big0 = b"\x13ab" + match(32766, 2) + END                   # 'ab' x 16384: one full segment
    digits = b"0123456789" * 4
    thirty_plain = b"abcdefghijklmnopqrstuvw"
    thirty = bytes([17 + 23]) + thirty_plain + match(7, 23) + END   # 30 bytes decode from 30
    assert len(thirty) == 30
    kept = b"rem kept as it is\r\n"                            # not LZO: a copied segment
    blocks = {
        "ab": segments([(ab, 200)]),
        "big": segments([(big0, 32768), (literals(digits), 40)]),
        "empty": u32(0),
        "thirty": segments([(thirty, 30)]),
        "kept": segments([(kept, len(kept))]),
    }
    sizes = {"ab": 200, "big": 32808, "empty": 0, "thirty": 30, "kept": len(kept)}
    names = {
        "ab": b"bf1942/levels/Tiny/Init.con",
        "big": b"bf1942/levels/Tiny/Pathfinding/big.raw",
        "empty": b"bf1942/levels/Tiny/Empty.con",
        "thirty": b"bf1942/levels/Tiny/thirty.con",
        "kept": b"bf1942/levels/Tiny/kept.con",
    }
    unk = {"ab": (0, 0, 0xFFFFFFFF), "big": (0x001321E0, 0, 0x7C001CD8), "empty": (0, 0, 0),
           "thirty": (0, 0, 0x77FCB6DE), "kept": (0, 0, 0)}
    data, offsets = b"", {}
    for key in ["big", "kept", "ab", "thirty", "empty"]:           # not the table's order
        offsets[key] = 156 + len(data)
        data += blocks[key] + b"\xEE" * 5                          # dead space between blocks
    order = ["ab", "empty", "big", "thirty", "kept"]
    entries = [(names[k], len(blocks[k]), sizes[k], offsets[k], unk[k]) for k in order]
    table_offset = 156 + len(data)
    return u32(table_offset) + u32(1) + BLOCK + data + table(entries)


def flat_archive():
    """The "Refractor2 FlatArchive 1.1  " header: stored entries, one segmented entry,
    a backslash name, no closing zero and a few bytes after the table."""
    head = b"Refractor2 FlatArchive 1.1  "
    assert len(head) == 28
    readme = b"menu text\r\n"
    level = b"rem flat level\r\n"
    seg = segments([(literals(b"segmented in a flat archive"), 27)])
    data = readme + level + seg
    base = 32
    entries = [
        (b"menu\\readme.txt", len(readme), len(readme), base, (0x004B1640, 0, 0)),
        (b"bf1942/levels/Flat/Init.con", len(level), len(level), base + len(readme), (0x004B1640, 0, 0)),
        (b"bf1942/levels/Flat/seg.con", len(seg), 27, base + len(readme) + len(level), (0x004B1640, 0, 0)),
    ]
    table_offset = base + len(data)
    return head + u32(table_offset) + data + table(entries, trailing_zero=False) + b"\x01\x02\x03"


def plain_no_block():
    """Flag 0 with the data right behind the eight header bytes, as older tools wrote."""
    body = b"rem no block\r\n"
    entries = [(b"bf1942/levels/Old/Init.con", len(body), len(body), 8, (0, 0, 0))]
    return u32(8 + len(body)) + u32(0) + body + table(entries)


for name, build in [("plain-compressed.rfa", plain_compressed), ("flat-archive-1.1.rfa", flat_archive),
                    ("plain-no-block.rfa", plain_no_block)]:
    with open(name, "wb") as f:
        f.write(build())
