"""Members of the workbook, sheet and grid types that take or return types of
other namespaces (pivot tables, charts, shapes, properties, ...), which exist
so far only as identity entries: each member reaches its entry point, and what
it returns is an object of the right type in the right module."""
import gc
import importlib

import pytest

from support.refused import refusal

@pytest.fixture
def objects(velto, probe, standin):
    wb = velto.Workbook(velto.FileFormatType.CSV)
    sheets = wb.worksheets
    sheet = sheets.get(0)
    grid = sheet.vevad
    cell = grid.get(0, 0)
    return {"Workbook": wb, "WorkbookSettings": wb.settings, "Worksheet": sheet, "WorksheetCollection": sheets,
            "Vevad": grid, "Cell": cell, # The stand-in keeps no rich values: a rich value of its own.
            "CellRichValue": probe.wrap(standin.new_object("Zorvex.Velto.CellRichValue"), velto.CellRichValue), "Range": grid.create_range("A1:B2")}


def identity_type(path):
    module, _, name = path.rpartition(".")
    return getattr(importlib.import_module(module), name)


# ---- results of identity types ------------------------------------------------------------
# The stand-in makes one object of the declared type on the first read of a
# class property or method result.
CLASS_RESULTS = [
    ("Workbook", lambda o: o.get_digital_signature(), "call_000_GetDigitalSignature",
     "zorvex.velto.digitalsignatures.DigitalSignatureCollection"),
    ("Workbook", lambda o: o.vba_project, "get_VbaProject", "zorvex.velto.vba.VbaProject"),
    ("Workbook", lambda o: o.built_in_document_properties, "get_BuiltInDocumentProperties",
     "zorvex.velto.properties.BuiltInDocumentPropertyCollection"),
    ("Workbook", lambda o: o.custom_document_properties, "get_CustomDocumentProperties",
     "zorvex.velto.properties.CustomDocumentPropertyCollection"),
    ("Workbook", lambda o: o.content_type_properties, "get_ContentTypeProperties",
     "zorvex.velto.properties.ContentTypePropertyCollection"),
    ("Workbook", lambda o: o.custom_xml_parts, "get_CustomXmlParts", "zorvex.velto.markup.CustomXmlPartCollection"),
    ("Workbook", lambda o: o.data_mashup, "get_DataMashup", "zorvex.velto.querytables.DataMashup"),
    ("Workbook", lambda o: o.data_connections, "get_DataConnections",
     "zorvex.velto.externalconnections.ExternalConnectionCollection"),
    ("Workbook", lambda o: o.data_model, "get_DataModel", "zorvex.velto.datamodels.DataModel"),
    ("Worksheet", lambda o: o.pivot_tables, "get_PivotTables", "zorvex.velto.pivot.PivotTableCollection"),
    ("Worksheet", lambda o: o.list_objects, "get_ListObjects", "zorvex.velto.tables.ListObjectCollection"),
    ("Worksheet", lambda o: o.sparkline_groups, "get_SparklineGroups",
     "zorvex.velto.charts.SparklineGroupCollection"),
    ("Worksheet", lambda o: o.charts, "get_Charts", "zorvex.velto.charts.ChartCollection"),
    ("Worksheet", lambda o: o.pictures, "get_Pictures", "zorvex.velto.drawing.PictureCollection"),
    ("Worksheet", lambda o: o.text_boxes, "get_TextBoxes", "zorvex.velto.drawing.TextBoxCollection"),
    ("Worksheet", lambda o: o.check_boxes, "get_CheckBoxes", "zorvex.velto.drawing.CheckBoxCollection"),
    ("Worksheet", lambda o: o.ole_objects, "get_OleObjects", "zorvex.velto.drawing.OleObjectCollection"),
    ("Worksheet", lambda o: o.shapes, "get_Shapes", "zorvex.velto.drawing.ShapeCollection"),
    ("Worksheet", lambda o: o.slicers, "get_Slicers", "zorvex.velto.slicers.SlicerCollection"),
    ("Worksheet", lambda o: o.timelines, "get_Timelines", "zorvex.velto.timelines.TimelineCollection"),
    ("Worksheet", lambda o: o.custom_properties, "get_CustomProperties",
     "zorvex.velto.properties.CustomPropertyCollection"),
    ("Worksheet", lambda o: o.smart_tag_setting, "get_SmartTagSetting", "zorvex.velto.markup.SmartTagSetting"),
    ("WorksheetCollection", lambda o: o.web_extension_task_panes, "get_WebExtensionTaskPanes",
     "zorvex.velto.webextensions.WebExtensionTaskPaneCollection"),
    ("WorksheetCollection", lambda o: o.web_extensions, "get_WebExtensions",
     "zorvex.velto.webextensions.WebExtensionCollection"),
    ("WorksheetCollection", lambda o: o.built_in_document_properties, "get_BuiltInDocumentProperties",
     "zorvex.velto.properties.BuiltInDocumentPropertyCollection"),
    ("WorksheetCollection", lambda o: o.custom_document_properties, "get_CustomDocumentProperties",
     "zorvex.velto.properties.CustomDocumentPropertyCollection"),
    ("WorksheetCollection", lambda o: o.table_styles, "get_TableStyles", "zorvex.velto.tables.TableStyleCollection"),
    ("WorksheetCollection", lambda o: o.revision_logs, "get_RevisionLogs",
     "zorvex.velto.revisions.RevisionLogCollection"),
    ("Vevad", lambda o: o.ods_cell_fields, "get_OdsCellFields", "zorvex.velto.ods.OdsCellFieldCollection"),
]


