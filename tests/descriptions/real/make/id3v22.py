#!/usr/bin/env python3
"""A WAV file with an ID3v2.2 tag (three-letter frame ids, 6-byte frame headers) in its
"id3 " chunk, laid out from the ID3v2.2 document: no tool in Debian writes version 2."""
import struct

def frame(fid, body):
    return fid.encode() + struct.pack('>I', len(body))[1:] + body

def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

frames = (frame('TT2', b'\x00Tone B') +
          frame('TP1', b'\x01\xff\xfeT\x00a\x00v\x00') +
          frame('COM', b'\x00eng' + b'Note\x00' + b'Version two') +
          frame('PIC', b'\x00PNG\x03' + b'Cover\x00' + b'\x89PNG\r\n\x1a\n' + bytes(24)))
tag = b'ID3\x02\x00\x00' + syncsafe(len(frames) + 10) + frames + bytes(10)

def chunk(cid, data):
    return cid.encode() + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')

fmt = struct.pack('<HHIIHH', 1, 1, 8000, 16000, 2, 16)
body = b'WAVE' + chunk('fmt ', fmt) + chunk('data', bytes(32)) + chunk('id3 ', tag)
open('id3v22.wav', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
