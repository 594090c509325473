# Tags two short WAV files with ID3v2 (versions 4 and 3) in an "id3 " chunk.
from mutagen.wave import WAVE
from mutagen.id3 import TIT2, TPE1, TALB, TRCK, COMM
for name, version in (("id3v24.wav", 4), ("id3v23.wav", 3)):
    w = WAVE(name)
    w.add_tags()
    w.tags.add(TIT2(encoding=3 if version == 4 else 1, text="Tone A"))
    w.tags.add(TPE1(encoding=0, text="Tavrel"))
    w.tags.add(TALB(encoding=1, text="Fixtures"))
    w.tags.add(TRCK(encoding=0, text="7"))
    w.tags.add(COMM(encoding=0, lang="eng", desc="", text="A comment long enough that its frame size needs more than seven bits: " + "x" * 100))
    w.save(v2_version=version, padding=lambda info: 16)
