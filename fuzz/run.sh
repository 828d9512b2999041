#!/usr/bin/env bash
# Runs every fuzz program of build/fuzz for FUZZ_SECONDS each, FUZZ_JOBS at a time (default
# 4, so a shared machine keeps cores for others), and prints one table. FUZZ_TARGETS limits
# the run to some programs ("scene_loader input_script"). Inputs go up to FUZZ_MAX_LEN bytes
# (default 200000): deep nesting needs room, 50,000 levels take 100,000 bytes. New inputs go to build/fuzz/corpus/<name> (the committed corpus is only read);
# crashers go to build/fuzz/crashes/ and fail the run: copy each one into
# fuzz/corpus/<name>/ once the bug is fixed, so `make test` keeps replaying it.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-4}
max_len=${FUZZ_MAX_LEN:-200000}
build=build/fuzz
mkdir -p "$build/corpus" "$build/crashes" "$build/logs"

pids=()
names=()
for bin in "$build"/fuzz/fuzz_*; do
    [ -x "$bin" ] || continue
    name=${bin##*/fuzz_}
    if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    names+=("$name")
    mkdir -p "$build/corpus/$name"
    seeds=fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=""
    # fuzz/<name>.flags: libFuzzer flags of one program (why, in its first line).
    flags=$(sed -n 's/^-/-/p' "fuzz/$name.flags" 2>/dev/null)
    "$bin" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 -timeout=10 \
        -max_len="$max_len" $flags \
        -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" $seeds \
        >"$build/logs/$name.log" 2>&1 &
    pids+=($!)
done
if [ ${#names[@]} -eq 0 ]; then
    echo "fuzz: no programs in $build/fuzz (cmake --preset fuzz && cmake --build --preset fuzz)"
    exit 1
fi

failed=0
for i in "${!pids[@]}"; do
    # Some were already reaped while waiting for a free slot: the logs tell how each ended.
    wait "${pids[$i]}" 2>/dev/null
done

printf '\n%-18s %8s %12s %9s %7s %7s %8s  %s\n' target seconds executions exec/s cov corpus crashes result
for name in "${names[@]}"; do
    log=$build/logs/$name.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    corp=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    crashes=$(ls "$build/crashes/$name-"* 2>/dev/null | wc -l)
    result=ok
    if [ -z "$execs" ] || [ "$crashes" -gt 0 ] || grep -q 'ERROR: \(libFuzzer\|AddressSanitizer\|UndefinedBehavior\)\|runtime error' "$log"; then
        result="FAILED (see $log)"
        failed=1
    fi
    printf '%-18s %8s %12s %9s %7s %7s %8s  %s\n' "$name" "$seconds" "${execs:-?}" "${rate:-?}" \
        "${cov:-?}" "${corp:-?}" "$crashes" "$result"
done
exit $failed
