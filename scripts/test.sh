#!/usr/bin/env bash
# Builds every tree (scripts/build.sh --list shows them) under one make
# jobserver, and runs each tree's suite as soon as that tree is built, all
# within the cores: the debug interpreter's with the reference-count check
# around each test, the sanitizer tree's under AddressSanitizer and
# UndefinedBehaviorSanitizer, beside seeded fuzz runs of the whole API on
# the sanitizer tree. Prints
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
# The suites do not wait for the last tree: each starts once its own tree is
# built, while the others still compile, so that no core idles at the end of
# the builds.
"$STAGE" "build: all trees" "$BUILD_ROOT/build.log" bash -c "source '$ROOT/scripts/common.sh'; build_trees <'$BUILD_ROOT/trees.txt'" &
build_pid=$!

# A suite's share of the cores follows its measured CPU time: the debug
# interpreter's, three times slower than a release one and running most
# tests five times, costs about four release suites; the sanitizer tree's is
# instrumented and runs the walks. Debian's release tree runs the walks and
# the instruction counts beside its suite, a third more than another release
# tree: on one worker it ended last, minutes after the rest. Shares are
# rounded up, so the cores stay busy to the end.
weight() {
    case "$1" in
        *-dbg) echo 4 ;;
        *-sanitize) echo 3 ;;
        debian-3.*[0-9]) echo 2 ;;
        *) echo 1 ;;
    esac
}
# The walks over the descriptions judge the stand-in's own rules, the same
# under every interpreter (tests/conftest.py, WALKS): one release tree and
# the sanitizer tree run them.
walks() {
    case "$1" in
        *-sanitize | debian-3.*[0-9]) echo 1 ;;
        *) echo 0 ;;
    esac
}
total=0
while read -r tag python; do total=$((total + $(weight "$tag"))); done <"$BUILD_ROOT/trees.txt"

# Whether the tree's build ended, and whether it ended well: a tree whose
# build failed is not tested, since its folder may hold an older build.
ended() {
    awk -F'\t' -v tag="$1" '($1 == "finish " tag || ($1 == "build " tag && (tag ~ /-sanitize$/ || $3 != 0))) { seen++ }
        END { exit !seen }' "$VELTO_STAGE_TIMES"
}
built() {
    awk -F'\t' -v tag="$1" '($1 == "build " tag || $1 == "finish " tag) { seen++; if ($3 != 0) bad = 1 }
        END { exit !(seen && !bad) }' "$VELTO_STAGE_TIMES"
}

suite() {
    local tag="$1" python="$2" workers spread
    shift 2
    workers=$(((JOBS * $(weight "$tag") + total - 1) / total))
    spread=(-p no:xdist)
    [ "$workers" -gt 1 ] && spread=(-n "$workers")
    # shellcheck disable=SC2046
    "$STAGE" "tests: $tag ($workers)" "$BUILD_ROOT/$tag.tests.log" \
        env $(suite_env "$tag") VELTO_WALKS="$(walks "$tag")" "$python" -m pytest -p no:cacheprovider -q "${spread[@]}" "$ROOT/tests" "$@" &
    pids+=($!)
}

# Each seed walks the API in its own order and reaches other roads within
# its rounds (seed 34 finds the extremes of the list searches by its fifth
# round, which seed 1 misses in six); the seeds run side by side.
fuzz() {
    local tag="$1" python="$2" seed
    for seed in ${VELTO_FUZZ_SEEDS:-1 34}; do
        # shellcheck disable=SC2046
        "$STAGE" "fuzz: $tag seed $seed" "$BUILD_ROOT/fuzz-$seed.log" \
            env $(suite_env "$tag") VELTO_FUZZ_SEED="$seed" VELTO_FUZZ_ROUNDS="${VELTO_FUZZ_ROUNDS:-6}" \
            "$python" "$ROOT/tests/support/fuzz_api.py" &
        pids+=($!)
    done
}

pids=()
waiting=$(cat "$BUILD_ROOT/trees.txt")
while [ -n "$waiting" ]; do
    building=0
    kill -0 "$build_pid" 2>/dev/null && building=1
    left=""
    while read -r tag python; do
        if ended "$tag"; then
            if built "$tag"; then
                suite "$tag" "$python" "$@"
                case "$tag" in *-sanitize) fuzz "$tag" "$python" ;; esac
            fi
        elif [ $building = 1 ]; then
            left+="$tag $python"$'\n'
        fi
    done <<<"$waiting"
    waiting="${left%$'\n'}"
    [ -n "$waiting" ] && sleep 2
done
wait "$build_pid" || status=1
grep '^== ' "$BUILD_ROOT/build.log" || true
grep -v '^== ' "$BUILD_ROOT/build.log" | tail -n 80 || true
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
