#!/usr/bin/env bash
# Builds the release program of an earlier commit, for make bench to start beside the current one,
# in a folder of its own (build/baseline/COMMIT), and prints a short name for the commit and the
# program's path. A program built before is used again.
#
#     bench-baseline.sh [COMMIT]
#
# Without a commit: the standing baseline, the commit that bench/baseline names (its first word;
# the rest of the line says why that one). It stands still, so a slowdown that creeps in over many
# commits is still compared with the level before it; it moves only by a commit that changes the
# file and gives the figures that made it move.
set -euo pipefail
commit=${1:-}
if [ -z "$commit" ]; then
    standing=$(dirname "$0")/../bench/baseline
    read -r commit why <"$standing" || true
    if [ -z "$commit" ]; then
        echo "bench-baseline: $standing names no commit" >&2
        exit 1
    fi
    echo "bench-baseline: the standing baseline $commit, $why" >&2
fi
if ! sha=$(git rev-parse --verify --quiet "$commit^{commit}"); then
    echo "bench-baseline: $commit is no commit of this repository" >&2
    exit 1
fi
name=$(git rev-parse --short "$sha")
folder=build/baseline/$sha
program=$folder/Selvane
if [ ! -x "$program" ]; then
    echo "bench-baseline: building the release program of $name in $folder" >&2
    rm -rf "$folder"
    mkdir -p "$folder/source"
    git archive "$sha" | tar -x -C "$folder/source"
    cmake -S "$folder/source" -B "$folder/build" -DCMAKE_BUILD_TYPE=Release -DSELVANE_TESTS=OFF >&2
    cmake --build "$folder/build" -j "${JOBS:-4}" --target selvane-app >&2
    # Put in place whole, so that a build cut short is never taken for a finished one.
    cp "$folder/build/Selvane" "$program.partial"
    mv "$program.partial" "$program"
fi
echo "$name $program"
