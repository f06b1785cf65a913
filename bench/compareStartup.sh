#!/usr/bin/env bash
# The start-up of every delvorin-cli command that writes no AVI and lists no
# codecs, each timed side by side with a plain C++ program that prints one
# line (bench_plain_program), on the small files of ../shared/data; prints
# each command's median and its ratio to the plain program's. Needs a
# Release build with the benchmarks (the run command makes one), the shared
# data and the Debian package hyperfine.
#   bench/compareStartup.sh [RUNS]      (100 by default)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DELVORIN_BUILD_DIR:-$ROOT/build}"
DATA="$ROOT/../shared/data"
RUNS="${1:-100}"
command -v hyperfine >/dev/null || { echo "needs hyperfine: apt-get install hyperfine" >&2; exit 1; }
[ -d "$DATA" ] || { echo "needs the shared game files in $DATA" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cli="$BUILD/bin/delvorin-cli"
plain="$BUILD/bench/bench_plain_program"
game="$DATA/scumm6-road/tentacle.001"
bundle="$DATA/grim/mouse.lab"
# 13176 is the bundle's first TGA picture, 43 the room header.
commands=(
    "$cli --help"
    "$cli tree $game"
    "$cli find $game RMIM"
    "$cli info $game 43"
    "$cli inspect $game LECF/LFLF/ROOM"
    "$cli note $game 43 --notes $work/notes"
    "$cli dump $game 43 -o $work/dump.dvb"
    "$cli export $game script:1 -o $work/script.txt"
    "$cli export $game LECF/LFLF/ROOM/RMIM -o $work/room.png"
    "$cli strings $game"
    "$cli export-all $DATA/grim/scripts.lab -o $work/all --force"
    "$cli tree $bundle"
    "$cli info $bundle 13176"
    "$cli export $bundle 13176 --decoder 'TGA File' -o $work/picture.tga"
    "$cli export $bundle 13176 --decoder 'TGA Image' -o $work/picture.png"
)

printf '%-62s %9s %9s %6s\n' command "ms" "plain ms" ratio
for command in "${commands[@]}"; do
    hyperfine -N --style none --warmup 5 --runs "$RUNS" --export-csv "$work/times.csv" \
        "$command" "$plain" >/dev/null 2>&1
    shown="${command//"$BUILD/bin/"/}"
    shown="${shown//"$DATA/"/}"
    shown="${shown//"$work/"/}"
    # The median is the fourth column, in seconds; the command's row first.
    awk -F, -v shown="$shown" 'NR > 1 { median[NR - 1] = $(NF - 4) * 1000 }
        END { printf "%-62s %9.2f %9.2f %6.2f\n", shown, median[1], median[2], median[1] / median[2] }' "$work/times.csv"
done
