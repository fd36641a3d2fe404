#!/bin/bash
# Converts the benchmark corpus with qorva-cli and, when they are installed,
# with enscript + ps2pdf and paps + ps2pdf; prints a Markdown table of input
# MB/s, pages and peak memory.
#
#   bench/run.sh                 uses build/bin/qorva-cli
#   QORVA_CLI=path bench/run.sh  uses another build
#   SLICE_MB=2 bench/run.sh      size of the slice the other tools get
#
# enscript + ps2pdf and paps + ps2pdf are far slower (paps turns every glyph
# into outlines: its PDF of the whole 50 MB log passes 2.8 GB), so they get
# the first SLICE_MB megabytes of each large input (cut at a line end), and
# qorva-cli runs on the same slice as well as on the whole input.
#
# Needs /usr/bin/time (Debian package "time") and pdfinfo (poppler-utils).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cli=${QORVA_CLI:-$root/build/bin/qorva-cli}
corpus=$here/corpus
out=$here/out

[ -x "$cli" ] || { echo "no qorva-cli at $cli (build first or set QORVA_CLI)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
[ -f "$corpus/utf8.txt" ] || python3 "$here/make_corpus.py"
mkdir -p "$out"
# The default settings, and no question about replacing an earlier output.
printf '[TabSheet4]\nCheckBox16=0\n' > "$out/bench.ini"

# input name -> the path(s) to convert
declare -A input=(
  [log.txt]="$corpus/log.txt"
  [sjis.txt]="$corpus/sjis.txt"
  [utf8.txt]="$corpus/utf8.txt"
  [utf8_as_sjis.txt]="$corpus/utf8_as_sjis.txt"
  [many/]="$corpus/many"
)
order=(log.txt sjis.txt utf8.txt utf8_as_sjis.txt many/)

bytes_of() { du -sb --apparent-size "$1" | cut -f1; }

# measure LABEL PDF COMMAND...: runs COMMAND in $out, prints one table row.
measure() {
  local label=$1 name=$2 pdf=$3; shift 3
  rm -f "$pdf"
  if ! (cd "$out" && /usr/bin/time -f '%e %M' -o "$out/time.txt" "$@" >/dev/null 2>"$out/err.txt"); then
    echo "| $label | $name | failed: $(head -c 200 "$out/err.txt" | tr '\n' ' ') | | | |"
    return
  fi
  local seconds kb mb pages
  read -r seconds kb < <(tail -1 "$out/time.txt")
  mb=$(awk -v b="$(bytes_of "${input[$name]}")" 'BEGIN{printf "%.1f", b/1e6}')
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/{print $2}')
  awk -v l="$label" -v n="$name" -v mb="$mb" -v s="$seconds" -v kb="$kb" -v p="$pages" \
    'BEGIN{printf "| %s | %s | %s | %.2f | %.2f | %s | %.0f |\n", l, n, mb, s, (s > 0 ? mb/s : 0), p, kb/1024}'
}

slice_mb=${SLICE_MB:-2}
# slice NAME: the first $slice_mb MB of a file input, cut at a line end.
make_slice() {
  local name=$1 src=${input[$1]} dst="$out/slice-${1%/}"
  if [ -d "$src" ] || [ "$(bytes_of "$src")" -le $((slice_mb * 1000000)) ]; then
    return 1
  fi
  head -c $((slice_mb * 1000000)) "$src" | sed '$d' > "$dst"
  input["$name (${slice_mb} MB)"]=$dst
}

echo "| tool | input | MB | seconds | MB/s | pages | peak MiB |"
echo "|---|---|---:|---:|---:|---:|---:|"
for name in "${order[@]}"; do
  measure qorva-cli "$name" "$out/qorva.pdf" "$cli" -f -q -s "$out/bench.ini" -o "$out/qorva.pdf" "${input[$name]}"
  compared=$name
  if make_slice "$name"; then
    compared="$name (${slice_mb} MB)"
    measure qorva-cli "$compared" "$out/qorva.pdf" "$cli" -f -q -s "$out/bench.ini" -o "$out/qorva.pdf" "${input[$compared]}"
  fi
  path=${input[$compared]}
  if [ -d "$path" ]; then files=("$path"/*); else files=("$path"); fi
  if command -v enscript >/dev/null && command -v ps2pdf >/dev/null; then
    measure "enscript + ps2pdf" "$compared" "$out/enscript.pdf" \
      bash -c 'enscript -q -o - "$@" | ps2pdf - enscript.pdf' _ "${files[@]}"
  fi
  if command -v paps >/dev/null && command -v ps2pdf >/dev/null; then
    encoding=UTF-8; case $name in *sjis.txt) encoding=CP932;; esac
    measure "paps + ps2pdf" "$compared" "$out/paps.pdf" \
      bash -c 'enc=$1; shift; cat "$@" | paps --encoding="$enc" | ps2pdf - paps.pdf' _ "$encoding" "${files[@]}"
    rm -f "$out/paps.pdf"
  fi
done
