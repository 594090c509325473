#!/bin/bash
# Makes the generated fixtures of this folder from synthetic signals (ffmpeg, cwebp,
# img2webp, gif2webp, Audio::Wav and mkriff.py), in the current directory. The committed
# files were made with Debian 12's ffmpeg 5.1, webp 1.2 and libaudio-wav-perl 0.14; other
# versions give other bytes (the tests check values, which stay). Needs: ffmpeg webp
# libaudio-wav-perl python3 python3-mutagen sndfile-programs libsndfile1-dev libimage-exiftool-perl icc-profiles-free exempi.
here=$(cd "$(dirname "$0")" && pwd)
set -e
F="ffmpeg -hide_banner -loglevel error -y -fflags +bitexact -flags:a +bitexact -flags:v +bitexact"
S="-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.1"
$F $S -c:a pcm_s16le -metadata title="Tone A" -metadata artist="Tavrel" -metadata date=2026 -metadata comment="made with ffmpeg" pcm16_info.wav
$F $S -c:a adpcm_ms adpcm_ms.wav
$F $S -c:a adpcm_ima_wav adpcm_ima.wav
$F $S -c:a libgsm_ms gsm_ms.wav
$F -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.3 -c:a libmp3lame -b:a 32k mp3.wav
$F -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.02 -ac 6 -c:a pcm_s24le ext6ch24.wav
$F $S -c:a pcm_f32le float32.wav
$F $S -c:a pcm_mulaw mulaw.wav
$F $S -c:a pcm_alaw alaw.wav
$F $S -c:a pcm_s16le -write_bext 1 -metadata description="Take two" -metadata originator="Tavrel tests" -metadata originator_reference="TVRL0001" -metadata origination_date=2026-12-17 -metadata origination_time=04:05:06 -metadata time_reference=48000 -metadata umid=0x060A2B340101010501010D4313000000 -metadata coding_history="A=PCM,F=8000,W=16,M=mono,T=ffmpeg" bext.wav
$F -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.1 -ac 2 -c:a pcm_s16le -write_peak on -peak_format 2 peak_on.wav
$F -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.1 -c:a mp2 -b:a 64k mp2.wav
# bext version 2 (loudness) by libsndfile's sndfile-metadata-set (sndfile-programs 1.2.0)
$F $S -t 0.01 -c:a pcm_s16le plain.wav
sndfile-metadata-set --bext-description "Loud take" --bext-originator "Tavrel tests" \
  --bext-loudness-value -23.05 --bext-loudness-range 5.12 --bext-max-truepeak -1.05 \
  --bext-max-momentary -18 --bext-max-shortterm -20.5 \
  --bext-coding-hist "A=PCM,F=8000,W=16,M=mono" plain.wav bext2.wav
