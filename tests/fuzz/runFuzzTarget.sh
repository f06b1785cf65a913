#!/usr/bin/env bash
# Runs one fuzz target the way the tests and scripts/fuzz do. Everything goes
# under $DELVORIN_FUZZ_WORK: seeds/, seeds-of/NAME/, corpus/NAME/ (kept from
# run to run), crashes/ (inputs of findings), logs/.
#
#   runFuzzTarget.sh --seeds SEED-PROGRAM [SHARED-DATA]   remakes seeds/
#   runFuzzTarget.sh --run TARGET SECONDS PATTERN...      fuzzes TARGET, seeded with
#                                                         the seeds matching a pattern
#   runFuzzTarget.sh --replay TARGET FOLDER               runs TARGET on every kept input
#
# Exits non-zero when the target finds anything or a kept input fails again.
set -euo pipefail
work="${DELVORIN_FUZZ_WORK:?DELVORIN_FUZZ_WORK is not set}"
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
mkdir -p "$work/logs" "$work/crashes" "$work/corpus"

case "${1:-}" in
--seeds)
    rm -rf "$work/seeds"
    exec "$2" "$work/seeds" "${3:-}"
    ;;
--run)
    target="$2" seconds="$3"
    shift 3
    name="$(basename "$target")"
    corpus="$work/corpus/$name" seeds="$work/seeds-of/$name" log="$work/logs/$name.log"
    mkdir -p "$corpus"
    rm -rf "$seeds" && mkdir -p "$seeds"
    for pattern in "$@"; do
        find "$work/seeds" -type f -name "$pattern" -exec cp -t "$seeds" {} +
    done
    status=0
    "$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
        -artifact_prefix="$work/crashes/$name-" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || echo "?")
    speed=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || echo "?")
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
    printf '%s: %s s, %s seeds, %s runs, %s exec/s, cov %s\n' "$name" "$seconds" \
        "$(ls "$seeds" | wc -l)" "$runs" "$speed" "$cov"
    if [ $status -ne 0 ]; then
        echo "$name found something (exit $status): see $log and $work/crashes/"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -5 || true
        exit 1
    fi
    ;;
--replay)
    target="$2" folder="$3"
    name="$(basename "$target")"
    inputs=("$folder"/*)
    log="$work/logs/$name.kept.log"
    if ! "$target" "${limits[@]}" "${inputs[@]}" >"$log" 2>&1; then
        echo "a kept input of $name fails again: see $log"
        grep -E 'ERROR|SUMMARY|runtime error|Running:' "$log" | tail -5 || true
        exit 1
    fi
    echo "$name: ${#inputs[@]} kept inputs replay clean"
    ;;
*)
    echo "usage: $0 --seeds PROGRAM [SHARED] | --run TARGET SECONDS PATTERN... | --replay TARGET FOLDER" >&2
    exit 2
    ;;
esac
