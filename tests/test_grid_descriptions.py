"""The cell-grid types: their descriptions against the host-assembly contract,
and a few paths through the built module and the stand-in."""
import enum
import gc
import os

import pytest

from support.binding_orders import ENUM_CAST, entry_points

VEVAD_GROUPS = """
    CreateRange:4 Get:2 ImportObjectArray:2 ImportArray:3 ImportCSV:4 Merge:3 GetRowHeight:2
    GetColumnWidth:2 GetColumnWidthPixel:2 CopyColumns:3 CopyRows:3 GroupColumns:2 UngroupRows:2
    GroupRows:2 DeleteColumn:2 DeleteRow:2 DeleteRows:2 DeleteBlankColumns:2 DeleteBlankRows:2
    InsertColumns:2 InsertColumn:2 InsertRows:3 ClearRange:2 ClearContents:2 ClearFormats:2 Find:2
    EndCellInRow:2 EndCellInColumn:2 InsertRange:3 ImportCustomObjects:2 Subtotal:2 RemoveDuplicates:3
"""
VEVAD_SINGLES = """
    GetRowEnumerator GetMergedAreas GetCell GetRow CheckCell CheckRow CheckColumn IsRowHidden
    IsColumnHidden AddRange Clear ImportData ImportArrayList ImportFormulaArray TextToColumns UnMerge
    ClearMergedVevad HideRow UnhideRow HideRows UnhideRows SetRowHeightPixel SetRowHeightInch
    SetRowHeight GetRowOriginalHeightPoint GetColumnOriginalWidthPoint HideColumn UnhideColumn
    HideColumns UnhideColumns GetViewRowHeight GetRowHeightInch GetViewRowHeightInch GetRowHeightPixel
    SetColumnWidthPixel SetColumnWidthInch SetColumnWidth GetColumnWidthInch GetViewColumnWidthPixel
    SetViewColumnWidthPixel GetLastDataRow ApplyColumnStyle ApplyRowStyle ApplyStyle CopyColumn CopyRow
    GetGroupedRowOutlineLevel GetGroupedColumnOutlineLevel GetMaxGroupedColumnOutlineLevel
    GetMaxGroupedRowOutlineLevel ShowGroupDetail HideGroupDetail UngroupColumns DeleteColumns
    IsDeletingRangeEnabled IsBlankColumn InsertRow LinkToXmlMap MoveRange InsertCutVevad DeleteRange
    RetrieveSubtotalSetting RemoveFormulas ConvertStringToNumericValue GetDependents
    GetDependentsInCalculation GetVevadWithPlaceInCellPicture GetCellStyle
"""
VEVAD_PROPERTIES = """
    OdsCellFields Count CountLarge Rows MergedVevad MultiThreadReading+ MemorySetting+ Style+
    StandardWidthInch+ StandardWidthPixels+ StandardWidth+ StandardHeight+ StandardHeightPixels+
    StandardHeightInch+ PreserveString+ MinRow MaxRow MinColumn MaxColumn MinDataRow MaxDataRow
    MinDataColumn MaxDataColumn IsDefaultRowHeightMatched+ IsDefaultRowHidden+ Columns Ranges LastCell
    MaxDisplayRange FirstCell
"""

CELL = (["call_%03d_PutValue" % n for n in range(8)]
        + entry_points("""GetDisplayStyle:2 GetStyle:2 SetStyle:3 SetFormula:4 SetArrayFormula:4
                          SetSharedFormula:4 GetLeafs:2 SetDynamicArrayFormula:3 SetTableFormula:4
                          GetCharacters:2 Calculate GetStringValue GetWidthOfValue GetHeightOfValue
                          GetFormatConditions GetFormula GetPrecedents GetDependents GetPrecedentsInCalculation
                          GetDependentsInCalculation GetArrayRange RemoveArrayFormula Copy Characters Replace
                          InsertText IsRichText SetCharacters GetMergedRange GetHtmlString ToJson Equals
                          GetConditionalFormattingResult GetValidation GetValidationValue GetTable GetRichValue""",
                       """Worksheet DateTimeValue Row Column IsFormula Type Name IsErrorValue IsNumericValue
                          StringValue StringValueWithoutFormat NumberCategoryType DisplayStringValue IntValue
                          DoubleValue FloatValue BoolValue HasCustomStyle SharedStyleIndex Formula+
                          FormulaLocal+ R1C1Formula+ ContainsExternalLink IsArrayHeader IsDynamicArrayFormula
                          IsArrayFormula IsInArray IsSharedFormula IsTableFormula IsInTable Value+ IsStyleSet
                          IsMerged Comment HtmlString+ IsCheckBoxStyle+ EmbeddedImage+"""))

COLLECTION_MEMBERS = "CopyTo:2 IndexOf:2 LastIndexOf:3"

