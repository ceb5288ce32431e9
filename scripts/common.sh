# Shared by the set-up, build and test scripts. Source it; do not run it.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_ROOT="${VELTO_BUILD_ROOT:-$ROOT/build}"
JOBS="${VELTO_JOBS:-$(nproc)}"
PLATFORM_DIR="$BUILD_ROOT/platform"

# Installs what the build and the tests need from Debian's packages.
ensure_packages() {
    local missing=()
    command -v cmake >/dev/null || missing+=(cmake)
    command -v g++ >/dev/null || missing+=(g++)
    command -v make >/dev/null || missing+=(make)
    compgen -G "/usr/include/python3*/Python.h" >/dev/null || missing+=(python3-dev)
    /usr/bin/python3 -c "import pytest" 2>/dev/null || missing+=(python3-pytest)
    /usr/bin/python3 -c "import xdist" 2>/dev/null || missing+=(python3-pytest-xdist)
    /usr/bin/python3 -c "import exceptiongroup, tomli" 2>/dev/null || missing+=(python3-exceptiongroup python3-tomli)
    /usr/bin/python3 -c "import openpyxl" 2>/dev/null || missing+=(python3-openpyxl)
    command -v python3-dbg >/dev/null || missing+=(python3-dbg)
    compgen -G "/usr/include/python3*d/pyconfig.h" >/dev/null || missing+=(python3-dbg)
    [ -f /usr/include/pybind11/pybind11.h ] || missing+=(pybind11-dev)
    [ -f /usr/include/rapidjson/reader.h ] || missing+=(rapidjson-dev)
    command -v valgrind >/dev/null || missing+=(valgrind)
    command -v pdftotext >/dev/null || missing+=(poppler-utils)
    pkg-config --exists libpcre2-16 2>/dev/null || missing+=(libpcre2-dev pkg-config)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}"
        if [ "$(id -u)" -ne 0 ]; then
            echo "run as root, or install these Debian packages: ${missing[*]}" >&2
            exit 1
        fi
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

# "tag interpreter" lines: pyenv's 3.8 to 3.13 that this machine has, then Debian's python3.
list_interpreters() {
    local pyenv_root="${PYENV_ROOT:-$HOME/.pyenv}"
    local minor exe
    for minor in 8 9 10 11 12 13; do
        exe=$(ls -d "$pyenv_root"/versions/3.$minor.*/bin/python3.$minor 2>/dev/null | sort -V | tail -n 1 || true)
        [ -n "$exe" ] && echo "pyenv-3.$minor $exe"
    done
    if [ -x /usr/bin/python3 ]; then
        echo "debian-$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])') /usr/bin/python3"
    fi
}

# "tag interpreter" lines of every tree: the interpreters', then one for
# Debian's debug interpreter (its suite checks reference counts) and one with
# AddressSanitizer and UndefinedBehaviorSanitizer on pyenv's 3.11.
list_trees() {
    list_interpreters
    if [ -x /usr/bin/python3-dbg ]; then
        echo "debian-$(/usr/bin/python3-dbg -c 'import sys; print("%d.%d" % sys.version_info[:2])')-dbg /usr/bin/python3-dbg"
    fi
    local tag python
    read -r tag python < <(list_interpreters | grep '^pyenv-3.11 ' || list_interpreters | tail -n 1)
    echo "$tag-sanitize $python"
}

# The cmake arguments of a tree. The sanitizer tree builds its own
# instrumented platform; the others take the shared one. Only Debian's
# python3 tree, the one of the quick start and the benchmark, builds the
# generated wrappers at full optimisation.
tree_args() {
    case "$1" in
        *-sanitize) echo "-DVELTO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug" ;;
        debian-3.*-dbg | pyenv-*) echo "-DVELTO_PLATFORM_DIR=$PLATFORM_DIR -DVELTO_QUICK_GENERATED=${VELTO_QUICK:-ON}" ;;
        *) echo "-DVELTO_PLATFORM_DIR=$PLATFORM_DIR" ;;
    esac
}

# The recipe line of one stage in the trees' makefile: make_stage NAME LOG COMMAND
make_stage() {
    printf '\t+@%s %s %s sh -c %s\n' "$ROOT/scripts/stage.sh" "'$1'" "$2" "'$3'"
}

