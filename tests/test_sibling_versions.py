"""Version checks of the sibling modules against the referenced 24.5.3.0."""
import pytest
import velto_standin as standin

from support.startup import import_outcome

NUMBERS = {"pycanvas": -1009, "pymirror": -1009, "pymerrow": -1008}
LOWER = (
    "Unable to import module dependencies. Cannot import the zorvex.{0} module. The zorvex.{0} module found has a "
    "version ('{1}') that is lower than the referenced version of that module ('24.5.3.0')."
)
NOT_COMPATIBLE = (
    "Unable to import module dependencies. Cannot import the zorvex.{0} module. The installed version of the module "
    "('{1}') is not compatible with the referenced vesion of the module ('24.5.3.0'). The installed version of the "
    "module is not compatible with the module versions < '{2}'. Update dendend module 'zorvex.velto' to a latest "
    "version."
)

# (version, threshold, expected cause template or None for accepted)
CASES = [
    ("24.5.3.0", "24.5.3.0", None),
    ("25.0.0.0", "1.0.0.0", None),
    ("25.-1.-1.-1", "24.5.3.0", None),
    ("24.5.2.9", "22.6.0.0", LOWER),
    ("24.4.9.9", "22.6.0.0", LOWER),
    ("24.5.3.1", "24.6.0.0", NOT_COMPATIBLE),
    ("26.0.0.0", "24.5.3.1", NOT_COMPATIBLE),
]


@pytest.mark.parametrize("sibling", sorted(NUMBERS))
@pytest.mark.parametrize("version,threshold,template", CASES)
def test_sibling_version_check(sibling, version, threshold, template):
    outcome = import_outcome(
        env=standin.startup_env(versions={sibling: version}, thresholds={sibling: threshold})
    )
    if template is None:
        assert outcome.ok, outcome.chain
        return
    assert outcome.number == NUMBERS[sibling]
    assert outcome.cause == ["ImportError", template.format(sibling, version, threshold)]
