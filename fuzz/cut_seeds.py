#!/usr/bin/env python3
"""Cuts fuzz seeds from real RIFF files: the chunk structure is kept whole, every leaf
chunk's data is cut to its first bytes, and the sizes are written anew.
    fuzz/cut_seeds.py OUT_DIR FILE...   (keeps at most 96 bytes of each leaf)"""
import os
import struct
import sys

KEEP = 96


def cut(data, pos, end):
    out = b""
    while pos + 8 <= end:
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        body_end = min(pos + 8 + size, end)
        if cid in (b"RIFF", b"LIST") and size >= 4:
            body = data[pos + 8:pos + 12] + cut(data, pos + 12, body_end)
        else:
            body = data[pos + 8:min(body_end, pos + 8 + KEEP)]
        out += cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")
        pos += 8 + size + (size & 1)
    return out


def main():
    out_dir = sys.argv[1]
    for path in sys.argv[2:]:
        data = open(path, "rb").read()
        seed = cut(data, 0, len(data))
        name = os.path.basename(path)
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(seed)


if __name__ == "__main__":
    main()
