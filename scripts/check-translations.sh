#!/usr/bin/env bash
# Fails when the English translation is not complete: a text of the sources that the .ts file
# lacks, a text the sources no longer have, or a message without a finished English translation.
# With --update it brings the .ts file up to date instead (new texts come in unfinished).
#
#   scripts/check-translations.sh [--update] LUPDATE [ROOT]
set -euo pipefail
update=0
if [ "${1:-}" = --update ]; then
    update=1
    shift
fi
lupdate=$1
cd "${2:-$(dirname "$0")/..}"
ts=res/translations/nuv_en.ts
# The folders whose texts are translated; ResultsWnd and the other windows live in ui/.
dirs=(ui dialogs settings res)
existing=()
for dir in "${dirs[@]}"; do [ -d "$dir" ] && existing+=("$dir"); done

run_lupdate() { "$lupdate" -silent -I . -locations none -no-obsolete -extensions cpp,h,ui "${existing[@]}" -ts "$1"; }

if ((update)); then
    run_lupdate "$ts"
    exit 0
fi

[ -f "$ts" ] || { echo "FAIL: no $ts" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$ts" "$tmp/nuv_en.ts"
run_lupdate "$tmp/nuv_en.ts" >/dev/null
status=0
if ! diff -u "$ts" "$tmp/nuv_en.ts" >"$tmp/diff"; then
    echo "FAIL: $ts is not up to date with the sources (run the target nuv_lupdate):" >&2
    cat "$tmp/diff" >&2
    status=1
fi
if grep -nE 'type="(unfinished|vanished|obsolete)"|<translation */>|<translation></translation>' \
    "$tmp/nuv_en.ts" >&2; then
    echo "FAIL: the messages above have no finished English translation" >&2
    status=1
fi
exit "$status"
