"""Document properties, workbook metadata, custom XML parts, smart tags and
digital signatures: what the four modules register at import, that the four
namespaces hold these types and no more, and which types a missing entry
point takes down. Each type's identity, binding order and Python names are
in tests/manifests/document_parts.txt."""
import enum
import importlib
import os

import pytest


from support.startup import check_missing_member


# module: its public attributes in the order the module adds them.
MODULES = {
    "properties": """PropertyType BuiltInDocumentPropertyCollection ContentTypeProperty ContentTypePropertyCollection
        CustomDocumentPropertyCollection CustomProperty CustomPropertyCollection DocumentProperty
        DocumentPropertyCollection""",
    "metadata": "MetadataType MetadataOptions WorkbookMetadata",
    "markup": """SmartTagShowType CustomXmlPart CustomXmlPartCollection SmartTag SmartTagCollection SmartTagOptions
        SmartTagProperty SmartTagPropertyCollection SmartTagSetting""",
    "digitalsignatures": "XAdESType DigitalSignature DigitalSignatureCollection",
}
NAMESPACES = {"properties": "Properties", "metadata": "Metadata", "markup": "Markup",
              "digitalsignatures": "DigitalSignatures"}

TYPED = {"_IterableWrapper", "_IColWrapper"}
# class: the interop types of both interface markers, in the order set.
INTERFACES = {
    "SmartTagSetting": ["_IListWrapper", "_IColWrapper", "_IterableWrapper"],
    "DigitalSignatureCollection": ["_IterableWrapper"],
}


def test_the_four_namespaces_hold_these_types_and_no_more(api):
    described = [t for t in api.types if t.namespace.rsplit(".", 1)[-1] in NAMESPACES.values()]
    assert sorted(t.name for t in described) == sorted(n for names in MODULES.values() for n in names.split())
    assert sum(t.kind == "enum" for t in described) == 4
    assert sum(len(t.entries) for t in described) == 360


@pytest.mark.parametrize("module", sorted(MODULES))
def test_modules_register_their_types_with_their_markers(velto, probe, module):
    mod = getattr(velto, module)
    assert mod is importlib.import_module("zorvex.velto." + module)
    assert (mod.__package__, hasattr(mod, "__path__")) == ("zorvex.velto", False)
    assert [n for n in vars(mod) if not n.startswith("_")] == MODULES[module].split()
    assert not any(callable(v) and not isinstance(v, type) for v in vars(mod).values())
    for name in MODULES[module].split():
        cls = getattr(mod, name)
        assert cls.__module__ == mod.__name__, name
        if isinstance(cls, enum.EnumMeta):
            assert vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis
            continue
        assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
        marked = INTERFACES.get(name, TYPED if name.endswith("Collection") else None)
        if marked is None:
            assert "_additional_interfaces" not in vars(cls) and "_implicit_interfaces" not in vars(cls), name
        else:
            for marker in ("_additional_interfaces", "_implicit_interfaces"):
                assert {t.__name__ for t in vars(cls)[marker]} == set(marked), (name, marker)


def test_enumerations_are_of_their_own_kind(velto):
    from zorvex.velto import digitalsignatures, markup, metadata, properties
    assert issubclass(metadata.MetadataType, enum.IntFlag)
    for e in (properties.PropertyType, markup.SmartTagShowType, digitalsignatures.XAdESType):
        assert issubclass(e, enum.IntEnum) and not issubclass(e, enum.IntFlag)
    assert properties.PropertyType(4) is properties.PropertyType.STRING
    assert int(metadata.MetadataType.ENCRYPTION | metadata.MetadataType.DOCUMENT_PROPERTIES) == 5
    with pytest.raises(ValueError):
        digitalsignatures.XAdESType(2)


def test_the_kinds_of_a_collection_are_built_on_the_base(velto):
    from zorvex.velto import markup, properties as p
    for kind in (p.CustomDocumentPropertyCollection, p.BuiltInDocumentPropertyCollection):
        assert kind.__mro__[1:] == (p.DocumentPropertyCollection, object)
        # The searches and the capacity are the base's, reached by lookup.
        assert not {"index_of", "copy_to", "last_index_of", "binary_search", "capacity"} & set(vars(kind))
        assert "length" in vars(kind) and "extend" in vars(kind)
    assert markup.SmartTagSetting.__mro__[1].__name__ == "_ColBaseWrapper"


PROPERTY_NAME = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Properties.WrpCs_Document_FCE75CE4.get_Name"
BASE_CAPACITY = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Properties.WrpCs_Document_42F4A1CF.set_Capacity"
PROPERTY_LIST = "Zorvex.Skeinor.Generic.SiApiCntList_FCE75CE4.SqGetItem"
CUSTOM_ADD = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Properties.WrpCs_CustomDo_B1E5264D.call_004_Add"
XML_SELECT = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Markup.WrpCs_CustomXm_9641F249.call_000_SelectByID"
COLBASE = "Zorvex.Skeinor.Interop.SiApiCntList.SqGetItem"
ENUMERABLE = "Zorvex.Skeinor.Interop.SiApiEnumerable.GetEnumerator"
SHOW_TYPE = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Markup.WrpCs_SmartTag_F50C8CB9.btp_GetType"


@pytest.mark.parametrize("hidden, attempt, outcome", [
    (PROPERTY_NAME, "p.DocumentProperty", "own"),
    (PROPERTY_NAME, "p.DocumentPropertyCollection", "valid"),  # the element is no part of the chain
    (BASE_CAPACITY, "p.DocumentPropertyCollection", "own"),
    (BASE_CAPACITY, "p.CustomDocumentPropertyCollection", "chained"),
    (BASE_CAPACITY, "p.BuiltInDocumentPropertyCollection", "chained"),
    (CUSTOM_ADD, "p.CustomDocumentPropertyCollection", "own"),
    (CUSTOM_ADD, "p.BuiltInDocumentPropertyCollection", "valid"),
    (PROPERTY_LIST, "p.BuiltInDocumentPropertyCollection", "chained"),
    (PROPERTY_LIST, "p.ContentTypePropertyCollection", "valid"),
    (XML_SELECT, "m.CustomXmlPartCollection", "own"),
    (COLBASE, "m.SmartTagSetting", "chained"),
    (COLBASE, "m.SmartTagCollection", "valid"),
    (ENUMERABLE, "d.DigitalSignatureCollection", "chained"),
    (ENUMERABLE, "d.DigitalSignature", "valid"),
    (SHOW_TYPE, "m.SmartTagShowType", "own"),
    (SHOW_TYPE, "m.SmartTagOptions", "valid"),
])
def test_a_missing_member_fails_its_type_and_the_types_built_on_it(run, standin, hidden, attempt, outcome):
    check_missing_member(run, standin, "import zorvex.velto.properties as p, zorvex.velto.markup as m, "
                         "zorvex.velto.digitalsignatures as d", hidden, attempt, outcome)
