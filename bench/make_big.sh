#!/bin/bash
# Writes the large and odd inputs of bench/scale.sh into bench/corpus/ (not
# kept in git; about 1.4 GB): a 210 MB and a 1 GB log made of copies of
# log.txt, a million empty lines, one 100 MB line without a line end, and
# 20 000 small files. Needs bench/make_corpus.py run first (log.txt).
set -euo pipefail
corpus=$(cd "$(dirname "$0")" && pwd)/corpus
cd "$corpus"
[ -f log.txt ] || { echo "run bench/make_corpus.py first" >&2; exit 1; }
[ -f log210.txt ] || { for i in 1 2 3 4; do cat log.txt; done; head -c 10000000 log.txt; } > log210.txt
[ -f log1g.txt ] || for i in $(seq 1 21); do cat log.txt; done > log1g.txt
[ -f empty-lines.txt ] || head -c 1000000 /dev/zero | tr '\0' '\n' > empty-lines.txt
[ -f one-line.txt ] || head -c 100000000 log1g.txt | tr -d '\r\n' > one-line.txt
[ -d small20k ] || python3 - <<'PY'
import pathlib, random
d = pathlib.Path('small20k')
d.mkdir()
rng = random.Random(7)
for i in range(20000):
    lines = (f'{rng.randint(0, 99999)} small file line {j}\n' for j in range(rng.randint(1, 12)))
    (d / f'f{i:05d}.txt').write_text(''.join(lines))
PY
