"""Pictures, OLE objects, form controls, pivot tables and the pivot caption
texts: the descriptions against the host assembly's contract (identities,
bases, interfaces, binding orders, enumeration members), and what the pivot
and settings modules register from them."""
import enum
import os

import pytest

from support.binding_orders import ENUM_CAST, check_class, delegate_name, entry_points

# name: (H, N, wrapped base, interfaces, typed-list element, binding order)
TYPES = {
    "Drawing.Picture": ('C191A320', 'A16A6E7D', 'Shape', [], None, entry_points('Copy Move PlaceInCell IsSameSetting', """OriginalHeight OriginalWidth BorderLineColor+ BorderWeight+ Data+ SourceFullName+
            Formula+ IsAutoSize+ IsLink+ IsDynamicDataExchange+ DisplayAsIcon+ ImageType
            OriginalHeightCM OriginalWidthCM OriginalHeightInch OriginalWidthInch SignatureLine+""")),
    "Drawing.PictureCollection": ('6FC022CE', '0FC365A3', None, ['IEnumerable', 'ICollection'], 'A16A6E7D', entry_points('Add:6 CopyTo:2 IndexOf:2 LastIndexOf:3 BinarySearch', 'Capacity+')),
    "Drawing.MsoFormatPicture": ('2BC6EF09', 'CBD04678', None, [], None, entry_points("", """TopCropInch+ BottomCropInch+ LeftCropInch+ RightCropInch+ TopCrop+ BottomCrop+ LeftCrop+
            RightCrop+ Transparency+ TransparentColor+ Contrast+ Brightness+ Gamma+ IsBiLevel+
            IsGray+""")),
    "Drawing.OleObject": ('8EC75C6B', '2EB84F58', 'Shape', [], None, entry_points('SetEmbeddedObject:2 SetNativeSourceFullName', """IsAutoSize+ IsLink+ DisplayAsIcon+ ImageData+ ObjectData+ FullObjectBin
            ImageSourceFullName+ ProgID+ FileFormatType+ ObjectSourceFullName+ Label+
            SourceFullName+ AutoUpdate+ AutoLoad+ ClassIdentifier+ ImageType""")),
    "Drawing.OleObjectCollection": ('70D4155B', 'D0829082', None, ['IEnumerable', 'ICollection'], '2EB84F58', entry_points('Add:2 CopyTo:2 IndexOf:2 LastIndexOf:3 BinarySearch', 'Capacity+')),
    "Drawing.SignatureLine": ('C795BC8B', '67A4F57C', None, [], None, entry_points("", """Id+ ProviderId+ Signer+ Title+ Email+ IsLine+ AllowComments+ ShowSignedDate+
            Instructions+ SignatureLineType+""", ctors=['SignatureLine'])),
    "Drawing.CheckBox": ('A6880744', '06965E91', 'Shape', [], None, entry_points("", 'Value+ CheckValue+ CheckedValue+ Shadow+')),
    "Drawing.CheckBoxCollection": ('A8C887A7', '48457122', None, ['IEnumerable', 'ICollection'], '06965E91', entry_points('CopyTo:2 IndexOf:2 LastIndexOf:3 Add BinarySearch', 'Capacity+')),
    "Drawing.ListBox": ('AAE9F5A7', '4A182504', 'Shape', [], None, entry_points('SelectedItem IsSelected', """ItemCount SelectedIndex+ SelectedVevad Shadow+ SelectionType+ PageChange+""")),
    "Drawing.ComboBox": ('1C55E2D2', '7C15608A', 'Shape', [], None, entry_points("", 'SelectedIndex+ SelectedValue SelectedCell Shadow+ DropDownLines+')),
    "Drawing.ScrollBar": ('31125DF9', '518B9529', 'Shape', [], None, entry_points("", """CurrentValue+ Min+ Max+ IncrementalChange+ PageChange+ Shadow+ IsHorizontal+""")),
    "Drawing.Spinner": ('C846ADA4', 'A8BC69E7', 'Shape', [], None, entry_points("", 'CurrentValue+ Min+ Max+ IncrementalChange+ Shadow+ IsHorizontal+')),
    "Drawing.Button": ('9384DBAD', 'B3E14ADD', 'Shape', [], None, entry_points()),
    "Drawing.DialogBox": ('D868926E', '78C7FA29', 'Shape', [], None, entry_points()),
    "Drawing.GroupBox": ('4FDDFF16', 'AF9D7DCE', 'Shape', [], None, entry_points("", 'Shadow+')),
    "Drawing.Label": ('D3C596EC', 'B36D5B40', 'Shape', [], None, entry_points()),
    "Drawing.RadioButton": ('92F88AFF', '32482EE8', 'Shape', [], None, entry_points('GetOptionIndex', 'IsChecked+ Shadow+ GroupBox')),
    "Pivot.PivotTableCollection": ('BDE2C64D', '5DF1A988', None, ['IEnumerable', 'ICollection', 'IDisposable'], '1344F7D2', entry_points("""Add:10 CopyTo:2 IndexOf:2 LastIndexOf:3 RemovePivotTable RemovePivotTableData
            RemoveByIndex RemoveAt BinarySearch""", 'Capacity+')),
    "Pivot.PivotTable": ('B3F3CD83', '1344F7D2', None, ['IDisposable'], None, entry_points("""RemoveField:3 AddFieldToArea:3 AddCalculatedField:2 Move:2 RefreshData:2 CalculateData:2
            Format:2 SetAutoGroupField:2 SetManualGroupField:4 SetUngroup:2 CopyStyle
            ShowReportFilterPage ShowReportFilterPageByName ShowReportFilterPageByIndex GetFields
            Fields GetSourceDataConnections GetNamesOfSourceDataConnections ChangeDataSource
            GetSource ClearData CalculateRange FormatAll FormatRow ShowDetail GetHorizontalBreaks
            ShowInCompactForm ShowInOutlineForm ShowInTabularForm GetCellByDisplayName GetChildren""", """IsExcel2003Compatible+ RefreshedByWho RefreshDate PivotTableStyleName+
            PivotTableStyleType+ ColumnFields RowFields PageFields DataFields DataField BaseFields
            PivotFilters ColumnRange RowRange DataBodyRange TableRange1 TableRange2 ColumnGrand+
            IsGridDropZones+ RowGrand+ DisplayNullString+ NullString+ DisplayErrorString+
            DataFieldHeaderName+ ErrorString+ IsAutoFormat+ AutofitColumnWidthOnUpdate+
            AutoFormatType+ HasBlankRows+ MergeLabels+ PreserveFormatting+ ShowDrill+
            EnableDrilldown+ EnableFieldDialog+ EnableFieldList+ EnableWizard+
            SubtotalHiddenPageItems+ GrandTotalName+ ManualUpdate+ IsMultipleFieldFilters+
            MissingItemsLimit+ EnableDataValueEditing+ ShowDataTips+ ShowMemberPropertyTips+
            ShowValuesRow+ ShowEmptyCol+ ShowEmptyRow+ FieldListSortAscending+ PrintDrill+
            AltTextTitle+ AltTextDescription+ Name+ ColumnHeaderCaption+ Indent+ RowHeaderCaption+
            ShowRowHeaderCaption+ CustomListSort+ PivotFormatConditions PageFieldOrder+
            PageFieldWrapCount+ Tag+ SaveData+ RefreshDataOnOpeningFile+ RefreshDataFlag+ SourceType
            ExternalConnectionDataSource DataSource+ PivotFormats ItemPrintTitles+
            RepeatItemsOnEachPrintedPage+ PrintTitles+ DisplayImmediateItems+ IsSelected+
            ShowPivotStyleRowHeader+ ShowPivotStyleColumnHeader+ ShowPivotStyleRowStripes+
            ShowPivotStyleColumnStripes+ ShowPivotStyleLastColumn+""")),
    "Pivot.PivotField": ('9F0010D4', 'FF503923', None, [], None, entry_points("""GroupBy:4 SortBy:2 HideItem:2 GetPivotFilterByType GetPivotFilters GetFilters
            InitPivotItems Ungroup GetCalculatedFieldFormula GetFormula SetSubtotals GetSubtotals
            ShowValuesAs IsHiddenItem IsHiddenItemDetail HideItemDetail HideDetail AddCalculatedItem""", """PivotItems Range GroupSettings IsCalculatedField BaseIndex+ Position Name+ DisplayName+
            IsAutoSubtotals+ DragToColumn+ DragToHide+ DragToRow+ DragToPage+ DragToData+
            IsMultipleItemSelectionAllowed+ IsRepeatItemLabels+ IsIncludeNewItemsInFilter+
            IsInsertPageBreaksBetweenItems+ ShowAllItems+ NonAutoSortDefault+ IsAutoSort+
            IsAscendSort+ SortSetting AutoSortField+ IsAutoShow+ IsAscendShow+ AutoShowCount+
            AutoShowField+ Function+ ShowValuesSetting DataDisplayFormat+ BaseFieldIndex+
            BaseItemPosition+ BaseItemIndex+ CurrentPageItem+ Number+ InsertBlankRow+
            ShowSubtotalAtTop+ ShowInOutlineForm+ NumberFormat+ Items OriginalItems ItemCount
            ShowCompact+""")),
    "Pivot.PivotFieldCollection": ('81B0F36D', 'A12743AE', None, ['IEnumerable'], None, entry_points('AddByBaseIndex Add Clear Move', 'Type Count', indexer=True)),
    "Pivot.PivotItem": ('80FF1452', '2001AEBD', None, [], None, entry_points('Move GetFormula GetStringValue GetDoubleValue GetDateTimeValue', """IsHidden+ Position+ PositionInSameParentNode+ IsHideDetail+ IsDetailHidden+
            IsCalculatedItem IsFormula+ IsMissing Value Name+ Index+""")),
    "Pivot.PivotItemCollection": ('0E4F6436', '6E210F05', None, ['IEnumerable'], None, entry_points('ChangeitemsOrder SwapItem', 'Count', indexer=True)),
    "Pivot.PivotTableRefreshOption": ('C50897FC', 'E5691A38', None, [], None, entry_points("", 'ReserveMissingPivotItemType+', ctors=['PivotTableRefreshOption'])),
    "Pivot.PivotTableCalculateOption": ('148DC83F', '344CCCA5', None, [], None, entry_points("", 'RefreshData+ RefreshCharts+ ReserveMissingPivotItemType+', ctors=['PivotTableCalculateOption'])),
    "Pivot.PivotShowValuesSetting": ('0837E7A4', '685CF5A1', None, [], None, entry_points("", 'CalculationType+ BaseFieldIndex+ BaseItemPositionType+ BaseItemIndex+')),
    "Pivot.PivotFieldSortSetting": ('5B72F40D', '7BC01930', None, [], None, entry_points("", 'SortType IsSortByLabels FieldIndex LineTypeSortedBy IsSimpleSort Cell')),
    "Pivot.PivotPageFields": ('3FB016EB', '1F323A3D', None, [], None, entry_points('AddPageField AddIdentify', 'PageFieldCount', ctors=['PivotPageFields'])),
    "Settings.PivotGlobalizationSettings": ('D4991BD0', 'B459400F', None, [], None, entry_points("""GetTextOfTotal GetTextOfGrandTotal GetTextOfMultipleItems GetTextOfAll
            GetTextOfProtection GetTextOfProtectedName GetTextOfColumnLabels GetTextOfRowLabels
            GetTextOfEmptyData GetTextOfDataFieldHeader GetShortTextOf12Months GetTextOf4Quaters
            GetTextOfYears GetTextOfQuarters GetTextOfMonths GetTextOfDays GetTextOfHours
            GetTextOfMinutes GetTextOfSeconds GetTextOfRange GetTextOfSubTotal""", ctors=['PivotGlobalizationSettings'])),
}


