#!/usr/bin/env bash
# The floors of README.md's "Layout": every folder includes only itself and
# the folders below it, so that no circle of files crosses folders.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
declare -A allowed=(
    [rules]="rules"
    [ground]="ground rules"
    [patterns]="patterns ground rules"
    [edit]="edit patterns ground rules"
    [desktop]="desktop"
    [engine]="engine edit patterns ground rules"
    [world]="world engine edit patterns desktop ground rules"
    [view]="view engine edit patterns ground rules"
    [input]="input world view engine edit patterns desktop ground rules"
    [app]="app input world view engine edit patterns desktop ground rules"
)
status=0
for folder in "${!allowed[@]}"; do
    for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r included; do
            floor=${included%%/*}
            [ "$floor" = "$included" ] && continue  # a system header
            if [[ " ${allowed[$folder]} " != *" $floor "* ]]; then
                echo "${file#"$root"/} includes $included: $folder/ may include only ${allowed[$folder]}"
                status=1
            fi
        done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    done
done
[ $status -eq 0 ] && echo "every include keeps to the floors"
exit $status
