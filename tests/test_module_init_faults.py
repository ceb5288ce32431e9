"""Each failing step of a namespace module's initialisation ends the import
with its number and the module or type it names (ZORVEX_VELTO_FAULT_INIT
fails the step named in it), and takes the modules it entered in
sys.modules out again."""
import pytest

MODULE_ERROR = "Module initialization internal error (%d) <%s>"
TYPE_ERROR = "Type initialization internal error (%d) <%s>"


def cases(module, enum, cls, collection):
    # (code, the name the fault is set on, the message of the failure)
    return [
        (-1003, module, MODULE_ERROR % (-1003, module)),
        (-1022, module + ".__package__", MODULE_ERROR % (-1022, module)),
        (-1013, module + "." + enum, TYPE_ERROR % (-1013, module + "." + enum)),
        (-1014, module + "." + enum, TYPE_ERROR % (-1014, module + "," + module + "." + enum)),
        (-1015, module + "." + cls, TYPE_ERROR % (-1015, module + "." + cls)),
        (-1016, module + "." + cls, TYPE_ERROR % (-1016, module + "." + cls)),
        (-1021, module + "." + cls, TYPE_ERROR % (-1021, module + "." + cls)),
        (-1014, module + "." + cls, TYPE_ERROR % (-1014, module + "," + module + "." + cls)),
        (-1017, module + "." + collection, TYPE_ERROR % (-1017, module + "." + collection)),
        (-1018, module + "." + collection, TYPE_ERROR % (-1018, module + "." + collection)),
    ]


DRAWING_MODULE = "zorvex.velto.drawing"
# The drawing module also creates its nested modules.
DRAWING = [
    (-1003, DRAWING_MODULE, MODULE_ERROR % (-1003, DRAWING_MODULE)),
    (-1003, DRAWING_MODULE + ".equations", MODULE_ERROR % (-1003, DRAWING_MODULE + ".equations")),
    (-1002, DRAWING_MODULE + ".texts", MODULE_ERROR % (-1002, DRAWING_MODULE + "," + DRAWING_MODULE + ".texts")),
    (-1015, DRAWING_MODULE + ".ArcShape", TYPE_ERROR % (-1015, DRAWING_MODULE + ".ArcShape")),
    (-1013, DRAWING_MODULE + ".AutoShapeType", TYPE_ERROR % (-1013, DRAWING_MODULE + ".AutoShapeType")),
    (-1014, DRAWING_MODULE + ".MsoDrawingType",
     TYPE_ERROR % (-1014, DRAWING_MODULE + "," + DRAWING_MODULE + ".MsoDrawingType")),
    (-1017, DRAWING_MODULE + ".ShapeCollection", TYPE_ERROR % (-1017, DRAWING_MODULE + ".ShapeCollection")),
    (-1018, DRAWING_MODULE + ".TextBoxCollection", TYPE_ERROR % (-1018, DRAWING_MODULE + ".TextBoxCollection")),
    (-1016, DRAWING_MODULE + ".Shape", TYPE_ERROR % (-1016, DRAWING_MODULE + ".Shape")),
    (-1021, DRAWING_MODULE + ".GroupShape", TYPE_ERROR % (-1021, DRAWING_MODULE + ".GroupShape")),
    (-1014, DRAWING_MODULE + ".TextBox", TYPE_ERROR % (-1014, DRAWING_MODULE + "," + DRAWING_MODULE + ".TextBox")),
    (-1022, DRAWING_MODULE + ".__package__", MODULE_ERROR % (-1022, DRAWING_MODULE)),
    (-1022, DRAWING_MODULE + ".__path__", MODULE_ERROR % (-1022, DRAWING_MODULE)),
]

