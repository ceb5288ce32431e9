# Shared by the set-up, build and test scripts. Source it; do not run it.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_ROOT="${VELTO_BUILD_ROOT:-$ROOT/build}"
JOBS="${VELTO_JOBS:-$(nproc)}"

# Installs what the build and the tests need from Debian's packages.
ensure_packages() {
    local missing=()
    command -v cmake >/dev/null || missing+=(cmake)
    command -v g++ >/dev/null || missing+=(g++)
    command -v make >/dev/null || missing+=(make)
    [ -f /usr/include/python3*/Python.h ] 2>/dev/null || compgen -G "/usr/include/python3*/Python.h" >/dev/null || missing+=(python3-dev)
    /usr/bin/python3 -c "import pytest" 2>/dev/null || missing+=(python3-pytest)
    /usr/bin/python3 -c "import exceptiongroup, tomli" 2>/dev/null || missing+=(python3-exceptiongroup python3-tomli)
    /usr/bin/python3 -c "import openpyxl" 2>/dev/null || missing+=(python3-openpyxl)
    [ -f /usr/lib/cmake/pybind11/pybind11Config.cmake ] || missing+=(pybind11-dev)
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

# Configures and builds one interpreter's tree: build_one TAG PYTHON [cmake args...]
build_one() {
    local tag="$1" python="$2"
    shift 2
    local dir="$BUILD_ROOT/$tag"
    cmake -S "$ROOT" -B "$dir" -DPython3_EXECUTABLE="$python" "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$JOBS" >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; return 1; }
}

# A folder that gives pyenv's interpreters Debian's pure-Python pytest.
pytest_path() {
    local dir="$BUILD_ROOT/pytest-path"
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        local pkg
        for pkg in pytest _pytest pluggy iniconfig packaging exceptiongroup tomli py.py attr; do
            [ -e "/usr/lib/python3/dist-packages/$pkg" ] && ln -sf "/usr/lib/python3/dist-packages/$pkg" "$dir/$pkg"
        done
    fi
    echo "$dir"
}
