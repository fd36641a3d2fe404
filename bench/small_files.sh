#!/bin/bash
# The 500 small files of bench/corpus/many/ against CUPS' texttopdf
# (cups-filters), in the same sitting, each pair in turn after a warm-up
# (see pairs.sh). Two ways:
#   - one run of qorva-cli over the folder (one PDF) against one texttopdf
#     run over the files joined (texttopdf takes one file a run);
#   - a run per file, both tools, so that each pays its start-up 500 times.
# Prints Markdown.
#
#   bench/small_files.sh                 uses build/bin/qorva-cli
#   QORVA_CLI=path RUNS=7 bench/small_files.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/pairs.sh"
cli=${QORVA_CLI:-$(dirname "$here")/build/bin/qorva-cli}
texttopdf=${TEXTTOPDF:-/usr/lib/cups/filter/texttopdf}
corpus=$here/corpus
out=$here/out
runs=${RUNS:-5}
[ -x "$cli" ] || { echo "no qorva-cli at $cli (build first or set QORVA_CLI)" >&2; exit 1; }
[ -x "$texttopdf" ] || { echo "no texttopdf at $texttopdf (apt-get install cups-filters)" >&2; exit 1; }
[ -d "$corpus/many" ] || python3 "$here/make_corpus.py"
mkdir -p "$out"
printf '[TabSheet4]\nCheckBox16=0\n' > "$out/bench.ini"
many=$(printf '%q' "$corpus/many")
q() { printf '%q ' "$@"; }

echo "| run | qorva-cli wall s | texttopdf wall s | wall qorva/texttopdf | cpu qorva/texttopdf | qorva peak MiB |"
echo "|---|---:|---:|---:|---:|---:|"
row() {
  awk -v label="$1" -v f="$2" 'BEGIN { split(f, v, " ")
    printf "| %s | %.3f | %.3f | %.3f | %.3f | %.1f |\n", label, v[1], v[2], v[3], v[4], v[5] }'
}
row "500 files, one run" "$(pair_timed "$runs" 600 \
  "$(q "$cli" -q -f -s "$out/bench.ini" -o "$out/small.pdf" "$corpus/many")" \
  "sh -c 'cat $many/* | $(q "$texttopdf") 1 user title 1 \"\" > $(q "$out/small-tt.pdf")'")"
row "500 files, a run each" "$(pair_timed "$runs" 1800 \
  "sh -c 'for f in $many/*; do $(q "$cli") -q -f -s $(q "$out/bench.ini") -o $(q "$out/small.pdf") \"\$f\" >/dev/null; done'" \
  "sh -c 'for f in $many/*; do $(q "$texttopdf") 1 user title 1 \"\" \"\$f\" > $(q "$out/small-tt.pdf"); done'")"
rm -f "$out/small.pdf" "$out/small-tt.pdf"
