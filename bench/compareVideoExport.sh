#!/usr/bin/env bash
# The uncompressed AVI export of a 640 x 480 codec 47 SMUSH video timed as a
# whole command, side by side with FFmpeg decoding and muxing the same file
# (ffmpeg -i FILE -c:v rawvideo -pix_fmt bgr24 -f avi); then both files'
# pictures are compared. Needs a Release build with the benchmarks (the run
# command makes one) and the Debian packages ffmpeg and hyperfine.
#   bench/compareVideoExport.sh [FRAMES]      (120 by default)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DELVORIN_BUILD_DIR:-$ROOT/build}"
for tool in ffmpeg hyperfine; do
    command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$BUILD/bench/delvorin-bench-video" "$work/video.san" "${1:-120}"

ours=("$BUILD/bin/delvorin-cli" export "$work/video.san" ANIM --decoder "SMUSH Video" -o "$work/ours.avi")
peer=(ffmpeg -v error -y -i "$work/video.san" -c:v rawvideo -pix_fmt bgr24 -f avi "$work/ffmpeg.avi")
# Removing the files of the run before is not timed.
hyperfine -N --warmup 3 --runs 30 --prepare "rm -f $work/ours.avi $work/ffmpeg.avi" \
    -n delvorin-cli "$BUILD/bin/delvorin-cli export $work/video.san ANIM --decoder 'SMUSH Video' -o $work/ours.avi" \
    -n ffmpeg "${peer[*]}"

"${ours[@]}" >/dev/null
"${peer[@]}"
pictures() { ffmpeg -v error -i "$1" -f rawvideo -pix_fmt rgb24 - | md5sum | cut -d' ' -f1; }
if [ "$(pictures "$work/ours.avi")" = "$(pictures "$work/ffmpeg.avi")" ]; then
    echo "Both files hold the same pictures."
else
    echo "The files' pictures differ." >&2
    exit 1
fi
