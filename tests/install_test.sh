#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root
# and checks what a user gets: every file in its place and nothing else, the
# dependencies, a manual page and a desktop entry that their tools accept,
# pattern types the desktop can learn, and a program that runs.
#   install_test.sh CPACK BUILD-DIR SOURCE-DIR
set -uo pipefail
export LC_ALL=C
cpack=$1
build=$2
source=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# expectSame WHAT EXPECTED ACTUAL
expectSame() {
    [ "$2" == "$3" ] && return 0
    fail "$1"
    diff <(echo "$2") <(echo "$3") >&2
}
# expectSilent WHAT COMMAND...: the command succeeds and prints nothing on
# either stream (tools print their warnings and hints but still succeed).
expectSilent() {
    local what=$1 output
    shift
    if ! output=$("$@" 2>&1) || [ -n "$output" ]; then
        fail "$what"
        echo "$output" >&2
    fi
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" \
        >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
packages=("$scratch"/package/tessel_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    echo "FAIL: expected one tessel_*.deb, found: ${packages[*]}" >&2
    exit 1
fi
deb=${packages[0]}
root=$scratch/root
dpkg-deb -x "$deb" "$root" || exit 1
usr=$root/usr
share=$usr/share

# The files, exactly; the docs folder goes along as the source tree has it.
expected=$(
    printf '%s\n' ./usr/bin/tessel \
        ./usr/share/applications/tessel.desktop \
        ./usr/share/doc/tessel/README.md \
        ./usr/share/icons/hicolor/scalable/apps/tessel.svg \
        ./usr/share/man/man6/tessel.6.gz \
        ./usr/share/mime/packages/tessel.xml
    (cd "$source" && find docs -type f | sed 's|^|./usr/share/doc/tessel/|')
)
expectSame "the package's files" "$(sort <<<"$expected")" \
    "$(cd "$root" && find . ! -type d | sort)"

# The control fields; the dependencies by package name, versions aside.
expectSame "the package's name, version and section" \
    "tessel 1.0-1 games $(dpkg --print-architecture)" \
    "$(dpkg-deb -f "$deb" Package Version Section Architecture | cut -d' ' -f2 | xargs)"
dependencies=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | sort -u)
expectSame "the package's dependencies" \
    "$(printf '%s\n' libc6 libgcc-s1 libgl1 libglu1 libglu1-mesa libglut3.12 libpng16-16 \
        libstdc++6 libx11-6 zlib1g)" \
    "$dependencies"

# The manual page: compressed, free of warnings however it is formatted, with
# a NAME line for whatis and apropos, and naming the README where it lies.
page=$share/man/man6/tessel.6.gz
expectSame "the manual page's compression" "application/gzip" "$(file -b --mime-type "$page")"
expectSilent "groff warns about the manual page" \
    bash -c 'zcat "$1" | groff -ww -z -man' _ "$page"
expectSilent "man warns about the manual page" \
    bash -c 'MANWIDTH=80 man --warnings -l "$1" >/dev/null' _ "$page"
expectSame "the manual page's whatis line" \
    "$page: \"tessel - Conway's Game of Life computed on the graphics card\"" "$(lexgrog "$page")"
zcat "$page" | grep -q '^\.I share/doc/tessel/README\.md$' ||
    fail "the manual page does not name share/doc/tessel/README.md"

# The desktop entry: valid, starting the installed program with its icon, for
# exactly the pattern types the MIME package declares.
entry=$share/applications/tessel.desktop
expectSilent "desktop-file-validate rejects the entry" desktop-file-validate "$entry"
field() { sed -n "s/^$1=//p" "$entry"; }
expectSame "the entry's command" "tessel %f" "$(field Exec)"
[ -x "$usr/bin/$(field Exec | cut -d' ' -f1)" ] || fail "the entry's program is not installed"
[ -f "$share/icons/hicolor/scalable/apps/$(field Icon).svg" ] || fail "the entry's icon is missing"
expectSame "the entry's categories" "Game;Simulation;" "$(field Categories)"

mime=$scratch/mime
mkdir -p "$mime/packages"
cp "$share/mime/packages/tessel.xml" "$mime/packages/"
# Inside XDG_DATA_DIRS, or the tool adds a note that the folder is not searched.
expectSilent "update-mime-database rejects the MIME package" \
    env XDG_DATA_DIRS="$scratch" update-mime-database "$mime"
expectSame "the entry's MIME types against the MIME package" \
    "$(sort "$mime/types")" "$(field MimeType | tr ';' '\n' | sed '/^$/d' | sort)"
expectSame "the pattern file names" \
    "$(printf '%s\n' text/x-life:*.lif text/x-life:*.life text/x-life-rle:*.rle \
        text/x-life-cells:*.cells text/x-life-macrocell:*.mc application/x-life-gzip:*.mc.gz \
        application/x-life-gzip:*.rle.gz application/x-life-gzip:*.lif.gz \
        application/x-life-gzip:*.life.gz application/x-life-gzip:*.cells.gz | sort)" \
    "$(grep -v '^#' "$mime/globs2" | cut -d: -f2- | sort)"

icon=$share/icons/hicolor/scalable/apps/tessel.svg
expectSame "the icon's type" "image/svg+xml" "$(file -b --mime-type "$icon")"
expectSilent "the icon is not well-formed XML" xmllint --noout "$icon"

# The installed program answers without a display.
version=$(env -u DISPLAY "$usr/bin/tessel" --version 2>&1)
status=$?
expectSame "tessel --version" "Tessel 1.0 (status 0)" "$version (status $status)"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the package installs and checks out"
