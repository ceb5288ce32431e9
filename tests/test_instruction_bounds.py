"""The common calls stay within the instructions bench/instruction_bounds.tab
allows them, counted by callgrind on Debian's python3 tree (bench/instructions.py).
A count, unlike a time, does not move with the machine's load."""
import os
import shutil
import subprocess
import sys

import pytest

from support.processes import ROOT, TREE


def test_the_common_calls_stay_within_their_instruction_bounds():
    if os.path.basename(os.path.dirname(TREE)) != "debian-3.11":
        pytest.skip("the bounds are counted on Debian's python3 tree (debian-3.11)")
    if not shutil.which("valgrind"):
        pytest.skip("valgrind is not installed: scripts/common.sh's ensure_packages installs it")
    done = subprocess.run([sys.executable, os.path.join(ROOT, "bench", "instructions.py"), "--tree", TREE, "--check"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
    assert done.returncode == 0, done.stdout
