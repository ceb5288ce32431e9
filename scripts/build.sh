#!/usr/bin/env bash
# Builds the package tree for every interpreter, or only for those named:
#   scripts/build.sh [TAG ...]      (tags as printed by: scripts/build.sh --list)
source "$(dirname "$0")/common.sh"
ensure_packages
mkdir -p "$BUILD_ROOT"
if [ "${1:-}" = "--list" ]; then list_interpreters; exit 0; fi
while read -r tag python; do
    if [ $# -gt 0 ] && [[ ! " $* " =~ " $tag " ]]; then continue; fi
    echo "building $tag"
    build_one "$tag" "$python"
done < <(list_interpreters)
