#!/usr/bin/env bash
# Builds every interpreter's tree, runs the whole suite on each, then once
# more under AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/test.sh [pytest args...]
source "$(dirname "$0")/common.sh"
ensure_packages
mkdir -p "$BUILD_ROOT"
PYTEST_PATH="$(pytest_path)"

run_suite() {
    local tag="$1" python="$2" tree="$3"
    shift 3
    echo "== tests: $tag"
    VELTO_TREE="$tree" VELTO_VARIANTS="$(dirname "$tree")/variants" \
        PYTHONPATH="$tree:$PYTEST_PATH" PYTHONDONTWRITEBYTECODE=1 \
        "$python" -m pytest -p no:cacheprovider -q "$ROOT/tests" "$@"
}

status=0
while read -r tag python; do
    echo "== build: $tag"
    build_one "$tag" "$python" || { status=1; continue; }
    run_suite "$tag" "$python" "$BUILD_ROOT/$tag/tree" "$@" || status=1
done < <(list_interpreters)

# The sanitizer build runs on one interpreter; the interpreter itself is not
# instrumented, so the sanitizer runtimes are preloaded.
read -r tag python < <(list_interpreters | grep '^pyenv-3.11 ' || list_interpreters | tail -n 1)
echo "== build: $tag with sanitizers"
if build_one "$tag-sanitize" "$python" -DVELTO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug; then
    LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libubsan.so)" \
        ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        run_suite "$tag-sanitize" "$python" "$BUILD_ROOT/$tag-sanitize/tree" "$@" || status=1
else
    status=1
fi
exit $status
