#!/usr/bin/env bash
# Fails when a message of the code has no translation in one of the
# catalogues: po/LANG.po for the Qt-free layers and qorva-cli (message ids in
# Tr and TrNoop), ui/translations/qorva_LANG.ts for the windows (tr()).
# Usage: check_catalogues.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

(cd "$src" && find platform pdf highlight convert batch cli cups diag -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
  xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr:1 --keyword=TrNoop:1 \
    --no-location -f - -o "$work/qorva.pot")
for po in "$src"/po/*.po; do
  # msgcmp counts an empty or fuzzy translation as missing.
  if ! msgcmp "$po" "$work/qorva.pot" 2>"$work/msgcmp.txt"; then
    echo "$(basename "$po"): messages without a translation:"
    grep -o 'qorva.pot:[0-9]*: this message' "$work/msgcmp.txt" | cut -d: -f2 |
      while read -r line; do sed -n "${line}p" "$work/qorva.pot"; done
    status=1
  fi
  msgfmt --check-format -o /dev/null "$po" || status=1
done

if [ -d "$src/ui/translations" ]; then
  lupdate=$(command -v lupdate6 || echo /usr/lib/qt6/bin/lupdate)
  for ts in "$src"/ui/translations/qorva_*.ts; do
    cp "$ts" "$work/"
    (cd "$src" && "$lupdate" -silent -locations none ui app -ts "$work/$(basename "$ts")" 2>/dev/null)
    if ! python3 - "$work/$(basename "$ts")" <<'PY'
import sys, xml.etree.ElementTree as ET
bad = []
for ctx in ET.parse(sys.argv[1]).getroot().iter('context'):
    name = ctx.findtext('name')
    for m in ctx.iter('message'):
        t = m.find('translation')
        kind = t.get('type') if t is not None else 'unfinished'
        if kind in ('vanished', 'obsolete'):
            continue
        text = ''.join(t.itertext()) if t is not None else ''
        if kind == 'unfinished' or not text.strip():
            bad.append(f'{name}: {m.findtext("source")!r}')
if bad:
    print(sys.argv[1].rsplit('/', 1)[-1] + ': messages without a translation:')
    print('\n'.join(bad[:40]))
    sys.exit(1)
PY
    then status=1; fi
  done
fi
exit $status
