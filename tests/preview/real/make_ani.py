#!/usr/bin/python3
"""Writes cursor.ani: an animated cursor of two frames in the layout of the RIFF ACON form,
from two ICO files written by ImageMagick (given as arguments); the second is made a CUR
file (type 2, hotspot 8,8 in place of planes and bit count) as cursor editors write them,
and is also written alone as the third argument, for ImageMagick to read back."""
import struct, sys

def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')

icon = open(sys.argv[1], 'rb').read()
cur = bytearray(open(sys.argv[2], 'rb').read())
struct.pack_into('<H', cur, 2, 2)
struct.pack_into('<HH', cur, 10, 8, 8)
open(sys.argv[3], 'wb').write(cur)
anih = struct.pack('<9I', 36, 2, 2, 0, 0, 0, 0, 10, 1)
fram = b'fram' + chunk(b'icon', icon) + chunk(b'icon', bytes(cur))
body = b'ACON' + chunk(b'anih', anih) + chunk(b'LIST', fram)
open('cursor.ani', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
