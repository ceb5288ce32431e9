#!/usr/bin/env bash
# Builds the package tree for every interpreter, the debug interpreter's and
# the sanitizer tree, or only those named, all sharing one build of the
# stand-in platform and the machine's cores:
#   scripts/build.sh [TAG ...]      (tags as printed by: scripts/build.sh --list)
source "$(dirname "$0")/common.sh"
if [ "${1:-}" = "--list" ]; then list_trees; exit 0; fi
ensure_packages
mkdir -p "$BUILD_ROOT"
if [ $# -gt 0 ]; then
    for tag in "$@"; do
        grep -q "^$tag " < <(list_trees) || { echo "no tree $tag; scripts/build.sh --list shows them" >&2; exit 2; }
    done
fi
while read -r tag python; do
    if [ $# -gt 0 ] && [[ ! " $* " =~ " $tag " ]]; then continue; fi
    echo "$tag $python"
done < <(list_trees) | build_trees