RENDERING_MODULE = "zorvex.velto.rendering"
SECURITY_MODULE = RENDERING_MODULE + ".pdfsecurity"
SECURITY_OPTIONS = SECURITY_MODULE + ".PdfSecurityOptions"
# The rendering module creates pdfsecurity first; neither has a collection.
RENDERING = [case for case in cases(RENDERING_MODULE, "PdfCompliance", "SheetSet", "") if case[0] not in (-1017, -1018)] + [
    (-1022, RENDERING_MODULE + ".__path__", MODULE_ERROR % (-1022, RENDERING_MODULE)),
    (-1003, SECURITY_MODULE, MODULE_ERROR % (-1003, SECURITY_MODULE)),
    (-1002, SECURITY_MODULE, MODULE_ERROR % (-1002, RENDERING_MODULE + "," + SECURITY_MODULE)),
    (-1015, SECURITY_OPTIONS, TYPE_ERROR % (-1015, SECURITY_OPTIONS)),
    (-1016, SECURITY_OPTIONS, TYPE_ERROR % (-1016, SECURITY_OPTIONS)),
    (-1021, SECURITY_OPTIONS, TYPE_ERROR % (-1021, SECURITY_OPTIONS)),
    (-1014, SECURITY_OPTIONS, TYPE_ERROR % (-1014, SECURITY_MODULE + "," + SECURITY_OPTIONS)),
    (-1022, SECURITY_MODULE + ".__package__", MODULE_ERROR % (-1022, SECURITY_MODULE)),
]

CASES = (DRAWING + RENDERING + cases("zorvex.velto.charts", "ChartType", "Chart", "ChartCollection")
         + cases("zorvex.velto.pivot", "PivotFieldType", "PivotTable", "PivotTableCollection")
         + cases(DRAWING_MODULE + ".texts", "BulletType", "TextParagraph", "TextTabStopCollection")
         + [(-1003, "zorvex.velto.settings", MODULE_ERROR % (-1003, "zorvex.velto.settings")),
            (-1015, "zorvex.velto.settings.PivotGlobalizationSettings",
             TYPE_ERROR % (-1015, "zorvex.velto.settings.PivotGlobalizationSettings"))])


@pytest.mark.parametrize("code, name, message", CASES, ids=["%d-%s" % (c[0], c[1]) for c in CASES])
def test_each_failing_step_of_a_namespace_module_ends_the_import(run, code, name, message):
    result = run("""
        try:
            import zorvex.velto
        except ImportError as e:
            while e is not None:
                print(e)
                e = e.__cause__
    """, env={"ZORVEX_VELTO_FAULT_INIT": "%d:%s" % (code, name)})
    assert result.returncode == 0, result
    assert result.lines == ["One or more errors occurred while loading the module 'zorvex.velto' (-1006)",
                            message, "injected initialization fault (%d) <%s>" % (code, name)]


# What a failed import leaves in sys.modules under the package's name, then
# what a second import (the fault switched off) enters: every entry must be
# the module the new root reaches by attribute, and the module must work.
LEFT_BEHIND = r"""
import functools, os, sys
def entries():
    return sorted(n for n in sys.modules if n == "zorvex.velto" or n.startswith("zorvex.velto."))
try:
    import zorvex.velto
    print("imported")
except ImportError as e:
    print(entries())
os.environ.pop("ZORVEX_VELTO_FAULT_STEP", None)
os.environ.pop("ZORVEX_VELTO_FAULT_INIT", None)
import zorvex.velto as velto
import zorvex.velto.drawing.texts
reached = [sys.modules[n] is functools.reduce(getattr, n.split(".")[2:], velto) for n in entries()]
print(len(reached) > 20 and all(reached), velto.Workbook().worksheets.get(0).name)
"""


@pytest.mark.parametrize("variable, value", [
    ("ZORVEX_VELTO_FAULT_STEP", "-1005"),  # every namespace module built and entered
    ("ZORVEX_VELTO_FAULT_STEP", "-1019"),  # the last step
    ("ZORVEX_VELTO_FAULT_INIT", "-1003:zorvex.velto.settings"),
    ("ZORVEX_VELTO_FAULT_INIT", "-1015:zorvex.velto.pivot.PivotTable"),
    ("ZORVEX_VELTO_FAULT_INIT", "-1002:" + DRAWING_MODULE + ".texts"),  # a nested module entered, its parent not
    ("ZORVEX_VELTO_FAULT_INIT", "-1022:" + DRAWING_MODULE + ".__path__"),  # all its nested modules entered
])
def test_a_failed_import_takes_its_modules_out_and_the_next_starts_clean(run, variable, value):
    result = run(LEFT_BEHIND, env={variable: value})
    assert result.returncode == 0, result
    assert result.lines == ["[]", "True Sheet1"]
