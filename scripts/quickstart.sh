#!/usr/bin/env bash
# Installs what is missing, builds the tree for Debian's python3 and runs the example.
source "$(dirname "$0")/common.sh"
ensure_packages
mkdir -p "$BUILD_ROOT"
read -r tag python < <(list_interpreters | grep '^debian-' || list_interpreters | tail -n 1)
echo "building $tag"
build_one "$tag" "$python"
PYTHONPATH="$BUILD_ROOT/$tag/tree" "$python" "$ROOT/examples/quickstart.py"
