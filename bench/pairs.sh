# Timing two commands in turn (A B A B ..., after one warm-up run of each)
# and taking their ratio pair by pair, so that it holds on a busy machine.
# Sourced by the benchmark scripts, which set:
#   out   a folder for the timing files
# and may set PAIR_TIMER: another program to time a comparison with; it is
# called as
#   PAIR_TIMER RUNS TIMEOUT-SECONDS 'COMMAND A' 'COMMAND B'
# (each command one string, split as a shell splits words) and prints
#   A-wall-s B-wall-s A/B-wall A/B-cpu A-peak-MiB
# (medians of the pairs; the peak is the largest run's). Without it the pairs
# are timed here with /usr/bin/time (Debian package "time").

# timed_once FILE COMMAND: runs COMMAND, appends "wall cpu peak-KiB" to FILE.
timed_once() {
  local file=$1
  eval "set -- $2"
  /usr/bin/time -f '%e %U %S %M' -o "$out/time.txt" "$@" >/dev/null 2>"$out/err.txt" \
    || { echo "failed: $* $(head -c 200 "$out/err.txt")" >&2; exit 1; }
  tail -1 "$out/time.txt" | awk '{ print $1, $2 + $3, $4 }' >> "$file"
}

# pair_here RUNS TIMEOUT A B: the PAIR_TIMER contract, with /usr/bin/time.
pair_here() {
  local n=$1 a=$3 b=$4
  : > "$out/a.txt"; : > "$out/b.txt"
  timed_once /dev/null "$a"
  timed_once /dev/null "$b"
  for ((i = 0; i < n; i++)); do
    timed_once "$out/a.txt" "$a"
    timed_once "$out/b.txt" "$b"
  done
  paste -d' ' "$out/a.txt" "$out/b.txt" | awk '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j-1] > v[j]; j--) { t = v[j]; v[j] = v[j-1]; v[j-1] = t }
      return n % 2 ? v[(n+1)/2] : (v[n/2] + v[n/2+1]) / 2
    }
    { aw[NR] = $1; bw[NR] = $4; rw[NR] = ($4 > 0 ? $1 / $4 : 0); rc[NR] = ($5 > 0 ? $2 / $5 : 0)
      if ($3 > peak) peak = $3 }
    END { printf "%s %s %s %s %s\n", median(aw, NR), median(bw, NR), median(rw, NR), median(rc, NR), peak / 1024 }'
}

# pair_timed RUNS TIMEOUT A B: the five figures of one comparison.
pair_timed() {
  if [ -n "${PAIR_TIMER:-}" ]; then
    "$PAIR_TIMER" "$@"
  else
    pair_here "$@"
  fi
}
