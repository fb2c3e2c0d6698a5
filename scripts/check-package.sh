#!/usr/bin/env bash
# Builds the Debian package from a build folder with cpack, validates it (desktop entry, AppStream
# metadata, lintian, the manual page against nuv-sim's help), installs it with apt-get, runs the
# installed nuv-sim and the installed nuv without a display, and removes the package again (one
# installed before included), whatever happens.
#
#   scripts/check-package.sh [BUILD_DIR]     (default: build; the package goes to BUILD_DIR/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "-- cpack"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null) || fail "cpack could not build it"
deb=$(realpath "$build/package/nuv_${version}_$(dpkg --print-architecture).deb")
[ -f "$deb" ] || fail "cpack made no $deb"
echo "$deb"
dpkg-deb --field "$deb" Package Version Depends

tmp=$(mktemp -d)
installed=0
cleanup() {
    local status=$?
    if ((installed)); then
        echo "-- removing the package"
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq nuv >/dev/null ||
            status=1
    fi
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "-- contents"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/contents"
for file in /usr/bin/nuv /usr/bin/nuv-sim /usr/share/applications/nuv.desktop \
    /usr/share/icons/hicolor/{32x32,48x48,128x128}/apps/nuv.png \
    /usr/share/metainfo/io.github.nuv_adviser.nuv.metainfo.xml \
    /usr/share/man/man1/nuv.1.gz /usr/share/man/man1/nuv-sim.1.gz \
    /usr/share/bash-completion/completions/nuv-sim /usr/share/nuv/translations/nuv_en.qm \
    /usr/share/doc/nuv/{README.md,copyright,changelog.gz}; do
    grep -qxF "$file" "$tmp/contents" || fail "the package has no $file"
done
dpkg-deb --extract "$deb" "$tmp/root"
metainfo=$tmp/root/usr/share/metainfo/io.github.nuv_adviser.nuv.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"
zcat "$tmp/root/usr/share/doc/nuv/changelog.gz" | head -n 1 | grep -qF "nuv ($version)" ||
    fail "the changelog's first entry is not $version"

echo "-- desktop-file-validate, appstreamcli validate, lintian"
desktop-file-validate "$tmp/root/usr/share/applications/nuv.desktop"
appstreamcli validate --no-net "$metainfo"
# Errors fail the check; warnings are shown and stay.
lintian --fail-on error --info "$deb"

echo "-- the manual page of nuv-sim names every subcommand and option of its help"
sim=$build/cli/nuv-sim
page=$(MANWIDTH=200 man -l "$tmp/root/usr/share/man/man1/nuv-sim.1.gz" 2>/dev/null)
for section in SYNOPSIS COMMANDS OPTIONS "EXIT STATUS" FILES; do
    grep -qx "$section" <<<"$page" || fail "the manual page of nuv-sim has no $section"
done
subcommands=$("$sim" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF {print $1}')
[ -n "$subcommands" ] || fail "nuv-sim --help lists no subcommands"
for sub in $subcommands; do
    grep -qE "^ +nuv-sim $sub\b" <<<"$page" || fail "the manual page has no synopsis of $sub"
    for option in $("$sim" "$sub" --help | grep -oE '^ +(-[a-z], )?--[a-z][a-z-]*' |
        grep -oE -- '--[a-z-]+'); do
        grep -qF -- "$option" <<<"$page" || fail "the manual page does not name $sub $option"
    done
done

echo "-- apt-get install"
installed=1  # from here on the package is purged at the end, even after a half-done install
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb" \
    >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get could not install $deb"; }
[ "$(dpkg-query -W -f '${Version}' nuv)" = "$version" ] || fail "nuv $version is not installed"

echo "-- the installed nuv-sim"
[ "$(command -v nuv-sim)" = /usr/bin/nuv-sim ] || fail "nuv-sim on the PATH is not /usr/bin/nuv-sim"
/usr/bin/nuv-sim replay BBBPBBBPBBBP >"$tmp/replay.txt"
[ "$(wc -l <"$tmp/replay.txt")" -gt 12 ] || fail "the replay printed less than a row a hand"
/usr/bin/nuv-sim test --runs 2 --shoes 2000 --seed 7 --json >"$tmp/test.json"
grep -q '"shoes_played":' "$tmp/test.json" || fail "the test printed no report: $(cat "$tmp/test.json")"
for page in nuv nuv-sim; do man -w "$page" >/dev/null || fail "man finds no page of $page"; done
# Completion as an interactive bash does it, through bash-completion's loader.
completion=$(bash -c 'source /usr/share/bash-completion/bash_completion
    _completion_loader nuv-sim
    offer() {
        COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        _nuv_sim nuv-sim "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        echo "${COMPREPLY[*]}"
    }
    offer nuv-sim se; offer nuv-sim test --thr; offer nuv-sim search --game ""')
echo "$completion"
[ "$completion" = $'search\n--threads\ncoin cards' ] || fail "bash completion of nuv-sim is wrong"

echo "-- the installed nuv, without a display"
home=$tmp/home
mkdir -p "$home"
settings=$home/config/nuv/registry.reg
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data QT_QPA_PLATFORM=offscreen \
    timeout 30 /usr/bin/nuv >"$tmp/nuv.log" 2>&1 &
nuv=$!
for _ in $(seq 100); do
    [ -s "$settings" ] && break
    kill -0 "$nuv" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$nuv" 2>/dev/null; then
    kill "$nuv"
    wait "$nuv" || true
else
    wait "$nuv" || true
    cat "$tmp/nuv.log" >&2
    fail "nuv ended by itself at its start"
fi
[ -s "$settings" ] || fail "nuv wrote no settings to $settings"
head -n 1 "$settings" | grep -q '^Windows Registry Editor Version 5.00' ||
    fail "$settings is not a registry export"
echo "nuv started and wrote $settings"
echo "package check passed"
