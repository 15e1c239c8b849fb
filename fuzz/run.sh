#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (outside the CMake build) and runs
# each for a bounded time. Not part of CI.
#
#   fuzz/run.sh [SECONDS_PER_TARGET [TARGET...]]   (default 60 s, all targets)
#   targets: qda_archive expand_blocks wav_loader pack_roundtrip
#
# Needs: apt-get install clang libclang-rt-14-dev
# Work files, corpora and any crash inputs go to build-fuzz/ in the checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
work=${FUZZ_WORK:-build-fuzz}
mkdir -p "$work"
CXX=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -Isrc)
sources=(src/companion/qda_archive.cpp src/companion/qda_packing.cpp src/companion/wav_loader.cpp)
targets=(qda_archive expand_blocks wav_loader pack_roundtrip)
if [ $# -gt 1 ]; then targets=("${@:2}"); fi
declare -A seeds=([qda_archive]=archive [expand_blocks]=expand [wav_loader]=wav [pack_roundtrip]=roundtrip)
# Packing is quadratic-ish per block; shorter inputs give the fuzzer more runs.
declare -A maxlen=([qda_archive]=65536 [expand_blocks]=65536 [wav_loader]=65536 [pack_roundtrip]=8192)

echo "building with $($CXX --version | head -1)"
$CXX "${flags[@]}" -fsanitize=address,undefined fuzz/make_seeds.cpp "${sources[@]}" -o "$work/make_seeds"
"$work/make_seeds" "$work/seeds"
for t in "${targets[@]}"; do
  $CXX "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "fuzz/${t}_fuzz.cpp" "${sources[@]}" -o "$work/${t}_fuzz"
done

status=0
for t in "${targets[@]}"; do
  corpus="$work/corpus/$t"
  mkdir -p "$corpus" "$work/crashes/$t"
  log="$work/$t.log"
  echo "== $t: ${seconds} s"
  if ! "$work/${t}_fuzz" "$corpus" "$work/seeds/${seeds[$t]}" -max_total_time="$seconds" \
      -max_len="${maxlen[$t]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/crashes/$t/" >"$log" 2>&1; then
    status=1
    echo "   FOUND A FAULT, see $log and $work/crashes/$t/"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ *DONE' "$log" | sed 's/^/   /' || true
  echo "   corpus: $(ls "$corpus" | wc -l) inputs; crashes: $(ls "$work/crashes/$t" | wc -l)"
done
exit $status
