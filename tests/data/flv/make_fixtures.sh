#!/usr/bin/env bash
# Remakes the small FLV fixtures with Debian's ffmpeg (scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")"
ff() { ffmpeg -hide_banner -loglevel error -y -bitexact "$@"; }
# Sorenson H.263 at a standard size (176 x 144), key frames every 5, MP3 sound.
ff -f lavfi -i testsrc=size=176x144:rate=10 -f lavfi -i sine=frequency=440:sample_rate=22050 -t 1 \
   -c:v flv -g 5 -q:v 31 -c:a libmp3lame -ar 22050 -ac 1 -b:a 8k -fflags +bitexact h263_mp3.flv
# Screen video, no sound.
ff -f lavfi -i testsrc=size=64x48:rate=5 -t 1 -c:v flashsv -an -fflags +bitexact screen.flv
# H.263 at a custom size (48 x 32) with a Nellymoser track.
ff -f lavfi -i testsrc=size=48x32:rate=5 -f lavfi -i sine=sample_rate=22050 -t 1 \
   -c:v flv -q:v 31 -c:a nellymoser -ar 22050 -ac 1 -fflags +bitexact nelly.flv
