#!/bin/bash
# Time and peak memory of qorva-cli on large and odd inputs, each against
# `gzip -6` of the same bytes in the same sitting, and each odd input against
# the 50 MB log. The two commands of a comparison run in turn (A B A B ...,
# after one warm-up run of each) and their ratio is taken pair by pair, so
# that it holds on a busy machine; the table shows medians. Prints Markdown.
#
#   bench/make_corpus.py && bench/make_big.sh   the inputs (about 1.5 GB)
#   bench/scale.sh                              uses build/bin/qorva-cli
#   QORVA_CLI=path RUNS=3 bench/scale.sh
#
# RUNS: counted pairs per comparison (default 5).
# PAIR_TIMER: another program to time a comparison with (see pairs.sh).
# TIMEOUT: seconds one comparison may take in all (default: from the input's
# size, up to an hour); meant for PAIR_TIMER.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/pairs.sh"
cli=${QORVA_CLI:-$(dirname "$here")/build/bin/qorva-cli}
corpus=$here/corpus
out=$here/out
runs=${RUNS:-5}
[ -x "$cli" ] || { echo "no qorva-cli at $cli (build first or set QORVA_CLI)" >&2; exit 1; }
[ -n "${PAIR_TIMER:-}" ] || [ -x /usr/bin/time ] \
  || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
[ -f "$corpus/one-line.txt" ] || "$here/make_big.sh"
mkdir -p "$out"
printf '[TabSheet4]\nCheckBox16=0\n' > "$out/on.ini"
printf '[TabSheet4]\nCheckBox16=0\n[GroupBox3]\nCheckBox1=0\n' > "$out/off.ini"

# qorva INI ARGS...: the conversion command, as one shell-quoted string.
qorva() {
  local ini=$1; shift
  printf '%q ' "$cli" -f -q -s "$out/$ini" -o "$out/scale.pdf" "$@"
}

# gzip_of PATH: gzip -6 of a file, or of all files of a folder in a row.
gzip_of() {
  local q
  q=$(printf '%q' "$1")
  if [ -d "$1" ]; then
    echo "sh -c 'cat $q/* | gzip -6 -c > /dev/null'"
  else
    echo "sh -c 'gzip -6 -c $q > /dev/null'"
  fi
}

# Seconds one comparison of two commands on the inputs PATH... may take,
# warm-up included: generous, since the machine may be shared.
timeout_for() {
  [ -n "${TIMEOUT:-}" ] && { echo "$TIMEOUT"; return; }
  local mb
  mb=$(du -scmL "$@" | tail -1 | cut -f1)
  awk -v mb="$mb" -v n="$runs" 'BEGIN { t = (n + 1) * (20 + mb * 0.3); print (t > 3600 ? 3600 : int(t)) }'
}

# pair A B PATH...: the five figures of one comparison of A and B on PATH...
pair() {
  local t
  t=$(timeout_for "${@:3}")
  pair_timed "$runs" "$t" "$1" "$2"
}

# row LABEL SETTINGS INPUT [QORVA-ARGS...]: qorva-cli against gzip -6 of
# INPUT; an odd input (ODD=1) also against the 50 MB log.
row() {
  local label=$1 ini=$2 input=$3; shift 3
  local a g l=""
  a=$(qorva "$ini" "$@" "$input")
  g=$(pair "$a" "$(gzip_of "$input")" "$input")
  if [ "${ODD:-0}" = 1 ]; then
    l=$(pair "$a" "$(qorva on.ini "$corpus/log.txt")" "$input" "$corpus/log.txt" | cut -d' ' -f3)
  fi
  awk -v label="$label" -v l="$l" -v f="$g" 'BEGIN {
    split(f, v, " ")
    printf "| %s | %.2f | %.2f | %.3f | %.3f | %.0f | %s |\n", label, v[1], v[2], v[3], v[4], v[5],
      (l == "" ? "" : sprintf("%.3f", l)) }'
}

echo "| input | qorva-cli wall s | gzip -6 wall s | wall qorva/gzip | cpu qorva/gzip | peak MiB | wall against log.txt 50 MB |"
echo "|---|---:|---:|---:|---:|---:|---:|"
row "log.txt 50 MB" on.ini "$corpus/log.txt"
row "log.txt 50 MB, --jobs 1" on.ini "$corpus/log.txt" -j 1
row "log210.txt 210 MB" on.ini "$corpus/log210.txt"
row "log210.txt 210 MB, no compression" off.ini "$corpus/log210.txt"
row "log1g.txt 1 GB" on.ini "$corpus/log1g.txt"
row "log1g.txt 1 GB, no compression" off.ini "$corpus/log1g.txt"
ODD=1 row "1 000 000 empty lines" on.ini "$corpus/empty-lines.txt"
ODD=1 row "one 100 MB line" on.ini "$corpus/one-line.txt"
ODD=1 row "20 000 small files" on.ini "$corpus/small20k"
rm -f "$out/scale.pdf"
