#!/usr/bin/env python3
"""WAV files whose ID3v2 tags carry what the common writers leave out, laid out by hand
from the ID3v2.3 and ID3v2.4 documents: an extended header, several values in one v2.4
text frame, a data length indicator, a compressed and an encrypted frame, and a chunk
named "ID3 " in capitals."""
import struct
import zlib

def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

def frame24(fid, body, flags=0):
    return fid.encode() + syncsafe(len(body)) + struct.pack('>H', flags) + body

def frame23(fid, body, flags=0):
    return fid.encode() + struct.pack('>IH', len(body), flags) + body

def chunk(cid, data):
    return cid.encode() + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')

def wav(name, cid, tag):
    fmt = struct.pack('<HHIIHH', 1, 1, 8000, 16000, 2, 16)
    body = b'WAVE' + chunk('fmt ', fmt) + chunk('data', bytes(16)) + chunk(cid, tag)
    open(name, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)

# Version 4: an extended header of 6 bytes (its size counts itself; one flag byte, 0),
# two values in TIT2, a data length indicator on TPE1, TALB compressed (with its data
# length), TCON encrypted (method 0x80).
album = b'\x00Compressed album'
packed = zlib.compress(album)
frames = (frame24('TIT2', b'\x03One\x00Two') +
          frame24('TPE1', syncsafe(4) + b'\x00Tav', 0x0001) +
          frame24('TALB', syncsafe(len(album)) + packed, 0x0009) +
          frame24('TCON', b'\x80' + bytes(5), 0x0004))
ext = syncsafe(6) + b'\x01\x00'
tag = b'ID3\x04\x00\x40' + syncsafe(len(ext) + len(frames) + 8) + ext + frames + bytes(8)
wav('id3ext24.wav', 'id3 ', tag)

# Version 3 in a chunk named "ID3 ": an extended header of 6 bytes after its size (flags
# 0, padding size 4), TIT2, and TALB compressed (its decompressed size first).
frames = (frame23('TIT2', b'\x00Upper') +
          frame23('TALB', struct.pack('>I', len(album)) + packed, 0x0080))
ext = struct.pack('>IHI', 6, 0, 4)
tag = b'ID3\x03\x00\x40' + syncsafe(len(ext) + len(frames) + 4) + ext + frames + bytes(4)
wav('id3ext23.wav', 'ID3 ', tag)