# Configures and builds the trees named on stdin as "tag interpreter" lines,
# and the shared platform, all under one make jobserver of $JOBS jobs, so
# that the trees share the cores rather than taking turns. A tree compiles
# its own side while the platform compiles, and takes the platform's files
# when both are done. Logs: $BUILD_ROOT/<tag>.configure.log, .build.log and
# .finish.log.
build_trees() {
    local mk="$BUILD_ROOT/trees.mk" targets=() tag python dir configure
    mkdir -p "$BUILD_ROOT"
    {
        printf '# Written by scripts/common.sh; one jobserver over all trees.\n'
        while read -r tag python; do
            dir="$BUILD_ROOT/$tag"
            targets+=("$tag")
            configure="cmake -S $ROOT -B $dir -DPython3_EXECUTABLE=$python $(tree_args "$tag") >$dir.configure.log 2>&1 || { cat $dir.configure.log; exit 1; }"
            case "$tag" in
                *-sanitize)
                    printf '%s:\n' "$tag"
                    make_stage "build $tag" "$dir.build.log" "$configure; \$(MAKE) -C $dir"
                    ;;
                *)
                    printf '%s-own:\n' "$tag"
                    make_stage "build $tag" "$dir.build.log" "$configure; \$(MAKE) -C $dir interpreter_side"
                    printf '%s: %s-own platform\n' "$tag" "$tag"
                    make_stage "finish $tag" "$dir.finish.log" "\$(MAKE) -C $dir"
                    ;;
            esac
        done
        # The stand-in platform runs the generator only; any Python 3 does.
        printf 'platform:\n'
        make_stage "build platform" "$PLATFORM_DIR.build.log" \
            "cmake -S $ROOT -B $PLATFORM_DIR -DPython3_EXECUTABLE=/usr/bin/python3 -DVELTO_PLATFORM_ONLY=ON -DVELTO_QUICK_GENERATED=${VELTO_QUICK:-ON} >$PLATFORM_DIR.configure.log 2>&1 || { cat $PLATFORM_DIR.configure.log; exit 1; }; \$(MAKE) -C $PLATFORM_DIR"
        # make starts the prerequisites in their order as job slots free up,
        # and a started tree's recipe keeps its slot to the end: the sanitizer
        # tree, the longest build, which waits for no platform, goes first,
        # then the platform the others wait for, then the debug tree and
        # Debian's release tree, whose suites are the longest.
        printf 'all: %s\n.PHONY: all platform %s\n' "$(printf '%s\n' "${targets[@]}" | awk '
            /-sanitize$/ { print 0, $0; next } /-dbg$/ { print 2, $0; next } /^debian-/ { print 3, $0; next } { print 4, $0 }
            END { print 1, "platform" }' | sort -s -n -k1,1 | cut -d" " -f2 | tr '\n' ' ')" "${targets[*]}"
    } >"$mk"
    local status=0 log
    make --no-print-directory -f "$mk" -j "$JOBS" -k all || status=$?
    if [ $status -ne 0 ]; then
        for log in "$PLATFORM_DIR.build.log" "${targets[@]/#/$BUILD_ROOT/}"; do
            log="${log%.build.log}"
            for log in "$log.build.log" "$log.finish.log"; do
                [ -f "$log" ] && grep -q -E "error|Error" "$log" && { echo "--- end of $log"; tail -n 40 "$log"; }
            done
        done
    fi
    return $status
}

# Configures and builds one interpreter's tree, with the shared platform: build_one TAG PYTHON
build_one() {
    echo "$1 $2" | build_trees
}

# A folder that gives pyenv's interpreters Debian's pure-Python pytest and
# pytest-xdist; the plugin's metadata comes along, since pytest finds it by that.
pytest_path() {
    local dir="$BUILD_ROOT/pytest-path" path
    mkdir -p "$dir"
    for path in /usr/lib/python3/dist-packages/{pytest,_pytest,pluggy,iniconfig,packaging,exceptiongroup,tomli,py.py,attr} \
        /usr/lib/python3/dist-packages/{xdist,execnet,pytest_xdist-*.dist-info,execnet-*-info}; do
        [ -e "$path" ] && [ ! -e "$dir/$(basename "$path")" ] && ln -sf "$path" "$dir/$(basename "$path")"
    done
    echo "$dir"
}

# The environment a tree's suite runs in, as arguments for env(1): run_env TAG PYTHON
suite_env() {
    local tag="$1" tree="$BUILD_ROOT/$1/tree"
    echo "VELTO_TREE=$tree VELTO_VARIANTS=$BUILD_ROOT/$tag/variants PYTHONPATH=$tree:$(pytest_path) PYTHONDONTWRITEBYTECODE=1"
    case "$tag" in
        *-dbg) echo "VELTO_REFLEAKS=${VELTO_REFLEAKS:-1}" ;;
        *-sanitize)
            # The interpreter itself is not instrumented, so the sanitizer runtimes are preloaded.
            echo "LD_PRELOAD=$(g++ -print-file-name=libasan.so):$(g++ -print-file-name=libubsan.so)"
            # A request beyond 2 GiB fails as it would in a plain build
            # (std::bad_alloc, MemoryError) instead of being backed page by page.
            echo "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:allocator_may_return_null=1:max_allocation_size_mb=2048"
            echo "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
            ;;
    esac
}