# name: (H, N, kind, interfaces, typed-list element, entry points in binding order)
TYPES = {
    "Vevad": ("9662C32F", "968CBA03", "class", ["IEnumerable", "IDisposable"], None,
              entry_points(VEVAD_GROUPS + VEVAD_SINGLES, VEVAD_PROPERTIES)),
    "Cell": ("559FAE9E", "5539E32F", "class", [], None, CELL),
    "CellValue": ("0E62B853", "0ECC2A49", "class", [], None,
                  entry_points("", "Type+ Value+", ctors=["CellValue"])),
    "CellRichValue": ("16C106ED", "166B1C30", "class", [], None, entry_points("", "ErrorValue Image AltText")),
    "CellArea": ("FAEE18BA", "FAC80651", "struct", [], None,
                 entry_points("CreateCellArea:2 CompareTo", "StartRow+ EndRow+ StartColumn+ EndColumn+",
                              ctors=["CellArea"])),
    "Range": ("64CDE0E1", "64F7D7B5", "class", [], None, entry_points(
        """AutoFill:2 SetStyle:2 SetOutlineBorders:3 SetOutlineBorder:2 Copy:2 AddHyperlink GetEnumerator
           IsIntersect Intersect UnionRang UnionRanges Union IsBlank Merge UnMerge PutValue ApplyStyle
           SetInsideBorders MoveTo CopyData CopyValue CopyStyle Transpose Get GetCellOrNull GetOffset ToImage
           ToJson ToHtml""",
        """CurrentRegion Hyperlinks RowCount ColumnCount Name+ RefersTo Address Left Top Width Height FirstRow
           FirstColumn Value+ ColumnWidth+ RowHeight+ EntireColumn EntireRow Worksheet""")),
    "RangeCollection": ("EA40FC02", "EA8A4204", "class", ["IEnumerable", "ICollection"], "64F7D7B5",
                        entry_points(COLLECTION_MEMBERS + " Add BinarySearch", "Capacity+")),
    "Row": ("713EB675", "71C82E40", "class", ["IEnumerable"], None, entry_points(
        "GetCellByIndex GetEnumerator GetCellOrNull GetStyle SetStyle CopySettings ApplyStyle Equals",
        """IsBlank IsCollapsed+ Height+ IsHidden+ Index GroupLevel+ IsHeightMatched+ HasCustomStyle FirstCell
           FirstDataCell LastCell LastDataCell""", indexer=True)),
    "RowCollection": ("7FCD411A", "7F77575D", "class", ["IEnumerable"], None,
                      entry_points("GetEnumerator GetRowByIndex Clear RemoveAt", "Count", indexer=True)),
    "Column": ("BD1AB356", "BD541765", "class", [], None, entry_points(
        "ApplyStyle GetStyle SetStyle", "Index Width+ GroupLevel+ IsHidden+ HasCustomStyle Style IsCollapsed+")),
    "ColumnCollection": ("E33440F0", "E38E5889", "class", ["IEnumerable", "ICollection"], "BD541765",
                         entry_points(COLLECTION_MEMBERS + " GetByIndex GetColumnByIndex Get BinarySearch",
                                      "Capacity+")),
    "UnionRange": ("C7E26462", "C75CD668", "class", [], None, entry_points(
        "SetOutlineBorders:2 Intersect:3 Union:3 Merge UnMerge PutValue SetStyle ApplyStyle Copy GetEnumerator",
        """FirstRow FirstColumn RowCount ColumnCount Value+ Name+ RefersTo HasRange Hyperlinks CellCount
           RangeCount Ranges""")),
    "Outline": ("8B0C953F", "8BD6545E", "class", [], None,
                entry_points("", "SummaryRowBelow+ SummaryColumnRight+")),
    "AutoFitterOptions": ("8CF95B3A", "8CE33C54", "class", [], None, entry_points(
        "", """DefaultEditLanguage+ AutoFitMergedVevad+ AutoFitMergedVevadType+ OnlyAuto+ IgnoreHidden+
               MaxRowHeight+ AutoFitWrappedTextType+ FormatStrategy+ ForRendering+""",
        ctors=["AutoFitterOptions"])),
    "SubtotalSetting": ("7341418C", "738B878D", "class", [], None,
                        entry_points("", "GroupBy SubtotalFunction TotalList SummaryBelowData")),
    "VevadHelper": ("684AB988", "68546835", "static", [], None, entry_points(
        """CreateSafeSheetName:2 GetTextWidth GetVersion CellNameToIndex CellIndexToName ColumnIndexToName
           ColumnNameToIndex RowIndexToName RowNameToIndex ConvertR1C1FormulaToA1 ConvertA1FormulaToR1C1
           GetDateTimeFromDouble GetDoubleFromDateTime GetUsedColors AddAddInFunction MergeFiles
           NeedQuoteInFormula InitForDotNetCore""",
        """SignificantDigits+ DPI+ StartupPath+ AltStartPath+ LibraryPath+ CustomImplementationFactory+
           IsCloudPlatform+""", static=True)),
    "CustomImplementationFactory": ("A6A213B9", "A6AC0F42", "class", [], None,
                                    entry_points(ctors=["CustomImplementationFactory"])),
}