@pytest.mark.parametrize("owner, read, entry, result_type", CLASS_RESULTS,
                         ids=["%s-%s" % (row[0], row[2]) for row in CLASS_RESULTS])
def test_results_are_objects_of_the_type_in_its_own_module(objects, calls, owner, read, entry, result_type):
    got = read(objects[owner])
    assert calls.of(owner) == [(entry, [])]
    cls = identity_type(result_type)
    assert type(got) is cls
    # the type lives in its namespace's module and nowhere else
    assert cls.__module__ + "." + cls.__name__ == result_type
    assert not hasattr(importlib.import_module("zorvex.velto"), cls.__name__)


def test_the_same_child_comes_back_as_a_new_python_object(objects):
    sheet = objects["Worksheet"]
    first, second = sheet.pivot_tables, sheet.pivot_tables
    assert first is not second and first == second


# ---- arguments of identity types ------------------------------------------------------------
@pytest.mark.parametrize("owner, call, entry, args, result", [
    ("Workbook", lambda v, o: o.set_digital_signature(None), "call_000_SetDigitalSignature", ["null"], None),
    ("Workbook", lambda v, o: o.add_digital_signature(digital_signature_collection=None),
     "call_000_AddDigitalSignature", ["null"], None),
])
def test_identity_arguments_take_none_as_a_null_handle(velto, objects, calls, owner, call, entry, args, result):
    got = call(velto, objects[owner])
    assert calls.of(owner) == [(entry, args)]
    assert got is result


def test_a_result_object_goes_back_as_its_own_handle(objects, calls):
    wb = objects["Workbook"]
    signatures = wb.get_digital_signature()
    wb.set_digital_signature(signatures)
    wb.add_digital_signature(signatures)
    logged = calls.of("Workbook")
    assert [name for name, _ in logged] == ["call_000_GetDigitalSignature", "call_000_SetDigitalSignature",
                                            "call_000_AddDigitalSignature"]
    # both calls see one live .NET object, not a null handle
    assert logged[1][1] == logged[2][1] and logged[1][1] != ["null"]


@pytest.mark.parametrize("owner, method, make_args, message", [
    ("Workbook", "set_digital_signature", lambda ob: (ob["Workbook"],),
     "can't build DigitalSignatureCollection value from 'zorvex.velto.Workbook'"),
    ("Workbook", "add_digital_signature", lambda ob: (1,), "can't build DigitalSignatureCollection value from 'int'"),
    ("Worksheet", "get_printing_page_breaks", lambda ob: ("A1",), "can't build ImageOrPrintOptions value from 'str'"),
    # a wrapped object of another namespace that .NET does not take as a rendering option
    ("Range", "to_image", lambda ob: (ob["Workbook"].get_digital_signature(),),
     "can't build ImageOrPrintOptions value from 'zorvex.velto.digitalsignatures.DigitalSignatureCollection'"),
    ("Worksheet", "xml_map_query", lambda ob: ("m.xml", 0), "can't build XmlMap value from 'int'"),
])
def test_identity_arguments_refuse_other_values_before_net_is_called(objects, standin, owner, method, make_args,
                                                                     message):
    args = make_args(objects)
    gc.collect()
    standin.clear_log()
    with pytest.raises(TypeError) as info:
        getattr(objects[owner], method)(*args)
    assert str(info.value) == message
    # only the assignability question may reach .NET, never the member itself
    # (releases of other objects may come at any time)
    assert [m for m, _ in standin.call_log() if not m.endswith((".btp_IsAssignable", ".FreeInstance"))] == []


@pytest.mark.parametrize("owner", ["Worksheet", "WorksheetCollection"])
def test_refresh_pivot_tables_lists_both_refusals(objects, calls, owner):
    with pytest.raises(TypeError) as info:
        objects[owner].refresh_pivot_tables(objects[owner])
    texts = info.value.args[0]
    assert len(texts) == 2
    assert texts[1] == "can't build PivotTableRefreshOption value from 'zorvex.velto.%s'" % owner
    assert calls.of(owner) == []


