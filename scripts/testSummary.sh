#!/usr/bin/env bash
# Sums up the results GoogleTest wrote under BUILD/test-results/: how many
# tests of each program ran, failed and were skipped. Fails when any failed.
set -euo pipefail
results="$1/test-results"
[ -d "$results" ] || { echo "no test results in $results"; exit 1; }
echo "== Test programs (every test once, under the sanitizers)"
awk '
    FNR == 1 { program = FILENAME; sub(/.*\//, "", program); sub(/-[0-9]+\.xml$/, "", program) }
    /<testsuites / {
        match($0, / tests="[0-9]+"/); tests[program] += substr($0, RSTART + 8, RLENGTH - 9)
        match($0, / failures="[0-9]+"/); failed[program] += substr($0, RSTART + 11, RLENGTH - 12)
    }
    /<testcase / && /result="skipped"/ { skipped[program]++ }
    END {
        for (p in tests) {
            printf "%-28s %5d tests %4d failed %4d skipped\n", p, tests[p], failed[p], skipped[p] | "sort"
            all += tests[p]; bad += failed[p]; skip += skipped[p]
        }
        close("sort")
        printf "%-28s %5d tests %4d failed %4d skipped\n", "all", all, bad, skip
        exit bad > 0
    }' "$results"/*.xml
