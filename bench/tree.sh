#!/bin/bash
# Time and peak memory of qorva-cli on a large real source tree taken whole
# with -r (bookmarks following the folders). The first run of the table, the
# plain conversion, is set against `gzip -6` of the tree's bytes (as a tar
# stream); every further run against the plain one, in the same sitting
# (A B A B ... after one warm-up of each, medians of the pair ratios; see
# pairs.sh). Prints Markdown.
#
#   mkdir -p /tmp/src && (cd /tmp/src && apt-get source curl)   (needs deb-src)
#   TREE=/tmp/src/curl-7.88.1 bench/tree.sh          uses build/bin/qorva-cli
#   TREE=... QORVA_CLI=path RUNS=3 bench/tree.sh
#
# Keep the tree outside the repository. RUNS: counted pairs per comparison
# (default 5). PAIR_TIMER: see pairs.sh.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/pairs.sh"
cli=${QORVA_CLI:-$(dirname "$here")/build/bin/qorva-cli}
tree=${TREE:?set TREE to the folder of a source tree}
out=$here/out
runs=${RUNS:-5}
[ -x "$cli" ] || { echo "no qorva-cli at $cli (build first or set QORVA_CLI)" >&2; exit 1; }
[ -d "$tree" ] || { echo "no folder at $tree" >&2; exit 1; }
[ -n "${PAIR_TIMER:-}" ] || [ -x /usr/bin/time ] \
  || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
mkdir -p "$out"
printf '[TabSheet4]\nCheckBox16=0\n' > "$out/tree.ini"

# The runs of the table: a label and the options added to "-r"; the first is
# the plain conversion the others are set against. Another way of converting
# the same tree (highlighting, terminal colours) is one more line here.
tree_runs=(
  "plain|"
  "plain, contents page|--contents"
  "highlighted, black and white|--highlight"
)

# qorva N OPTIONS: the conversion command of run N, as one shell-quoted
# string (OPTIONS split as a shell splits words).
qorva() {
  local -a options
  read -r -a options <<< "$2"
  printf '%q ' "$cli" -f -q -s "$out/tree.ini" -r "${options[@]}" -o "$out/tree-$1.pdf" "$tree"
}

timeout=${TIMEOUT:-600}
mb=$(du -sb --apparent-size "$tree" | awk '{ printf "%.1f", $1 / 1e6 }')
files=$(find "$tree" -type f | wc -l)
echo "Tree: $(basename "$tree"), $mb MB in $files files (hidden ones included)."
echo
echo "| run | qorva-cli wall s | peak MiB | pages | against | wall ratio | cpu ratio |"
echo "|---|---:|---:|---:|---|---:|---:|"
plain=""
for ((n = 0; n < ${#tree_runs[@]}; n++)); do
  label=${tree_runs[n]%%|*}
  a=$(qorva "$n" "${tree_runs[n]#*|}")
  if [ -z "$plain" ]; then
    plain=$a
    against="gzip -6 of the tree"
    f=$(pair_timed "$runs" "$timeout" "$a" "sh -c 'tar -cf - -C $(printf '%q' "$tree") . | gzip -6 -c > /dev/null'")
  else
    against="plain"
    f=$(pair_timed "$runs" "$timeout" "$a" "$plain")
  fi
  pages=$(pdfinfo "$out/tree-$n.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  awk -v label="$label" -v against="$against" -v pages="$pages" -v f="$f" 'BEGIN {
    split(f, v, " ")
    printf "| %s | %.2f | %.0f | %s | %s | %.3f | %.3f |\n", label, v[1], v[5], pages, against, v[3], v[4] }'
done
rm -f "$out"/tree-*.pdf
