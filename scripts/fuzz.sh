#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (at most FUZZ_JOBS at once), then measures the lines of
# each reader's files that the inputs reach (FUZZ_SECONDS=0 measures the corpus already grown). An input that finds a fault is copied into
# tests/data/fuzz/<target>/, where make test replays it; make fuzz then fails.
#
#   scripts/fuzz.sh <fuzz build> <coverage build>
set -uo pipefail

fuzz_build=$1
coverage_build=$2
seconds=${FUZZ_SECONDS:-300}
jobs=${FUZZ_JOBS:-3}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$fuzz_build/runs
mkdir -p "$work"

targets=$(grep -v '^#' "$source_dir/fuzz/readers.txt" | cut -d' ' -f1)

# The seeds (fuzz/seeds.txt) and every input kept, added to the corpus the earlier runs grew.
corpus() {
    local target=$1 dir=$work/$1/corpus
    mkdir -p "$dir"
    grep "^$target " "$source_dir/fuzz/seeds.txt" | cut -d' ' -f2- | while IFS= read -r seed; do
        cp "$source_dir/tests/data/$seed" "$dir/seed-$(echo "$seed" | tr '/ ' '--')"
    done
    if [ -d "$source_dir/tests/data/fuzz/$target" ]; then
        cp "$source_dir/tests/data/fuzz/$target"/* "$dir/" 2>/dev/null
    fi
    echo "$dir"
}

export LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp:print_suppressions=0"
# The targets choose their platform themselves: none named by the desktop session.
unset QT_QPA_PLATFORM

run_one() {
    local target=$1 dir
    dir=$(corpus "$target")
    rm -rf "$work/$target/faults"
    mkdir -p "$work/$target/faults"
    "$fuzz_build/fuzz-$target" "$dir" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 \
        -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$work/$target/faults/" \
        >"$work/$target/log" 2>&1
    echo $? >"$work/$target/status"
}

status=0
if [ "$seconds" -gt 0 ]; then
    echo "Fuzzing each of $(echo "$targets" | wc -w) readers for $seconds s, $jobs at once; logs in $work/<reader>/log"
    running=0
    for target in $targets; do
        run_one "$target" &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n
            running=$((running - 1))
        fi
    done
    wait

    # Executions, their rate and libFuzzer's own coverage counter, reader by reader.
    printf '\n%-16s %12s %10s %8s  %s\n' reader executions "exec/s" "cov" result
    for target in $targets; do
        log=$work/$target/log
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
        cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
        result=ok
        if [ "$(cat "$work/$target/status")" != 0 ]; then
            result="FAULT (see $log)"
            status=1
            mkdir -p "$source_dir/tests/data/fuzz/$target"
            for fault in "$work/$target/faults"/*; do
                [ -f "$fault" ] && cp "$fault" "$source_dir/tests/data/fuzz/$target/" &&
                    result="$result, kept $(basename "$fault")"
            done
        fi
        printf '%-16s %12s %10s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$result"
    done
fi

# Lines of each reader's files that the corpus reaches, run once through the coverage build.
if [ -d "$coverage_build" ]; then
    echo
    echo "Coverage of each reader's files by its corpus (lines, then branches, reached):"
    profiles=$coverage_build/profiles
    rm -rf "$profiles"
    mkdir -p "$profiles"
    grep -v '^#' "$source_dir/fuzz/readers.txt" | while read -r target files; do
        program=$coverage_build/fuzz-$target
        LLVM_PROFILE_FILE="$profiles/$target.profraw" "$program" -runs=0 "$work/$target/corpus" \
            >"$profiles/$target.log" 2>&1
        llvm-profdata-19 merge -sparse "$profiles/$target.profraw" -o "$profiles/$target.profdata"
        printf '%-16s' "$target"
        for file in $files; do
            llvm-cov-19 report "$program" -instr-profile="$profiles/$target.profdata" "$source_dir/$file" |
                awk -v f="$(basename "$file")" \
                    '$1 == "TOTAL" { printf "  %s %s of %d lines, %s of branches", f, $10, $8, $13 }'
        done
        echo
    done
fi
exit $status