def counting(names, start=0, step=1):
    return [(name, start + n * step) for n, name in enumerate(names.split())]


def bits(names):
    return [(name, 1 << n) for n, name in enumerate(names.split())]


STYLES = ([("NONE", 0)] + [("PIVOT_TABLE_STYLE_%s%d" % (k, n), base + n)
                           for k, base in (("LIGHT", 0), ("MEDIUM", 28), ("DARK", 56)) for n in range(1, 29)]
          + [("CUSTOM", 85)])
POSITIONS = [("PREVIOUS", 0), ("NEXT", 1), ("CUSTOM", 2)]

# name: (H, N, base, converters, members in generator order)
ENUMS = {
    "Drawing.SignatureType": ("217191BE", "C11D5857", "IntEnum", "arg+result",
                              [("DEFAULT", 0), ("STAMP", 1), ("CUSTOM", 3)]),
    "Drawing.CheckValueType": ("28835105", "C811B142", "IntEnum", "arg+result", counting("UN_CHECKED CHECKED MIXED")),
    "Drawing.SelectionType": ("15AF4B95", "3548391E", "IntEnum", "arg+result", counting("SINGLE MULTI EXTEND")),
    "Pivot.PivotFieldType": ("47DD396E", "671D1E26", "IntEnum", "arg+result",
                             [("UNDEFINED", 0)] + bits("ROW COLUMN PAGE DATA")),
    "Pivot.PivotItemPosition": ("914017B8", "F1A9FC6B", "IntFlag", "arg+result", POSITIONS),
    "Pivot.PivotItemPositionType": ("89ADA598", "A9261093", "IntEnum", "arg+result", POSITIONS),
    "Pivot.PivotRefreshState": ("2F4EDE9E", "8FC4517B", "IntEnum", "result", None),
    "Pivot.PivotFieldSubtotalType": ("A9CC039D", "09F4EECE", "IntEnum", "arg", None),
    "Pivot.PivotTableSourceType": ("96128FC8", "762BAFC8", "IntEnum", "result", None),
    "Pivot.PivotTableStyleType": ("EC7861D2", "8CF09E8B", "IntEnum", "arg+result", STYLES),
    "Pivot.PivotFieldDataDisplayFormat": ("2ECB3E2A", "8E6D08B7", "IntEnum", "arg+result", None),
    "Pivot.PivotLineType": ("7B352C18", "DBF612F1", "IntEnum", "arg+result", None),
    "Pivot.PivotMissingItemLimitType": ("D904D469", "B953B006", "IntEnum", "arg+result", None),
    "Pivot.PivotTableAutoFormatType": ("D7071680", "77F9DB04", "IntEnum", "arg+result", None),
    "Pivot.ReserveMissingPivotItemType": ("0C6CD502", "6C54A744", "IntEnum", "arg+result", None),
}
# How many members the enumerations without a listed order have.
SIZES = {"PivotRefreshState": 2, "PivotFieldSubtotalType": 13, "PivotTableSourceType": 5,
         "PivotFieldDataDisplayFormat": 15, "PivotLineType": 4, "PivotMissingItemLimitType": 3,
         "PivotTableAutoFormatType": 22, "ReserveMissingPivotItemType": 3}


