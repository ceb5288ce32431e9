"""The charts module as Python sees it: its import forms, the order it registers
its types in, inheritance across modules, pickling, and an import that fails
while the enumerations are built. Each type's identity, binding order and
Python names are in tests/manifests/charts.txt."""
import enum
import sys

import pytest


# ---- the built module ------------------------------------------------------------------------
def test_both_import_forms_give_the_charts_module(run):
    result = run("""
        import sys
        import zorvex.velto.charts
        from zorvex.velto import charts
        m = sys.modules["zorvex.velto.charts"]
        assert m is charts is zorvex.velto.charts
        assert (m.__name__, m.__package__, m.__doc__, hasattr(m, "__path__")) == (
            "zorvex.velto.charts", "zorvex.velto", None, False)
        assert not [v for v in vars(m).values() if callable(v) and not isinstance(v, type)]
        print("ok")
    """)
    assert result.lines == ["ok"], result


def test_module_registers_enumerations_before_classes_each_in_name_order(velto):
    names = [n for n in vars(velto.charts) if not n.startswith("__")]
    enums = [n for n in names if isinstance(vars(velto.charts)[n], enum.EnumMeta)]
    classes = [n for n in names if n not in enums]
    assert names == enums + classes
    assert enums == sorted(enums) and classes == sorted(classes)
    # The series, fill and line formats add enumerations of their own to charts.
    assert set(enums) >= {"ChartLineFormattingType", "FormattingType"}
    assert not {"ImageType", "DataLabelShapeType"} & set(names)


def test_inheritance_chains_cross_into_the_drawing_module(velto):
    charts, drawing = velto.charts, velto.drawing
    assert charts.Walls.__mro__ == (charts.Walls, charts.Floor, drawing.Area, object)
    assert charts.Title.__mro__ == (charts.Title, charts.ChartTextFrame, charts.ChartFrame, object)


def test_enumeration_members_pickle_by_their_module(velto):
    import pickle

    for member in (velto.charts.ChartType.PIE, velto.drawing.ImageType.GIF, velto.charts.DisplayUnitType.CUST):
        assert pickle.loads(pickle.dumps(member)) is member


def test_a_failing_enumeration_builder_ends_the_import_with_its_code(run):
    result = run("""
        import enum
        real = enum.IntEnum
        def refusing(name, pairs):
            if name == "TimeUnit":
                raise RuntimeError("no TimeUnit")
            return real(name, pairs)
        enum.IntEnum = refusing
        try:
            import zorvex.velto
        except ImportError as error:
            chain, e = [], error
            while e is not None:
                chain.append(str(e))
                e = e.__cause__
            print(chain)
    """)
    assert result.lines == [str(["One or more errors occurred while loading the module 'zorvex.velto' (-1006)",
                                 "Type initialization internal error (-1013) <zorvex.velto.charts.TimeUnit>",
                                 "no TimeUnit"])], result
