#!/usr/bin/env bash
# Makes the sound fixtures once with Debian's ffmpeg (libmp3lame) and sox, and
# records what the tools themselves report of them in reported.txt, which the
# sound-facts tests compare with. Run from anywhere: bash make_fixtures.sh
set -euo pipefail
cd "$(dirname "$0")"
FF="ffmpeg -hide_banner -loglevel error -y -bitexact"

# MPEG-1 layer III, 44100 Hz stereo, 128 kbit/s CBR, ID3v2.3 and ID3v1 tags.
$FF -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 2 \
  -c:a libmp3lame -b:a 128k -id3v2_version 3 -write_id3v1 1 \
  -metadata title="Tone A" -metadata artist="Vantor Test" -metadata album="Fixtures" \
  -metadata date=2024 -metadata comment="made by ffmpeg" -metadata genre=Rock m1_cbr_tags.mp3
# MPEG-1 layer III, 44100 Hz stereo, VBR, ID3v2.4 only.
$FF -f lavfi -i "sine=frequency=1000:sample_rate=44100:duration=1.5" -ac 2 \
  -c:a libmp3lame -q:a 4 -metadata title="VBR tone" -metadata genre=Jazz m1_vbr_v2.mp3
# MPEG-2 layer III, 22050 Hz mono, 32 kbit/s CBR, no tags.
$FF -f lavfi -i "sine=frequency=300:sample_rate=22050:duration=2" -ac 1 \
  -c:a libmp3lame -b:a 32k -id3v2_version 0 -map_metadata -1 m2_cbr.mp3
# MPEG-2 layer III, 16000 Hz mono, VBR, ID3v1 only.
# (ffmpeg writes ID3v1 only beside ID3v2, so the leading ID3v2 tag is cut off.)
$FF -f lavfi -i "sine=frequency=500:sample_rate=16000:duration=1" -ac 1 \
  -c:a libmp3lame -q:a 6 -id3v2_version 3 -write_id3v1 1 -metadata title="Low rate" \
  -metadata artist="Vantor Test" -metadata genre=Blues m2_vbr_v1.tmp.mp3
python3 -c '
import sys
b = open(sys.argv[1], "rb").read()
n = ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]) + 10
open(sys.argv[2], "wb").write(b[n:])' m2_vbr_v1.tmp.mp3 m2_vbr_v1.mp3
rm m2_vbr_v1.tmp.mp3
# MPEG-1 at 48000 Hz, which the sound tags do not take (warning only).
$FF -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=0.5" -ac 1 \
  -c:a libmp3lame -b:a 64k -id3v2_version 0 m1_48k.mp3
# Digital silence, for the work file of a decoded sound.
$FF -f lavfi -i "anullsrc=r=22050:cl=mono" -t 0.5 -c:a libmp3lame -b:a 32k -id3v2_version 0 silence.mp3

# WAVE files by sox.
sox -D -n -r 44100 -b 16 -c 2 pcm16_stereo_44k.wav synth 0.25 sine 440 sine 660
sox -D -n -r 22050 -b 8 -c 1 pcm8_mono_22k.wav synth 0.2 sine 300
sox -D -n -r 48000 -b 16 -c 1 pcm16_mono_48k.wav synth 0.1 sine 1000
# IMA ADPCM WAVE: the format tag is not PCM.
sox -D -n -r 22050 -c 1 -e ima-adpcm adpcm.wav synth 0.1 sine 300

# What the tools report, one "file key value" line each. For MP3, duration_ts
# (in time_base units) is the length of the audio frames from the stream's
# headers; nb_read_frames is what ffmpeg's decoder gave back, which for
# MPEG-2 is one frame short of the frames in the file.
{
  for f in *.mp3; do
    ffprobe -v error -count_frames -select_streams a:0 \
      -show_entries stream=sample_rate,channels,bit_rate,duration_ts,time_base,nb_read_frames:format_tags=title,artist,album,date,comment,genre \
      -of default=noprint_wrappers=1 "$f" | sed "s|^|$f |; s|=| |"
  done
  for f in *.wav; do
    echo "$f rate $(soxi -r "$f")"
    echo "$f channels $(soxi -c "$f")"
    echo "$f bits $(soxi -b "$f")"
    echo "$f samples $(soxi -s "$f")"
  done
} > reported.txt