def full_name(name):
    return "Zorvex.Velto." + name


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_identity_base_interfaces_and_binding_order(api, name):
    check_class(api.by_full[full_name(name)], full_name(name), TYPES[name])


def test_the_largest_hosts_bind_every_entry_point():
    sizes = {name: len(TYPES[name][5]) for name in ("Pivot.PivotTable", "Pivot.PivotField")}
    assert sizes == {"Pivot.PivotTable": 188, "Pivot.PivotField": 106}


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_members_and_binding_order(api, name):
    H, N, base, converters, members = ENUMS[name]
    e = api.by_full[full_name(name)]
    assert (e.H, e.N, e.base, e.delegate) == (H, N, base, delegate_name(full_name(name))(N))
    assert (e.has_arg, e.has_result) == ("arg" in converters, "result" in converters)
    if members is None:
        assert len(e.members) == SIZES[name.rpartition(".")[2]]
    else:
        assert e.members == members
    assert [x.name for x in e.entries] == ENUM_CAST
    assert e.unsigned8 == (name == "Pivot.PivotTableSourceType")


# ---- what the modules register --------------------------------------------------------------
PIVOT_CLASSES = """CustomPiovtFieldGroupItem PivotArea PivotAreaFilter PivotAreaFilterCollection
    PivotDateTimeRangeGroupSettings PivotDiscreteGroupSettings PivotField PivotFieldCollection
    PivotFieldGroupSettings PivotFieldSortSetting PivotFilter PivotFilterCollection PivotFormatCondition
    PivotFormatConditionCollection PivotItem PivotItemCollection PivotNumbericRangeGroupSettings PivotPageFields
    PivotShowValuesSetting PivotTable PivotTableCalculateOption PivotTableCollection PivotTableFormat
    PivotTableFormatCollection PivotTableRefreshOption SxRng""".split()
