#!/bin/bash
# Kills qorva-cli with SIGKILL at random moments while it replaces an
# existing output, and counts what is left: temporary files of the program
# right after a kill (a kill between naming the finished file and renaming
# it leaves one), and after the next run in that folder (which removes what
# killed runs left, so there must be none). The output must always be a
# whole PDF, old or new. Run by hand; not a timed test.
#
#   bench/kill_loop.sh [KILLS]             default 2000, uses build/bin/qorva-cli
#   QORVA_CLI=path bench/kill_loop.sh 500  another build
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cli=${QORVA_CLI:-$root/build/bin/qorva-cli}
kills=${1:-2000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf '[GroupBox3]\nCheckBox1=0\n' > "$dir/s.ini"
seq 1 3000 > "$dir/a.txt"
run() { "$cli" -f -q -s "$dir/s.ini" -o "$dir/out.pdf" "$dir/a.txt" > /dev/null 2>&1; }
whole() { [[ $(head -c 9 "$dir/out.pdf") == "%PDF-1.3" ]] && [[ $(tail -c 6 "$dir/out.pdf") == "%%EOF" ]]; }
leftovers() { find "$dir" -maxdepth 1 -name '.qorva-*' | wc -l; }

run || { echo "qorva-cli does not run: $cli" >&2; exit 1; }
# One run's time in microseconds: the kills are spread over it and a little
# beyond, so that the end of the run (naming, renaming) is hit often.
start=$(date +%s%N)
run
span=$((($(date +%s%N) - start) / 1000 * 11 / 10))

after_kill=0 after_next=0 broken=0
for ((i = 1; i <= kills; i++)); do
    run &
    pid=$!
    r=$(((RANDOM * 32768 + RANDOM) % span))
    sleep "$(printf '%d.%06d' $((r / 1000000)) $((r % 1000000)))"
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    left=$(leftovers)
    ((left > 0)) && after_kill=$((after_kill + 1))
    whole || broken=$((broken + 1))
    if ((left > 0)); then
        run
        (($(leftovers) > 0)) && after_next=$((after_next + 1))
    fi
done
echo "kills: $kills (spread over ${span} us)"
echo "kills that left a temporary file: $after_kill"
echo "... still there after the next run: $after_next"
echo "outputs that were not a whole PDF: $broken"
((after_next == 0 && broken == 0))
