"""Running code in a fresh interpreter with the package tree on its path:
the start-up is tested this way, since the module starts only once per
process."""
import os
import subprocess
import sys
import textwrap

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TREE = os.environ.get("VELTO_TREE", "")
VARIANTS = os.environ.get("VELTO_VARIANTS", "")

# Variables of the start-up that a test sets deliberately; the parent's own
# values never leak into a subprocess.
STARTUP_VARIABLES = ("COREHOST_TRACE", "NETCORE_WRAPPER_NETCORE_DIR_zorvex", "NETCORE_WRAPPER_ASSEMBLY_DIR_zorvex")


class Run:
    """The outcome of a subprocess run."""

    def __init__(self, completed):
        self.returncode = completed.returncode
        self.stdout = completed.stdout
        self.stderr = completed.stderr

    @property
    def lines(self):
        out = self.stdout if isinstance(self.stdout, str) else self.stdout.decode()
        return out.splitlines()

    def __repr__(self):
        return "Run(rc=%r)\n--- stdout\n%s\n--- stderr\n%s" % (self.returncode, self.stdout, self.stderr)


def run_python(code, env=None, executable=None, cwd=None, text=True, timeout=120):
    """Runs code in a fresh interpreter with the package tree on its path.

    With text=False stdout and stderr stay bytes, line ends untouched; a run
    that outlasts the timeout fails the test with TimeoutExpired."""
    full_env = {k: v for k, v in os.environ.items() if k not in STARTUP_VARIABLES and not k.startswith("ZVX_")}
    full_env.pop("ZORVEX_VELTO_FAULT_STEP", None)
    paths = [TREE, os.path.join(ROOT, "platform", "control")]
    if VARIANTS:
        paths.append(os.path.join(VARIANTS, "probe"))
    full_env["PYTHONPATH"] = os.pathsep.join(paths + [full_env.get("PYTHONPATH", "")])
    full_env["ZVX_STANDIN_CALL_LOG"] = "1"  # children that read the call log see it from the start
    full_env.update(env or {})
    completed = subprocess.run(
        [executable or sys.executable, "-c", textwrap.dedent(code)],
        env=full_env,
        cwd=cwd,
        capture_output=True,
        text=text,
        timeout=timeout,
    )
    return Run(completed)
