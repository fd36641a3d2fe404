#!/usr/bin/env bash
# Whole-PDF golden files: writes each case with a fixed date and time zone
# and compares it byte for byte with the committed file.
#
#   golden.sh check  BIN_DIR [CASE]   compare (every case, or one)
#   golden.sh update BIN_DIR          rewrite the committed files after an
#                                     intended change of the output
#   golden.sh content                 check that each committed file holds
#                                     the content recorded in content.sha256
#   golden.sh record                  record it anew (only when the content,
#                                     not the compressed bytes, is meant to
#                                     change)
#
# The content of a file is what qpdf writes with every stream uncompressed
# (QDF form): the objects, their order and the uncompressed bytes of every
# stream, whatever deflate made of them. A new deflate may change the
# compressed bytes of the goldens, never their content.
# BIN_DIR holds qorva-cli and pdfdemo (build/bin). The files are written
# uncompressed, so "diff -a" of an old and a new one shows what changed.
set -euo pipefail

mode=${1:?check, update, content or record}
here=$(cd "$(dirname "$0")" && pwd)
cases=(examples landscape columns letter ansi highlight pdfdemo)

# content_of FILE: the hash of FILE's QDF form.
content_of() {
    qpdf --qdf --object-streams=disable --stream-data=uncompress --static-id "$1" - | sha256sum | cut -d' ' -f1
}
if [[ $mode == content || $mode == record ]]; then
    command -v qpdf >/dev/null || { echo "qpdf is missing (scripts/install-deps.sh)" >&2; exit 1; }
    list=$here/content.sha256
    if [[ $mode == record ]]; then
        for name in "${cases[@]}"; do echo "$(content_of "$here/$name.pdf")  $name.pdf"; done >"$list"
        echo "recorded $list"
        exit 0
    fi
    status=0
    for name in "${cases[@]}"; do
        expected=$(awk -v f="$name.pdf" '$2 == f { print $1 }' "$list")
        actual=$(content_of "$here/$name.pdf")
        if [[ $actual != "$expected" ]]; then
            echo "$name.pdf: its uncompressed content differs from the one recorded in $list" >&2
            status=1
        fi
    done
    exit $status
fi

bin=$(cd "${2:?the folder of qorva-cli and pdfdemo}" && pwd)
only=${3:-}
root=$(cd "$here/../.." && pwd)

# The paths of the inputs appear in the header lines: run from the source
# root with relative paths so that the bytes do not depend on the checkout.
cd "$root"
export SOURCE_DATE_EPOCH=1700000000 TZ=JST-9 LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Characters outside a font's code page come from fallback fonts: only the
# fonts of the packages that scripts/install-deps.sh installs are offered,
# so that other fonts on the machine cannot change the bytes.
fonts=""
for dir in /usr/share/fonts/opentype/ipafont-gothic /usr/share/fonts/opentype/ipafont-mincho \
           /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/droid \
           /usr/share/fonts/truetype/nanum /usr/share/fonts/truetype/liberation2; do
    fonts+="<dir>$dir</dir>"
done
printf '<?xml version="1.0"?>\n<fontconfig>%s<cachedir>%s</cachedir>%s</fontconfig>\n' \
    "$fonts" "$work/fc-cache" '<include ignore_missing="yes">/etc/fonts/conf.d/49-sansserif.conf</include>' \
    >"$work/fonts.conf"
export FONTCONFIG_FILE=$work/fonts.conf

# Each case: name and the command that writes $out.
write_case() {
    local out=$2
    case $1 in
    examples)  # the bundled examples, default settings but no compression
        "$bin/qorva-cli" -q -f -s tests/golden/examples.ini -o "$out" examples >/dev/null ;;
    landscape) # one landscape page with every decoration and the information
        "$bin/qorva-cli" -q -f -s tests/golden/landscape.ini -o "$out" tests/golden/landscape.txt >/dev/null ;;
    columns)   # landscape, two columns, line numbers, word wrap with its mark
        "$bin/qorva-cli" -q -f -s tests/golden/columns.ini -o "$out" examples/ring_buffer.c examples/haru_no_ogawa_sjis.txt >/dev/null ;;
    letter)    # Letter, margins, header and footer templates with "page X of Y"
        "$bin/qorva-cli" -q -f -s tests/golden/letter.ini -o "$out" tests/golden/letter.txt examples/mixed_line_ends.txt >/dev/null ;;
    ansi)      # terminal output: a manual page with overstrikes, a log with SGR colours
        "$bin/qorva-cli" -q -f -s tests/golden/examples.ini --ansi -o "$out" tests/golden/ls.1.txt tests/golden/ansi-log.txt >/dev/null ;;
    highlight) # syntax highlighting in black and white: C and Python
        "$bin/qorva-cli" -q -f -s tests/golden/examples.ini --highlight -o "$out" tests/golden/highlight.c tests/golden/highlight.py >/dev/null ;;
    pdfdemo)   # the library's example document
        "$bin/pdfdemo" --compress none "$out" >/dev/null ;;
    *) echo "unknown case $1" >&2; return 2 ;;
    esac
}

status=0
for name in "${cases[@]}"; do
    [[ -n $only && $only != "$name" ]] && continue
    write_case "$name" "$work/$name.pdf"
    golden=$here/$name.pdf
    if [[ $mode == update ]]; then
        cp "$work/$name.pdf" "$golden"
        echo "updated $golden"
    elif ! cmp "$work/$name.pdf" "$golden"; then
        echo "$name.pdf differs from $golden; if the change is intended, run" >&2
        echo "  tests/golden/golden.sh update $bin" >&2
        diff -a "$golden" "$work/$name.pdf" | head -40 >&2 || true
        status=1
    fi
done
exit $status
