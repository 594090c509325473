#!/usr/bin/env python3
"""Small SoundFont, DLS, palette, RIFF MIDI and animated cursor files, laid out from
their public format documents, for the description library's real-file checks."""
import math, struct

def chunk(cid, data):
    assert len(cid) == 4
    out = cid.encode() + struct.pack('<I', len(data)) + data
    return out + (b'\0' if len(data) % 2 else b'')

def lst(kind, form, items):
    body = form.encode() + b''.join(items)
    return kind.encode() + struct.pack('<I', len(body)) + body

def zstr(s, n=None):
    b = s.encode() + b'\0'
    if n is None:
        return b + (b'\0' if len(b) % 2 else b'')
    return b.ljust(n, b'\0')

sine = [int(12000 * math.sin(2 * math.pi * i / 32)) for i in range(256)]
pcm = struct.pack('<%dh' % len(sine), *sine)

def soundfont():
    info = lst('LIST', 'INFO', [chunk('ifil', struct.pack('<HH', 2, 4)), chunk('isng', zstr('EMU8000')),
                                chunk('INAM', zstr('Tavrel tiny bank')), chunk('ICRD', zstr('2026-12-17')),
                                chunk('ISFT', zstr('mkriff.py'))])
    sdta = lst('LIST', 'sdta', [chunk('smpl', pcm + b'\0' * 92)])
    phdr = (zstr('Sine', 20) + struct.pack('<HHHIII', 5, 0, 0, 0, 0, 0) +
            zstr('EOP', 20) + struct.pack('<HHHIII', 0, 0, 1, 0, 0, 0))
    pbag = struct.pack('<HHHH', 0, 0, 1, 0)
    pmod = b'\0' * 10
    pgen = struct.pack('<HhHh', 41, 0, 0, 0)
    inst = zstr('SineInst', 20) + struct.pack('<H', 0) + zstr('EOI', 20) + struct.pack('<H', 1)
    ibag = struct.pack('<HHHH', 0, 0, 3, 1)
    imod = struct.pack('<HHhHH', 0x0502, 48, 960, 0, 0) + b'\0' * 10
    igen = struct.pack('<HBBHhHhHh', 43, 36, 96, 54, 1, 53, 0, 0, 0)
    shdr = (zstr('Sine', 20) + struct.pack('<IIIIIBbHH', 0, 256, 32, 224, 32000, 69, -3, 0, 1) +
            zstr('EOS', 20) + struct.pack('<IIIIIBbHH', 0, 0, 0, 0, 0, 0, 0, 0, 0))
    pdta = lst('LIST', 'pdta', [chunk('phdr', phdr), chunk('pbag', pbag), chunk('pmod', pmod),
                                chunk('pgen', pgen), chunk('inst', inst), chunk('ibag', ibag),
                                chunk('imod', imod), chunk('igen', igen), chunk('shdr', shdr)])
    return lst('RIFF', 'sfbk', [info, sdta, pdta])

def dls():
    fmt = struct.pack('<HHIIHH', 1, 1, 22050, 44100, 2, 16)
    wsmp = struct.pack('<IHhiII', 20, 60, -12, -655360, 0, 1) + struct.pack('<IIII', 16, 0, 32, 224)
    rgn = lst('LIST', 'rgn ', [chunk('rgnh', struct.pack('<HHHHHH', 36, 84, 1, 127, 1, 0)), chunk('wsmp', wsmp),
                               chunk('wlnk', struct.pack('<HHII', 0, 0, 1, 0))])
    art = struct.pack('<II', 8, 2) + struct.pack('<HHHHi', 0, 0, 0x206, 0, -5000) + \
          struct.pack('<HHHHi', 2, 0, 1, 1, -960 << 16)
    ins = lst('LIST', 'ins ', [chunk('insh', struct.pack('<III', 1, 0x80000000 | (1 << 8) | 2, 35)),
                              lst('LIST', 'lrgn', [rgn]), lst('LIST', 'lart', [chunk('art1', art)]),
                              lst('LIST', 'INFO', [chunk('INAM', zstr('Kick'))])])
    wave = lst('LIST', 'wave', [chunk('fmt ', fmt), chunk('data', pcm)])
    return lst('RIFF', 'DLS ', [chunk('vers', struct.pack('<HHHH', 0, 1, 3, 2)),
                                chunk('dlid', bytes(range(16))), chunk('colh', struct.pack('<I', 1)),
                                lst('LIST', 'lins', [ins]), chunk('ptbl', struct.pack('<III', 8, 1, 0)),
                                lst('LIST', 'wvpl', [wave]), lst('LIST', 'INFO', [chunk('INAM', zstr('Tiny kit'))])])

def palette():
    entries = [(255, 0, 0, 0), (0, 255, 0, 0), (0, 0, 255, 4), (18, 52, 86, 1)]
    data = struct.pack('<HH', 0x300, len(entries)) + b''.join(bytes(e) for e in entries)
    return lst('RIFF', 'PAL ', [chunk('data', data)])

def rmid():
    track = bytes([0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0])
    smf = b'MThd' + struct.pack('>IHHH', 6, 1, 2, 480) + (b'MTrk' + struct.pack('>I', 4) + bytes([0, 0xFF, 0x2F, 0])) \
          + b'MTrk' + struct.pack('>I', len(track)) + track
    return lst('RIFF', 'RMID', [chunk('data', smf), lst('LIST', 'INFO', [chunk('INAM', zstr('One note'))])])

def ani():
    # two 1x1 icons (ICO files)
    def ico(colour):
        bmp = struct.pack('<IiiHHIIiiII', 40, 1, 2, 1, 32, 0, 8, 0, 0, 0, 0) + bytes(colour) + b'\0' * 4
        return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 1, 1, 0, 0, 1, 32, len(bmp), 22) + bmp
    anih = struct.pack('<9I', 36, 2, 3, 0, 0, 0, 0, 12, 3)
    return lst('RIFF', 'ACON', [lst('LIST', 'INFO', [chunk('INAM', zstr('Blink'))]), chunk('anih', anih),
                                chunk('rate', struct.pack('<3I', 12, 6, 30)), chunk('seq ', struct.pack('<3I', 0, 1, 0)),
                                lst('LIST', 'fram', [chunk('icon', ico((0, 0, 255, 255))), chunk('icon', ico((0, 255, 0, 255)))])])

for name, make in [('tiny.sf2', soundfont), ('tiny.dls', dls), ('tiny.pal', palette), ('tiny.rmi', rmid), ('blink.ani', ani)]:
    open(name, 'wb').write(make())