PIVOT_ENUMS = """PivotAreaType PivotConditionFormatRuleType PivotConditionFormatScopeType
    PivotFieldDataDisplayFormat PivotFieldGroupType PivotFieldSubtotalType PivotFieldType PivotFilterType
    PivotGroupByType PivotItemPosition PivotItemPositionType PivotLineType PivotMissingItemLimitType
    PivotRefreshState PivotTableAutoFormatType PivotTableSelectionType PivotTableSourceType PivotTableStyleType
    ReserveMissingPivotItemType""".split()


def test_pivot_and_settings_modules_import_with_their_types(run):
    result = run("""
import enum, sys
import zorvex.velto.pivot as pivot
import zorvex.velto.settings as settings
from zorvex.velto import pivot as again
assert again is pivot and sys.modules["zorvex.velto.pivot"] is pivot
names = [n for n in vars(pivot) if not n.startswith("_")]
print(" ".join(n for n in names if isinstance(vars(pivot)[n], enum.EnumMeta)))
print(" ".join(n for n in names if not isinstance(vars(pivot)[n], enum.EnumMeta)))
print(pivot.__package__, settings.__package__, hasattr(pivot, "__path__"), [n for n in vars(settings) if not n.startswith("_")])
""")
    assert result.returncode == 0, result
    enums, classes, rest = result.lines
    assert enums.split() == PIVOT_ENUMS
    assert classes.split() == PIVOT_CLASSES
    assert rest == "zorvex.velto zorvex.velto False ['PivotGlobalizationSettings']"


