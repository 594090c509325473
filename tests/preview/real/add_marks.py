#!/usr/bin/python3
"""Writes s16_marks.wav: s16.wav with cue points, their names and a sampler loop added
by hand after the data chunk, as a WAV editor would write them."""
import struct

def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')

src = open('s16.wav', 'rb').read()
body = src[12:]
cue = struct.pack('<I', 2)
for ident, pos in ((1, 500), (2, 1500)):
    cue += struct.pack('<II4sIII', ident, pos, b'data', 0, 0, pos)
adtl = b'adtl' + chunk(b'labl', struct.pack('<I', 1) + b'attack\0') + chunk(
    b'ltxt', struct.pack('<II4sHHHH', 2, 300, b'rgn ', 0, 0, 0, 0) + b'release\0')
smpl = struct.pack('<9I', 0, 0, 125000, 60, 0, 0, 0, 1, 0) + struct.pack('<6I', 0, 0, 200, 999, 0, 0)
body += chunk(b'cue ', cue) + chunk(b'LIST', adtl) + chunk(b'smpl', smpl)
open('s16_marks.wav', 'wb').write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body)
