#!/bin/bash
# Time and peak memory of qorva-cli on large and odd inputs, each against
# `gzip -6` of the same bytes in the same sitting (runs alternate, medians of
# RUNS runs), so that the ratio holds on a busy machine. Prints a Markdown
# table.
#
#   bench/make_corpus.py && bench/make_big.sh   the inputs (about 1.5 GB)
#   bench/scale.sh                              uses build/bin/qorva-cli
#   QORVA_CLI=path RUNS=3 bench/scale.sh
#
# Needs /usr/bin/time (Debian package "time").
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cli=${QORVA_CLI:-$(dirname "$here")/build/bin/qorva-cli}
corpus=$here/corpus
out=$here/out
runs=${RUNS:-5}
[ -x "$cli" ] || { echo "no qorva-cli at $cli (build first or set QORVA_CLI)" >&2; exit 1; }
[ -f "$corpus/one-line.txt" ] || "$here/make_big.sh"
mkdir -p "$out"
printf '[TabSheet4]\nCheckBox16=0\n' > "$out/on.ini"
printf '[TabSheet4]\nCheckBox16=0\n[GroupBox3]\nCheckBox1=0\n' > "$out/off.ini"

# timed FILE COMMAND...: runs COMMAND, appends "seconds peak-KiB" to FILE.
timed() {
  local file=$1; shift
  /usr/bin/time -f '%e %M' -o "$out/time.txt" "$@" >/dev/null 2>"$out/err.txt" \
    || { echo "failed: $* $(head -c 200 "$out/err.txt")" >&2; exit 1; }
  tail -1 "$out/time.txt" >> "$file"
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

# row LABEL SETTINGS GZIP-INPUT QORVA-ARGS...
row() {
  local label=$1 ini=$2 gz=$3; shift 3
  : > "$out/a.txt"; : > "$out/b.txt"
  for ((i = 0; i < runs; i++)); do
    timed "$out/a.txt" "$cli" -f -q -s "$out/$ini" -o "$out/scale.pdf" "$@"
    timed "$out/b.txt" bash -c \
      'if [ -d "$1" ]; then find "$1" -type f -print0 | xargs -0 cat; else cat "$1"; fi | gzip -6 -c' _ "$gz"
  done
  local a b kb
  a=$(cut -d' ' -f1 "$out/a.txt" | median)
  b=$(cut -d' ' -f1 "$out/b.txt" | median)
  kb=$(cut -d' ' -f2 "$out/a.txt" | sort -n | tail -1)
  awk -v l="$label" -v a="$a" -v b="$b" -v kb="$kb" \
    'BEGIN{printf "| %s | %.2f | %.2f | %.2f | %.0f |\n", l, a, b, (b > 0 ? a/b : 0), kb/1024}'
}

echo "| input | qorva-cli s | gzip -6 s | ratio | peak MiB |"
echo "|---|---:|---:|---:|---:|"
row "log.txt 50 MB" on.ini "$corpus/log.txt" "$corpus/log.txt"
row "log.txt 50 MB, --jobs 1" on.ini "$corpus/log.txt" -j 1 "$corpus/log.txt"
row "log210.txt 210 MB" on.ini "$corpus/log210.txt" "$corpus/log210.txt"
row "log210.txt 210 MB, no compression" off.ini "$corpus/log210.txt" "$corpus/log210.txt"
row "log1g.txt 1 GB" on.ini "$corpus/log1g.txt" "$corpus/log1g.txt"
row "log1g.txt 1 GB, no compression" off.ini "$corpus/log1g.txt" "$corpus/log1g.txt"
row "1 000 000 empty lines" on.ini "$corpus/empty-lines.txt" "$corpus/empty-lines.txt"
row "one 100 MB line" on.ini "$corpus/one-line.txt" "$corpus/one-line.txt"
row "20 000 small files" on.ini "$corpus/small20k" "$corpus/small20k"
rm -f "$out/scale.pdf"
