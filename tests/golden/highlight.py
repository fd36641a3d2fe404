#!/usr/bin/env python3
"""Count the words of a file (単語を数える)."""
import sys
from collections import Counter


def count(path: str) -> Counter:
    # One word per run of blanks.
    with open(path, encoding="utf-8") as f:
        return Counter(f.read().split())


if __name__ == "__main__":
    for word, n in count(sys.argv[1]).most_common(10):
        # TODO: columns
        print(f"{n:6d} {word!r}", "表")
