#!/usr/bin/env bash
# Runs one stage of the build or the tests, its output into a log, and
# records and prints its wall time:
#   scripts/stage.sh NAME LOG COMMAND [ARGS...]
# Times go to $VELTO_STAGE_TIMES as "NAME<TAB>SECONDS<TAB>STATUS" lines.
set -u
name="$1" log="$2"
shift 2
start=$(date +%s%N)
"$@" >"$log" 2>&1
status=$?
tenths=$((($(date +%s%N) - start) / 100000000))
seconds="$((tenths / 10)).$((tenths % 10))"
[ -n "${VELTO_STAGE_TIMES:-}" ] && printf '%s\t%s\t%s\n' "$name" "$seconds" "$status" >>"$VELTO_STAGE_TIMES"
if [ "$status" -eq 0 ]; then
    printf '== %-34s %7s s  ok\n' "$name" "$seconds"
else
    printf '== %-34s %7s s  FAILED (%s), log %s\n' "$name" "$seconds" "$status" "$log"
fi
exit "$status"
