# Tags two short WAV files with ID3v2 frames in all four text encodings: text frames,
# comment, a user text frame and an attached picture (versions 4 and 3).
from mutagen.wave import WAVE
from mutagen.id3 import TIT2, TPE1, TALB, TCON, TXXX, COMM, APIC
picture = b"\x89PNG\r\n\x1a\n" + bytes(range(40))
for name, version in (("id3frames24.wav", 4), ("id3frames23.wav", 3)):
    w = WAVE(name)
    w.add_tags()
    w.tags.add(TIT2(encoding=2 if version == 4 else 1, text="Tone \u00c5"))
    w.tags.add(TPE1(encoding=3 if version == 4 else 1, text="Tavrel \u266a"))
    w.tags.add(TALB(encoding=0, text="Caf\u00e9"))
    w.tags.add(TCON(encoding=1, text="Test"))
    w.tags.add(TXXX(encoding=1, desc="Mood", text="Calm"))
    w.tags.add(COMM(encoding=3 if version == 4 else 0, lang="deu", desc="Note", text="Gr\u00fc\u00dfe"))
    w.tags.add(APIC(encoding=0, mime="image/png", type=3, desc="Cover", data=picture))
    w.save(v2_version=version, padding=lambda info: 12)
