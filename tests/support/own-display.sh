#!/usr/bin/env bash
# Runs one test program on a virtual X server of its own: windows open at
# the same place on every screen, so tests that share a screen would read
# each other's pictures. The screen holds a 1024 x 1024 world; a test that
# needs more names its size in TESSEL_TEST_SCREEN (WIDTHxHEIGHT).
set -u
case " $* " in
    *" --gtest_list_tests "*) exec "$@" ;;  # listing the tests needs no display
esac
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${TESSEL_TEST_SCREEN:-1280x1100}x24" -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
    [ -s "$numberFile" ] && break
    sleep 0.05
done
number=$(head -n 1 "$numberFile")
rm -f "$numberFile"
if [ -z "$number" ]; then
    echo "own-display: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
