"""How the time of a road grows with the number of elements it walks: the
ratio of its time at two sizes on the same machine, each the best of a few
runs, never an absolute time. Debug and sanitizer trees skip it: what they
time is their instrumentation, not the road."""
import gc
import os
import sys
import time

import pytest

timed_tree = pytest.mark.skipif(
    hasattr(sys, "gettotalrefcount")
    or any(tag in os.environ.get("VELTO_TREE", "") for tag in ("sanitize", "-dbg"))
    or "asan" in os.environ.get("LD_PRELOAD", ""),
    reason="a debug or sanitizer build times its instrumentation, not the road")


def best_time(prepare, size, runs):
    """The shortest of `runs` runs of the road that prepare(size) returns,
    each prepared afresh and outside the time, in this thread's CPU time:
    on a shared machine the wall clock also counts the turns of others."""
    best = None
    for _ in range(runs):
        road = prepare(size)
        gc.collect()
        start = time.thread_time()
        road()
        spent = time.thread_time() - start
        best = spent if best is None else min(best, spent)
    return best


def growth(prepare, small, large, runs=5, most=None, tries=3):
    """How many times longer the road takes at `large` elements than at `small`.
    Given `most`, a ratio past it is measured again, up to `tries` times in
    all: a slow spell of a shared machine passes, while a road that grows
    with the square of its elements is past it every time."""
    best_time(prepare, small, 1)  # warm: the first run pays for what any run would reuse
    ratio = None
    for _ in range(tries):
        ratio = best_time(prepare, large, runs) / best_time(prepare, small, runs)
        if most is None or ratio <= most:
            break
    return ratio