rm -f plain.wav
# A cart chunk written through libsndfile's SF_CART_INFO (libsndfile1-dev 1.2.0)
cc -o cart_writer "$here/cart.c" -lsndfile
./cart_writer cart.wav
rm -f cart_writer
# ID3v2 tags in an "id3 " chunk, written by mutagen (python3-mutagen 1.46)
$F -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.01 -c:a pcm_s16le id3v24.wav
$F -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.01 -c:a pcm_s16le id3v23.wav
python3 "$here/id3.py"
$F -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.01 -c:a pcm_s16le id3frames24.wav
$F -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.01 -c:a pcm_s16le id3frames23.wav
python3 "$here/id3frames.py"
python3 "$here/id3v22.py"
python3 "$here/id3more.py"
# AVI
$F -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.1 -c:a mp2 -b:a 64k -reserve_index_space 256 mp2.avi
$F -f lavfi -i testsrc=size=16x12:rate=5:duration=0.6 -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.6 -c:v mjpeg -q:v 20 -c:a pcm_u8 -metadata title="Clip" -reserve_index_space 256 mjpeg_pcm.avi
$F -f lavfi -i testsrc=size=16x12:rate=5:duration=0.4 -c:v mjpeg -q:v 31 -metadata:s:v:0 title="Test card" -reserve_index_space 256 strn.avi
$F -f lavfi -i testsrc=size=16x12:rate=5:duration=0.6 -c:v rawvideo -pix_fmt bgr24 -reserve_index_space 256 raw.avi
$F -f lavfi -i testsrc=size=16x12:rate=5:duration=0.6 -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.6 -c:v mpeg4 -q:v 20 -c:a libmp3lame -b:a 32k -reserve_index_space 256 mpeg4_mp3.avi
# WebP
$F -f lavfi -i testsrc=size=16x12:rate=1:duration=1 -frames:v 1 src.png
$F -f lavfi -i "color=c=red@0.5:size=16x12,format=rgba" -frames:v 1 alpha.png
$F -f lavfi -i testsrc=size=16x12:rate=4:duration=1 -pix_fmt rgb8 anim.gif
cwebp -quiet -q 50 src.png -o lossy.webp
cwebp -quiet -lossless src.png -o lossless.webp
cwebp -quiet -q 50 alpha.png -o lossy_alpha.webp
gif2webp -quiet anim.gif -o gifanim.webp
img2webp -q 40 -lossy src.png -d 200 alpha.png -o imganim.webp >/dev/null
printf '<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"/></x:xmpmeta>' > m.xmp
webpmux -set xmp m.xmp lossy.webp -o xmp.webp >/dev/null
# EXIF (both byte orders) and an ICC profile (icc-profiles-free, Zlib licence), set on a
# JPEG by exiftool and carried over by cwebp
$F -f lavfi -i testsrc=size=16x12:rate=1:duration=1 -frames:v 1 -q:v 20 src.jpg
cp src.jpg mm.jpg; cp src.jpg ii.jpg
exiftool -q -overwrite_original -Make=Tavrel -Model="Test card" -Orientation#=6 -Software=exiftool \
  "-ICC_Profile<=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc" mm.jpg
exiftool -q -overwrite_original -ExifByteOrder=II -Make=Tavrel -Model="Test card" -Orientation#=3 \
  -XResolution=72 -ResolutionUnit=inches ii.jpg
cwebp -quiet -q 30 -metadata exif,icc mm.jpg -o exif_mm.webp
cwebp -quiet -q 30 -metadata exif ii.jpg -o exif_ii.webp
rm -f src.png alpha.png anim.gif m.xmp src.jpg mm.jpg ii.jpg
perl "$here/cues.pl"
python3 "$here/mkriff.py"
# XMP in a _PMX chunk, written by exempi (Adobe's XMP toolkit)
$F -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.01 -c:a pcm_s16le pmx.wav
exempi -w -s xmp:Label -v "Tone A" pmx.wav
# EXIF with its EXIF and GPS directories, texts and fractions stored at offsets
$F -f lavfi -i color=c=blue:s=16x16 -frames:v 1 exif_ifds.jpg
exiftool -q -overwrite_original -Make="Tavrel" -Model="Test camera" \
  -DateTimeOriginal="2026:12:17 10:11:12" -ExposureTime=1/125 -FNumber=2.8 -ISO=200 \
  -GPSLatitude=48.125 -GPSLatitudeRef=N -GPSLongitude=11.5 -GPSLongitudeRef=E exif_ifds.jpg
cwebp -quiet -metadata exif exif_ifds.jpg -o exif_ifds.webp
rm exif_ifds.jpg
# EXIF entries of several values (inline and at offsets), IFD1 and the interoperability
# directory
$F -f lavfi -i color=c=blue:s=16x16 -frames:v 1 exif_multi.jpg
exiftool -q -overwrite_original -Make="Tavrel" -BitsPerSample="8 8 8" -YCbCrSubSampling="2 1" \
  -GPSLatitude=48.125 -GPSLatitudeRef=N -GPSTimeStamp="10:11:12.5" -InteropIndex=R98 \
  -IFD1:XResolution=72 -IFD1:ResolutionUnit=inches -IFD1:Compression#=6 exif_multi.jpg
cwebp -quiet -metadata exif exif_multi.jpg -o exif_multi.webp
rm exif_multi.jpg
