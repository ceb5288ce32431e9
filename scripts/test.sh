#!/usr/bin/env bash
# Builds every tree (scripts/build.sh --list shows them) under one make
# jobserver, then runs all their suites at once within the cores: the debug
# interpreter's with the reference-count check around each test, the
# sanitizer tree's under AddressSanitizer and UndefinedBehaviorSanitizer,
# beside seeded fuzz runs of the whole API on the sanitizer tree. Prints
# each stage's wall time as it ends and a table of all at the end; exits
# non-zero if anything failed.
#   scripts/test.sh [pytest args...]
source "$(dirname "$0")/common.sh"
mkdir -p "$BUILD_ROOT"
export VELTO_STAGE_TIMES="$BUILD_ROOT/stage-times.tsv"
: >"$VELTO_STAGE_TIMES"
STAGE="$ROOT/scripts/stage.sh"
started=$(date +%s%N)

"$STAGE" "packages" "$BUILD_ROOT/packages.log" bash -c "source '$ROOT/scripts/common.sh'; ensure_packages"
PYTEST_PATH="$(pytest_path)"

status=0
list_trees >"$BUILD_ROOT/trees.txt"
"$STAGE" "build: all trees" "$BUILD_ROOT/build.log" bash -c "source '$ROOT/scripts/common.sh'; build_trees <'$BUILD_ROOT/trees.txt'" ||
    status=1
grep '^== ' "$BUILD_ROOT/build.log" || true
grep -v '^== ' "$BUILD_ROOT/build.log" | tail -n 80 || true

# A suite's share of the cores follows its measured CPU time: the debug
# interpreter's runs each test six times, the sanitizer tree's is
# instrumented. Shares are rounded up, so the cores stay busy to the end.
weight() {
    case "$1" in
        *-dbg) echo 5 ;;
        *-sanitize) echo 3 ;;
        *) echo 2 ;;
    esac
}
total=0
while read -r tag python; do total=$((total + $(weight "$tag"))); done <"$BUILD_ROOT/trees.txt"

# A tree whose build failed is not tested: its folder may hold an older build.
built() {
    awk -F'\t' -v tag="$1" '($1 == "build " tag || $1 == "finish " tag) { seen++; if ($3 != 0) bad = 1 }
        END { exit !(seen && !bad) }' "$VELTO_STAGE_TIMES"
}

pids=()
while read -r tag python; do
    built "$tag" || continue
    workers=$(((JOBS * $(weight "$tag") + total - 1) / total))
    spread=(-p no:xdist)
    [ "$workers" -gt 1 ] && spread=(-n "$workers")
    # shellcheck disable=SC2046
    "$STAGE" "tests: $tag ($workers)" "$BUILD_ROOT/$tag.tests.log" \
        env $(suite_env "$tag") "$python" -m pytest -p no:cacheprovider -q "${spread[@]}" "$ROOT/tests" "$@" &
    pids+=($!)
done <"$BUILD_ROOT/trees.txt"

# Each seed walks the API in its own order and reaches other roads within
# its rounds (seed 34 finds the extremes of the list searches by its fifth
# round, which seed 1 misses in six); the seeds run side by side.
read -r san_tag san_python < <(grep -- '-sanitize ' "$BUILD_ROOT/trees.txt")
if built "$san_tag"; then
    for seed in ${VELTO_FUZZ_SEEDS:-1 34}; do
        # shellcheck disable=SC2046
        "$STAGE" "fuzz: $san_tag seed $seed" "$BUILD_ROOT/fuzz-$seed.log" \
            env $(suite_env "$san_tag") VELTO_FUZZ_SEED="$seed" VELTO_FUZZ_ROUNDS="${VELTO_FUZZ_ROUNDS:-6}" \
            "$san_python" "$ROOT/tests/support/fuzz_api.py" &
        pids+=($!)
    done
fi
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

# The ends of the failed stages' logs, then the table.
while IFS=$'\t' read -r name seconds code; do
    [ "$code" = 0 ] && continue
    case "$name" in
        tests:*) log="$BUILD_ROOT/$(echo "$name" | sed 's/^tests: \([^ ]*\).*/\1/').tests.log" ;;
        fuzz:*) log="$BUILD_ROOT/fuzz-${name##* }.log" ;;
        *) continue ;;
    esac
    echo "--- $name: end of $log"
    tail -n 40 "$log"
done <"$VELTO_STAGE_TIMES"
[ -s "$VELTO_STAGE_TIMES" ] || status=1
tenths=$((($(date +%s%N) - started) / 100000000))
printf '\n%-40s %9s  %s\n' "stage" "seconds" "result"
while IFS=$'\t' read -r name seconds code; do
    printf '%-40s %9s  %s\n' "$name" "$seconds" "$([ "$code" = 0 ] && echo ok || echo "FAILED ($code)")"
done <"$VELTO_STAGE_TIMES"
printf '%-40s %9s  %s\n' "total" "$((tenths / 10)).$((tenths % 10))" "$([ $status = 0 ] && echo ok || echo FAILED)"
exit $status
