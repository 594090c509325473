#!/usr/bin/python3
"""Writes expected_peaks.txt: the least and greatest sample of each channel in each of 16
spans of frames of every WAV here, read with numpy, apart from Tavrel's own reader.
Spans as the preview cuts them: span s starts at frame ceil(s * frames / 16). Integer
samples scaled by 2^(bits-1) (8-bit unsigned: (v - 128) / 128)."""
import glob, struct
import numpy as np

SPANS = 16
out = []
for path in sorted(glob.glob('*.wav')):
    data = open(path, 'rb').read()
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
        if cid == b'fmt ':
            fmt = data[pos + 8:pos + 8 + size]
        elif cid == b'data':
            samples = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    tag, channels, _, _, align, bits = struct.unpack('<HHIIHH', fmt[:16])
    if tag == 0xFFFE:
        tag = struct.unpack('<H', fmt[24:26])[0]
    frames = len(samples) // align
    raw = np.frombuffer(samples[:frames * align], dtype=np.uint8).reshape(frames, channels, bits // 8)
    if tag == 3:
        values = raw.copy().view('<f4' if bits == 32 else '<f8')[..., 0].astype(np.float64)
    elif bits == 8:
        values = (raw[..., 0].astype(np.float64) - 128) / 128
    else:
        wide = np.zeros((frames, channels), dtype=np.int64)
        for b in range(bits // 8):
            wide |= raw[..., b].astype(np.int64) << (8 * b)
        wide = np.where(wide >= 1 << (bits - 1), wide - (1 << bits), wide)
        values = wide.astype(np.float64) / (1 << (bits - 1))
    starts = [-(-s * frames // SPANS) for s in range(SPANS + 1)]
    for c in range(channels):
        for s in range(SPANS):
            span = values[starts[s]:starts[s + 1], c]
            out.append('%s %d %d %s %s' % (path, c, s, repr(float(span.min())), repr(float(span.max()))))
open('expected_peaks.txt', 'w').write('\n'.join(out) + '\n')