# ---- what the stand-in does not do ----------------------------------------------------------
# Methods of the modelled types that would answer an object of another
# namespace, or take one, with no behaviour behind them: each reaches .NET
# with its arguments, then is refused.
@pytest.mark.parametrize("owner, call, entry, args, what", [
    ("Cell", lambda o: o.get_table(), "call_000_GetTable", [], "Cell.GetTable"),
    ("Worksheet", lambda o: o.refresh_pivot_tables(), "call_000_RefreshPivotTables", [],
     "Worksheet.RefreshPivotTables"),
    ("Worksheet", lambda o: o.refresh_pivot_tables(option=None), "call_001_RefreshPivotTables", ["null"],
     "Worksheet.RefreshPivotTables"),
    ("WorksheetCollection", lambda o: o.refresh_pivot_tables(), "call_000_RefreshPivotTables", [],
     "WorksheetCollection.RefreshPivotTables"),
    ("WorksheetCollection", lambda o: o.refresh_pivot_tables(None), "call_001_RefreshPivotTables", ["null"],
     "WorksheetCollection.RefreshPivotTables"),
    ("Range", lambda o: o.to_image(options=None), "call_000_ToImage", ["null"], "Range.ToImage"),
    ("Worksheet", lambda o: o.get_printing_page_breaks(None), "call_000_GetPrintingPageBreaks", ["null"],
     "Worksheet.GetPrintingPageBreaks"),
    ("Worksheet", lambda o: o.xml_map_query("m.xml", None), "call_000_XmlMapQuery", ["'m.xml'", "null"],
     "Worksheet.XmlMapQuery"),
    ("Cell", lambda o: o.get_format_conditions(), "call_000_GetFormatConditions", [], "Cell.GetFormatConditions"),
])
def test_members_the_stand_in_does_not_do_are_refused_once_logged(objects, calls, owner, call, entry, args, what):
    with pytest.raises(RuntimeError, match=refusal(what)):
        call(objects[owner])
    assert calls.of(owner) == [(entry, args)]


def test_paper_size_is_refused_away_from_its_default_and_refuses_plain_integers(velto, objects, calls):
    settings = objects["WorkbookSettings"]
    # the stand-in gives 0 until something is set
    assert settings.paper_size is velto.PaperSizeType.CUSTOM
    # New sheets would print on it, and theirs read letter: logged, refused.
    with pytest.raises(RuntimeError, match="does not do WorkbookSettings.PaperSize away from its default"):
        settings.paper_size = velto.PaperSizeType.PAPER_A4
    settings.paper_size = velto.PaperSizeType.CUSTOM
    assert settings.paper_size is velto.PaperSizeType.CUSTOM
    with pytest.raises(TypeError) as info:
        settings.paper_size = 9
    assert str(info.value) == "can't build PaperSizeType value from 'int'"
    assert calls.of("WorkbookSettings") == [("get_PaperSize", []), ("set_PaperSize", ["9"]), ("set_PaperSize", ["0"]),
                                            ("get_PaperSize", [])]


def test_paper_sizes_cover_their_published_ranges(velto):
    members = list(velto.PaperSizeType)
    assert len(velto.PaperSizeType.__members__) == len(members) == 120  # no aliases
    expected = list(range(1, 48)) + list(range(50, 119)) + list(range(300, 303)) + [0]
    assert [int(m) for m in members] == expected
    assert [m.name for m in members[:2] + members[-4:]] == [
        "PAPER_LETTER", "PAPER_LETTER_SMALL", "PAPER_B3", "PAPER_BUSINESS_CARD", "PAPER_THERMAL", "CUSTOM"]
    assert (velto.PaperSizeType.PAPER_ENVELOPE_INVITE, velto.PaperSizeType.PAPER_LETTER_EXTRA,
            velto.PaperSizeType.PAPER_PRC_ENVELOPE_10_ROTATED) == (47, 50, 118)


def test_error_value_is_read_through_the_rich_data_enumeration(objects, calls, standin, probe):
    from zorvex.velto import richdatas
    kinds = richdatas.ErrorCellValueType
    assert [(m.name, int(m)) for m in kinds][:3] == [("BLOCKED", 10), ("BUSY", 14), ("CALC", 13)]
    assert len(kinds) == 10
    # 0 names no error kind: a value never set reads the first member, and
    # a value that is no member is refused by the enumeration class itself
    value = objects["CellRichValue"]
    assert value.error_value is kinds.BLOCKED
    assert standin.set_int_property(probe.handle_of(value), "ErrorValue", 0)
    with pytest.raises(ValueError, match="ErrorCellValueType"):
        value.error_value
    assert calls.of("CellRichValue") == [("get_ErrorValue", [])] * 2
