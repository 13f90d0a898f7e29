#!/usr/bin/env bash
# Writes the sample advert the local services play: a short video with a tone (assets/adverts/advert.mp4)
# and its 72 x 72 icon (assets/adverts/advert_icon.png). Needs Debian's ffmpeg; run from anywhere.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/adverts"
mkdir -p "$out"
# Five seconds of the colour bars with a moving gradient, 360 x 640 (portrait, like the game), 24 frames a
# second, and a soft 440 Hz tone that the player's sound switch can mute.
ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=360x640:rate=24:duration=5" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=5" \
    -filter_complex "[0:v]drawbox=x=0:y=560:w=360:h=80:color=black@0.6:t=fill,format=yuv420p[v];[1:a]volume=0.2[a]" \
    -map "[v]" -map "[a]" -c:v libx264 -preset veryslow -crf 32 -c:a aac -b:a 48k -movflags +faststart \
    -metadata title="Velmoor sample advert" "$out/advert.mp4"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=72x72:rate=1:duration=1" -frames:v 1 \
    "$out/advert_icon.png"