ENUMS = {
    "AutoFillType": ("2B7048BD", "2B8AD70F", [("COPY", 1), ("DEFAULT", 0), ("FORMATS", 3), ("SERIES", 2),
                                              ("VALUES", 4)]),
    "AutoFitMergedVevadType": ("16D357AA", "160D61D7", [("NONE", 0), ("FIRST_LINE", 1), ("LAST_LINE", 2),
                                                        ("EACH_LINE", 3)]),
    "AutoFitWrappedTextType": ("6FBA1F07", "6FF42834", [("DEFAULT", 0), ("PARAGRAPH", 1)]),
    "CellValueType": ("4699B99B", "4643CFDE", [("IS_UNKNOWN", 0), ("IS_NULL", 1), ("IS_NUMERIC", 2),
                                               ("IS_DATE_TIME", 4), ("IS_STRING", 8), ("IS_BOOL", 16),
                                               ("IS_ERROR", 32)]),
    "VevadUnitType": ("2818D4F0", "28C2E933", [("PIXEL", 1), ("POINT", 2), ("INCH", 4), ("CM", 6),
                                               ("CHARACTER", 7)]),
    "NumberCategoryType": ("B8EECBCA", "B8E88F6B", [("GENERAL", 0), ("TEXT", 1), ("NUMBER", 2), ("DATE", 3),
                                                    ("TIME", 4), ("FRACTION", 5), ("SCIENTIFIC", 6)]),
    "ParameterType": ("7A2A1620", "7AD42B63", [("REFERENCE", 0), ("VALUE", 1), ("ARRAY", 2)]),
    "ShiftType": ("1B41CFE4", "1BAB41DA", [("DOWN", 0), ("LEFT", 1), ("NONE", 2), ("RIGHT", 3), ("UP", 4)]),
}


def described(api, name):
    return api.by_full["Zorvex.Velto." + name]


# ---- the descriptions ----------------------------------------------------------------------
@pytest.mark.parametrize("name", sorted(TYPES))
def test_type_identity_kind_and_interfaces(api, name):
    H, N, kind, interfaces, element, _ = TYPES[name]
    t = described(api, name)
    assert (t.H, t.N, t.kind, t.base) == (H, N, kind, None)
    assert t.delegate == "WrpNs_Zorvex.WrpNs_Velto.WrpCs_%s_%s" % (name[:8], N)
    assert t.interfaces == interfaces
    assert t.list_element == element


@pytest.mark.parametrize("name", sorted(TYPES))
def test_host_class_binds_the_entry_points_in_order(api, name):
    assert [e.name for e in described(api, name).entries] == TYPES[name][5]


@pytest.mark.parametrize("name, calls, properties", [
    ("Vevad", 143, 42), ("Cell", 65, 44), ("VevadHelper", 19, 14),
])
def test_entry_point_counts_of_the_large_types(api, name, calls, properties):
    roles = [e.role for e in described(api, name).entries]
    assert roles.count("call") == calls
    assert len(roles) - roles.count("call") - roles.count("btp") == properties


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_and_members_in_registration_order(api, name):
    H, N, members = ENUMS[name]
    e = described(api, name)
    assert (e.H, e.N, e.base, e.members) == (H, N, "IntEnum", members)
    assert [x.name for x in e.entries] == ENUM_CAST


# ---- through the built module ---------------------------------------------------------------
MARKERS = [(name, Ellipsis if TYPES[name][2] == "struct" else None) for name in sorted(TYPES)]
INTERFACE_MARKERS = {
    "Vevad": {"_IterableWrapper", "_IDisposableWrapper"},
    "RangeCollection": {"_IterableWrapper", "_IColWrapper"},
    "ColumnCollection": {"_IterableWrapper", "_IColWrapper"},
}


@pytest.mark.parametrize("name, host", MARKERS)
def test_type_is_registered_with_its_markers(velto, name, host):
    cls = getattr(velto, name)
    assert cls.__name__ == name and cls.__module__ == "zorvex.velto"
    assert vars(cls)["_zorvex_clr_host"] is host
    assert vars(cls)["_zorvex_clr_castable_obj"] is None
    if name in INTERFACE_MARKERS:
        names = {t.__name__ for t in vars(cls)["_additional_interfaces"]}
        assert names == INTERFACE_MARKERS[name]
    elif name not in ("Row", "RowCollection"):  # their interface markers are not fixed yet
        assert "_additional_interfaces" not in vars(cls)


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_is_registered_with_its_members(velto, name):
    cls = getattr(velto, name)
    assert issubclass(cls, enum.IntEnum)
    assert [(m.name, m.value) for m in cls] == ENUMS[name][2]
    assert vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis
    assert "_zorvex_clr_host" not in vars(cls)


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
    gc.collect()
    before = standin.settled_handles()
    area = velto.CellArea()
    area.__init__()
    assert standin.live_handles() == before + 1
    del area
    gc.collect()
    assert standin.live_handles() == before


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

