#!/usr/bin/env bash
# Brings the message catalogues up to date with the code and the manual
# pages: every message id in Tr(...) / TrNoop(...) of the Qt-free layers and
# qorva-cli goes into po/en.po and po/ja.po (new ones with an empty
# translation, to be filled in), every tr() of the windows into
# ui/translations/qorva_*.ts, every paragraph of man/*.1 into man/po/*.po.
# tests/i18n fails while a translation is missing in either.
set -euo pipefail
cd "$(dirname "$0")/.."

pot=$(mktemp --suffix=.pot)
trap 'rm -f "$pot"' EXIT
find platform pdf highlight convert batch cli cups diag app -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
  xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr:1 --keyword=TrNoop:1 \
    --add-comments=TRANSLATORS --no-wrap --no-location --sort-output --package-name=qorva \
    -f - -o "$pot"
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-wrap --no-location --sort-output --no-fuzzy-matching "$po" "$pot"
  # No dates in the header: two helpers' runs must not differ there.
  sed -i '/^"POT-Creation-Date: /d; /^"PO-Revision-Date: /d; /^"Report-Msgid-Bugs-To: /d' "$po"
done

lupdate=$(command -v lupdate6 || echo /usr/lib/qt6/bin/lupdate)
if [ -x "$lupdate" ] && [ -d ui/translations ]; then
  "$lupdate" -silent -no-obsolete -locations none ui app -ts ui/translations/qorva_*.ts 2>/dev/null
fi

# The manual pages: every paragraph of man/*.1 into man/po/qorva-man.pot and
# man/po/LANG.po (a changed paragraph keeps its old translation marked fuzzy,
# to be checked); tests/packaging fails while one is untranslated or fuzzy.
if command -v po4a >/dev/null; then
  (cd man && po4a --no-translations --srcdir . --destdir . po4a.cfg >/dev/null)
  sed -i '/^"POT-Creation-Date: /d; /^"PO-Revision-Date: /d' man/po/*.po man/po/*.pot
fi
