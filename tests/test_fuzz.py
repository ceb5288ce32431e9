"""The whole API with arbitrary arguments (tests/support/fuzz_api.py), in a child
process so that a crash or a sanitizer's abort shows as its exit status.
VELTO_FUZZ_SEED and VELTO_FUZZ_ROUNDS pass through to it."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def test_arbitrary_arguments_never_crash_nor_raise_system_errors(run):
    done = run("""
        import runpy, sys
        sys.argv = [%r]
        runpy.run_path(sys.argv[0], run_name="__main__")
    """ % os.path.join(HERE, "support", "fuzz_api.py"), env={"VELTO_FUZZ_ROUNDS": os.environ.get("VELTO_FUZZ_ROUNDS", "1")},
        # One round takes about 110 s on the debug interpreter when every core is busy.
        timeout=600)
    assert done.returncode == 0, done
    assert "findings" in done.stdout and "SystemError" not in done.stdout, done


def test_a_call_that_took_its_arguments_is_made_again_at_each_boundary_of_each_number():
    import math

    from support import fuzz_api

    fuzzer, seen = fuzz_api.Fuzzer(1), []
    fuzzer.attempt("f", lambda *args: seen.append(args), 5, "x", 1.5)
    fuzzer.attempt("f", lambda *args: seen.append(args), 6, "y", 2.5)  # each place gets its boundaries once
    counts = {value for value, text, _ in seen if text == "x" and _ == 1.5}
    sizes = [size for value, text, size in seen if (value, text) == (5, "x")]
    assert counts == set(fuzz_api.INT_BOUNDARIES) | {5}
    assert {2**31 - 1, -(2**31), 2**64 - 1, -(2**63), 0, -1} <= counts
    assert sum(math.isnan(s) for s in sizes) == 1 and {math.inf, -math.inf, 0.0, -1.0} <= set(sizes)
    assert len(seen) == 2 + len(fuzz_api.INT_BOUNDARIES) + len(fuzz_api.FLOAT_BOUNDARIES)
