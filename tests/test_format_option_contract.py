"""The format-specific option types, the one-call conversion and the JSON
range classes: what the six modules that hold them register at import.
Each type's identity, binding order and Python names are in
tests/manifests/format_options.txt."""
import os

import pytest


from support.contract_manifest import check_registered_module
from support.startup import check_missing_member


# module: its public attributes in the order the module adds them
# (enumerations first, then classes, each in name order).
MODULES = {
    "json": "JsonExportHyperlinkType",
    "numbers": "LoadNumbersTableType NumbersLoadOptions",
    "ods": """OdsCellFieldType OdsGeneratorType OdsPageBackgroundGraphicPositionType OdsPageBackgroundGraphicType
        OdsPageBackgroundType OpenDocumentFormatVersionType OdsCellField OdsCellFieldCollection OdsPageBackground""",
    "saving": "SqlScriptOperatorType EbookSaveOptions SqlScriptColumnTypeMap SqlScriptSaveOptions",
    "slides": "AdjustFontSizeForRowType SlideViewType",
    "utility": "ConversionUtility ExportRangeToJsonOptions JsonLayoutOptions JsonUtility",
}
NAMES = [(module, name) for module in sorted(MODULES) for name in MODULES[module].split()]
# The Python base of the classes that derive from a root type.
BASES = {"NumbersLoadOptions": "LoadOptions", "SqlScriptSaveOptions": "SaveOptions",
         "EbookSaveOptions": "HtmlSaveOptions"}


def net_name(module, name):
    return "Zorvex.Velto.%s.%s" % ({"ods": "Ods", "json": "Json"}.get(module, module.capitalize()), name)


def test_the_subsystem_is_complete(api):
    types = [api.by_full[net_name(*n)] for n in NAMES]
    assert (len(types), sum(t.kind == "enum" for t in types)) == (22, 11)
    assert sum(len(t.entries) for t in types) == 241


@pytest.mark.parametrize("name", sorted(MODULES))
def test_modules_register_their_types_with_their_markers(velto, probe, standin, name):
    _, classes = check_registered_module(getattr(velto, name), MODULES[name].split())
    for cls in classes:
        attr = cls.__name__
        base = cls.__bases__[0]
        assert (base.__name__ if base is not object else None) == BASES.get(attr), attr
        if not attr.endswith("Collection"):
            assert "_additional_interfaces" not in vars(cls) and "_implicit_interfaces" not in vars(cls)
        # Registered under its .NET name: a handle of that type comes back as this class.
        type_id = 0x3D5000000 + NAMES.index((name, attr))
        assert type(probe.write_tpo(standin.new_object(net_name(name, attr)), type_id)) is cls


@pytest.mark.parametrize("path", ["utility.ConversionUtility", "ods.OdsCellField"])
def test_types_without_a_constructor_refuse_one(velto, path):
    module, _, name = path.partition(".")
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        getattr(getattr(velto, module), name)()


@pytest.mark.parametrize("path", ["utility.ExportRangeToJsonOptions", "utility.JsonLayoutOptions", "utility.JsonUtility",
                                  "ods.OdsPageBackground", "saving.SqlScriptColumnTypeMap", "saving.SqlScriptSaveOptions",
                                  "numbers.NumbersLoadOptions"])
def test_constructors_without_parameters_refuse_every_argument(velto, path):
    module, _, name = path.partition(".")
    cls = getattr(getattr(velto, module), name)
    assert type(cls()) is cls
    for args, kwargs in [((1,), {}), ((), {"x": 1}), ((velto.LoadFormat.NUMBERS,), {})]:
        with pytest.raises(TypeError, match="argument"):
            cls(*args, **kwargs)


CONVERT = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Utility.WrpCs_Conversi_855098AA.call_001_Convert"
EBOOK = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Saving.WrpCs_EbookSav_F47CA171.ctor_001_EbookSaveOptions"
SAVE_OPTIONS = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_SaveOpti_127A22EC.get_SaveFormat"
HTML_OPTIONS = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_HtmlSave_374772D1.get_PageTitle"
LOAD_OPTIONS = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_LoadOpti_35662940.get_Password"
FIELD_LIST = "Zorvex.Skeinor.Generic.SiApiCntList_519B5A5F.SqGetItem"
FIELD_ROW = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Ods.WrpCs_OdsCellF_519B5A5F.get_Row"
ENUM_CAST = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Ods.WrpCs_OdsCellF_49C96ADB.btp_GetType"


@pytest.mark.parametrize("hidden, attempt, outcome", [
    (CONVERT, "u.ConversionUtility", "own"),
    (LOAD_OPTIONS, "u.ConversionUtility", "valid"),  # the option converters gate themselves
    (EBOOK, "s.EbookSaveOptions", "own"),
    (HTML_OPTIONS, "s.EbookSaveOptions", "chained"),
    (SAVE_OPTIONS, "s.EbookSaveOptions", "chained"),
    (SAVE_OPTIONS, "s.SqlScriptSaveOptions", "chained"),
    (SAVE_OPTIONS, "s.SqlScriptColumnTypeMap", "valid"),
    (LOAD_OPTIONS, "n.NumbersLoadOptions", "chained"),
    (FIELD_LIST, "o.OdsCellFieldCollection", "chained"),
    (FIELD_LIST, "o.OdsCellField", "valid"),
    (FIELD_ROW, "o.OdsCellField", "own"),
    (FIELD_ROW, "o.OdsCellFieldCollection", "valid"),  # the element class is not part of the chain
    (ENUM_CAST, "o.OdsCellFieldType", "own"),
])
def test_a_missing_member_fails_its_type_and_the_types_built_on_it(run, standin, hidden, attempt, outcome):
    check_missing_member(run, standin, "import zorvex.velto.utility as u, zorvex.velto.saving as s, "
                         "zorvex.velto.numbers as n, zorvex.velto.ods as o", hidden, attempt, outcome)


def test_a_broken_enumeration_host_leaves_its_members_and_converters_working(run, standin):
    result = run("""
        import zorvex.velto as v, zorvex.velto.ods as o
        fields = v.Workbook().worksheets[0].vevad.ods_cell_fields
        fields.add(0, 0, o.OdsCellFieldType.TITLE, None)
        print(repr(fields[0].field_type), o.OdsCellFieldType(1).name)
        try:
            fields[0].field_type.get_type()
        except TypeError as e:
            print("refused")
    """, env=standin.startup_env(hide={ENUM_CAST: None}))
    assert result.returncode == 0, result
    assert result.lines == ["<OdsCellFieldType.TITLE: 2> SHEET_NAME", "refused"]