def interfaces_of(cls, marker):
    return {t.__name__ for t in vars(cls).get(marker, ())}


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_is_registered_with_its_base_and_markers(velto, name):
    import zorvex.velto.drawing
    import zorvex.velto.pivot
    import zorvex.velto.settings

    module = {"Drawing": zorvex.velto.drawing, "Pivot": zorvex.velto.pivot, "Settings": zorvex.velto.settings}
    space, _, simple = name.partition(".")
    cls = getattr(module[space], simple)
    assert cls.__module__ == "zorvex.velto." + space.lower() and cls.__name__ == simple
    base = TYPES[name][2]
    assert cls.__bases__ == ((zorvex.velto.drawing.Shape,) if base else (object,))
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    wrappers = {"IEnumerable": "_IterableWrapper", "ICollection": "_IColWrapper", "IDisposable": "_IDisposableWrapper"}
    expected = {wrappers[i] for i in TYPES[name][3]}
    assert interfaces_of(cls, "_additional_interfaces") == interfaces_of(cls, "_implicit_interfaces") == expected
    assert ("__exit__" in vars(cls)) == ("IDisposable" in TYPES[name][3])


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_has_its_kind_module_and_members(velto, name):
    import zorvex.velto.drawing
    import zorvex.velto.pivot

    space, _, simple = name.partition(".")
    cls = getattr(zorvex.velto.drawing if space == "Drawing" else zorvex.velto.pivot, simple)
    assert cls.__module__ == "zorvex.velto." + space.lower()
    base = enum.IntFlag if ENUMS[name][2] == "IntFlag" else enum.IntEnum
    assert issubclass(cls, base) and (base is enum.IntFlag or not issubclass(cls, enum.IntFlag))
    if ENUMS[name][4] is not None:
        assert [(n, m.value) for n, m in cls.__members__.items()] == ENUMS[name][4]


def test_item_positions_combine_as_flags_and_stay_apart_from_the_enum(velto):
    from zorvex.velto import pivot

    both = pivot.PivotItemPosition.NEXT | pivot.PivotItemPosition.CUSTOM
    assert type(both) is pivot.PivotItemPosition and int(both) == 3
    assert pivot.PivotItemPosition(4).value == 4  # no member, but a flag value
    with pytest.raises(ValueError):
        pivot.PivotItemPositionType(4)
