"""A few paths through the cell-grid types of the built module and the stand-in:
construction refused where nothing is described, the static settings of the
grid helper, the value type's factory and handle, and enumeration
properties. Each type's identity, binding order and Python names are in
tests/manifests/grid.txt."""
import gc

import pytest
from support.handles import HandleCount


@pytest.mark.parametrize("name", ["Vevad", "Cell", "Range", "Row", "Column", "UnionRange", "CellRichValue",
                                  "VevadHelper", "Outline", "SubtotalSetting"])
def test_types_without_constructor_refuse_construction(velto, name):
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(velto, name)()


@pytest.fixture
def probe_settings():
    import _velto_probe

    return _velto_probe.vevad_helper_setting


HELPER = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_VevadHel_68546835."


@pytest.mark.parametrize("name, value", [
    ("dpi", 96.5), ("significant_digits", 17), ("is_cloud_platform", True),
    ("startup_path", "/opt/start"), ("library_path", None),
])
def test_static_setting_round_trips_through_the_stand_in(velto, standin, probe_settings, name, value):
    getattr(velto.VevadHelper, "set_" + name)(value)
    standin.clear_log()
    got = probe_settings(name)
    assert got == value and type(got) is type(value)
    net = {"dpi": "DPI"}.get(name, "".join(p.title() for p in name.split("_")))
    assert standin.call_log() == [(HELPER + "getsa_" + net, [])]


def test_static_factory_setting_keeps_the_installed_object(velto, probe_settings):
    factory = velto.CustomImplementationFactory()
    velto.VevadHelper.set_custom_implementation_factory(factory)
    read = probe_settings("custom_implementation_factory")
    assert type(read) is velto.CustomImplementationFactory and read == factory and read is not factory
    velto.VevadHelper.set_custom_implementation_factory(None)
    assert probe_settings("custom_implementation_factory") is None


@pytest.mark.parametrize("setter, value, message", [
    ("set_dpi", 96, "numeric argument expected, got 'int'"),
    ("set_significant_digits", True, "integer argument expected, got 'bool'"),
    ("set_is_cloud_platform", 1, "can't build bool from 'int'"),
    ("set_custom_implementation_factory", 5, "can't build CustomImplementationFactory value from 'int'"),
])
def test_static_setter_refuses_the_wrong_kind_before_calling(velto, standin, setter, value, message):
    standin.clear_log()
    with pytest.raises(TypeError, match="^%s$" % message):
        getattr(velto.VevadHelper, setter)(value)
    assert standin.call_log() == []


def test_static_setting_is_no_writable_class_attribute(velto, standin, probe_settings):
    velto.VevadHelper.set_dpi(72.0)
    with pytest.raises(TypeError):
        velto.VevadHelper.dpi = 1.0
    assert probe_settings("dpi") == 72.0


AREA = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_CellArea_FAC80651."


@pytest.mark.parametrize("args, kwargs, entry, logged", [
    ((0, 0, 2, 3), {}, "call_000_CreateCellArea", ["0", "0", "2", "3"]),
    ((), {"start_row": 1, "start_column": 2, "end_row": 3, "end_column": 4}, "call_000_CreateCellArea",
     ["1", "2", "3", "4"]),
    (("A1", "C3"), {}, "call_001_CreateCellArea", ["'A1'", "'C3'"]),
    ((None, None), {}, "call_001_CreateCellArea", ["None", "None"]),
])
def test_static_factory_of_the_value_type_picks_its_overload(velto, standin, args, kwargs, entry, logged):
    standin.clear_log()
    if None in args:
        # The engine refuses null cell names; the overload chosen is the point.
        with pytest.raises(RuntimeError, match="ArgumentNullException"):
            velto.CellArea.create_cell_area(*args, **kwargs)
    else:
        area = velto.CellArea.create_cell_area(*args, **kwargs)
        assert type(area) is velto.CellArea
    assert standin.call_log() == [(AREA + entry, logged)]


@pytest.mark.parametrize("args", [("A1", 3), ("A1", "B2", 3, 4), (True, 0, 0, 0)])
def test_static_factory_without_a_fitting_overload_lists_both_failures(velto, standin, args):
    standin.clear_log()
    with pytest.raises(TypeError) as info:
        velto.CellArea.create_cell_area(*args)
    assert len(info.value.args) == 1 and len(info.value.args[0]) == 2
    assert standin.call_log() == []


def test_value_type_releases_its_handle_as_a_value(velto, standin):
    before = HandleCount(standin)
    area = velto.CellArea()
    area.__init__()
    assert before.made == 1
    del area
    gc.collect()
    assert before.made == 0


CELL_VALUE = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_CellValu_0ECC2A49."


def test_enumeration_property_converts_both_ways(velto, standin):
    value = velto.CellValue()
    standin.clear_log()
    value.type = velto.CellValueType.IS_STRING
    read = value.type
    assert read is velto.CellValueType.IS_STRING
    assert [(m[len(CELL_VALUE):], a[1:]) for m, a in standin.call_log()] == [("set_Type", ["8"]),
                                                                               ("get_Type", [])]


@pytest.mark.parametrize("value, type_name", [
    (8, "int"), (True, "bool"), (None, "NoneType"), ("IS_STRING", "str"),
])
def test_enumeration_setter_takes_members_only(velto, value, type_name):
    value_object = velto.CellValue()
    with pytest.raises(TypeError, match="^can't build CellValueType value from '%s'$" % type_name):
        value_object.type = value


def test_member_of_another_enumeration_is_refused(velto):
    options = velto.AutoFitterOptions()
    with pytest.raises(TypeError, match="can't build AutoFitMergedVevadType value from 'AutoFitWrappedTextType'"):
        options.auto_fit_merged_vevad_type = velto.AutoFitWrappedTextType.PARAGRAPH
    options.auto_fit_merged_vevad_type = velto.AutoFitMergedVevadType.EACH_LINE
    assert options.auto_fit_merged_vevad_type is velto.AutoFitMergedVevadType.EACH_LINE
