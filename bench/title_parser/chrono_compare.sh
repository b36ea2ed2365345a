#!/bin/sh
# Times the title corpus through our parser and through chrono-node (a general English date library) in
# the same run, prints the ratio, and lists the titles whose date the two read differently.
# Usage: chrono_compare.sh [RELEASE_BUILD_DIR]   (default build/titlec-release; build it first)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/titlec-release}" && pwd)
scratch="$build/chrono-scratch"
corpus="$root/tests/data/title_corpus"
now=2026-03-16T10:00:00

mkdir -p "$scratch"
if [ ! -d "$scratch/node_modules/chrono-node" ]; then
    (cd "$scratch" && npm init -y >/dev/null && npm install --no-audit --no-fund --silent chrono-node >/dev/null)
fi

# The same titles, in the same order, for both sides.
cat "$corpus/phrases.tsv" "$corpus/bounds.tsv" "$corpus/must_not_match.txt" |
    grep -v '^#' | grep -v '^$' | cut -f1 > "$scratch/titles.txt"

# The figures as JSON go to a file of their own: the console keeps the table and the goal line.
"$build/bench/bench_title_parser" --benchmark_filter=BM_CorpusTitles --benchmark_min_time=1 \
    --benchmark_out="$scratch/ours_bench.json" --benchmark_out_format=json > /dev/null
"$build/tools/quellory-tool/quellory-tool" parse-title --now "$now" < "$scratch/titles.txt" > "$scratch/ours.jsonl"

node "$root/bench/title_parser/chrono_compare.mjs" "$scratch" "$now"
