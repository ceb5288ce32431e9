"""The leak check of debug interpreters: a test that keeps one more object
per run fails, clean tests pass, however their fixtures are scoped, and a
test that cannot be repeated still reports its own outcome."""
import os
import subprocess
import sys
import textwrap

import pytest

pytestmark = pytest.mark.skipif(not hasattr(sys, "gettotalrefcount"), reason="needs a debug interpreter")

TESTS = '''
import pytest

KEPT = []
SEEN = []


@pytest.fixture(scope="module")
def wide():
    return object()


@pytest.fixture
def narrow(wide):
    return [wide]


def test_keeps_one_object_per_run():
    KEPT.append(object())


def test_makes_and_drops_a_cycle():
    cycle = [object()]
    cycle.append(cycle)


@pytest.mark.parametrize("n", range(3))
def test_uses_fixtures_of_two_scopes(narrow, n):
    assert narrow


def test_holds_only_once():
    SEEN.append(1)
    assert len(SEEN) == 1
'''


def test_leaks_fail_and_the_rest_keeps_its_outcome(tmp_path):
    here = os.path.dirname(os.path.abspath(__file__))
    (tmp_path / "conftest.py").write_text(textwrap.dedent('''
        from support import refleaks

        def pytest_configure(config):
            config.pluginmanager.register(refleaks.plugin_from_environment(), "velto-refleaks")
    '''))
    (tmp_path / "test_cases.py").write_text(TESTS)
    env = dict(os.environ, VELTO_REFLEAKS="1", PYTHONPATH=os.pathsep.join([here, os.environ.get("PYTHONPATH", "")]))
    done = subprocess.run([sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q", "-rf", "-p", "no:xdist",
                           str(tmp_path)], env=env, cwd=str(tmp_path), capture_output=True, text=True, timeout=120)
    failed = sorted(line.split("::")[1].split(" ")[0] for line in done.stdout.splitlines() if line.startswith("FAILED"))
    assert failed == ["test_keeps_one_object_per_run"], done.stdout + done.stderr
    assert "the total reference count grew by" in done.stdout
    assert "1 failed, 5 passed" in done.stdout
