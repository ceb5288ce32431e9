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
