#!/usr/bin/env bash
# Runs every libFuzzer harness of the sanitizer build for SECONDS seconds each (default 60), at most
# FUZZ_JOBS (default 4) side by side, and prints per harness the inputs it ran and what it found. Each
# harness starts from its seed corpus and saved regression inputs; what it learns goes to a scratch corpus
# under build/sanitize, and each finding (crash, leak, time-out) to build/sanitize/findings/<name>/.
# Exits 1 when anything was found.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-4}"
build=build/sanitize
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"

# Fuzzes one harness and writes its summary line to findings/<name>.summary.
fuzz_one() {
    local harness="$1" name work findings log runs count
    name="$(basename "$harness")"
    name="${name#fuzz_}"
    work="$build/fuzz-corpus/$name"
    findings="$build/findings/$name"
    log="$build/findings/$name.log"
    rm -rf "$findings"
    mkdir -p "$work" "$findings"
    "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" "fuzz/regressions/$name" >"$log" 2>&1
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    count="$(find "$findings" -type f | wc -l)"
    if [ "$count" -gt 0 ]; then
        echo "$name: ${runs:-?} inputs, $count finding(s) in $findings (log $log)"
    else
        echo "$name: ${runs:-?} inputs, nothing found"
    fi >"$build/findings/$name.summary"
}

harnesses=()
for harness in "$build"/fuzz/fuzz_*; do
    [ -x "$harness" ] && harnesses+=("$harness")
done
if [ "${#harnesses[@]}" -eq 0 ]; then
    echo "no harnesses in $build/fuzz: run make fuzz first" >&2
    exit 2
fi
mkdir -p "$build/findings"
running=0
for harness in "${harnesses[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    fuzz_one "$harness" &
    running=$((running + 1))
done
wait

found_any=0
for harness in "${harnesses[@]}"; do
    name="$(basename "$harness")"
    summary="$build/findings/${name#fuzz_}.summary"
    cat "$summary"
    grep -q "nothing found" "$summary" || found_any=1
done
exit "$found_any"
