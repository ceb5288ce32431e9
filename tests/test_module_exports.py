"""The module's dynamic symbols: PyInit_velto, what the probe resolves from
it and what tests look up by name, and nothing else."""
import fnmatch
import glob
import os
import shutil
import subprocess

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))


def symbols(path, *options):
    listing = subprocess.run(["nm", "-D", "--format=posix", *options, path], capture_output=True, text=True,
                             check=True).stdout
    return {line.split()[0].split("@")[0] for line in listing.splitlines() if line.strip()}


@pytest.mark.skipif(shutil.which("nm") is None, reason="needs nm")
def test_only_the_entry_and_what_tests_resolve_are_exported(velto, variants):
    (probe,) = glob.glob(os.path.join(variants, "probe", "_velto_probe*"))
    with open(os.path.join(HERE, "native", "module_exports.txt")) as names:
        looked_up = {line.strip() for line in names if line.strip() and not line.startswith("#")}
    patterns = {name for name in looked_up if "*" in name}
    looked_up -= patterns
    exported = symbols(velto.__file__, "--defined-only")
    matched = {name for name in exported if any(fnmatch.fnmatchcase(name, p) for p in patterns)}
    wanted = symbols(probe, "--undefined-only") | looked_up | matched
    assert "PyInit_velto" in exported
    assert exported - {"PyInit_velto"} <= wanted, sorted(exported - wanted)[:20]
    # What the probe and the tests use from the module is all there.
    assert looked_up <= exported
    assert all(any(fnmatch.fnmatchcase(name, p) for name in exported) for p in patterns)
