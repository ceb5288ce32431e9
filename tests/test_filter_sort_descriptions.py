"""The autofilter and its filter kinds, the data sorter, the find, replace,
copy, paste, insert and delete options and their enumerations: the
descriptions against the host assembly's contract (identities, bases,
interfaces, binding orders, enumeration members) and the Python members the
root module registers from them."""
import enum
import os

import pytest

from support.binding_orders import CAST, check_class, check_enum, delegate_name, entry_points

LISTED = ["IEnumerable", "ICollection"]
SEARCHES = "CopyTo:2 IndexOf:2 LastIndexOf:3"
AUTO_FILTER = entry_points("""RemoveFilter:2 Custom:2 Refresh:2 SetRange GetCellArea AddFilter AddDateFilter
    RemoveDateFilter Filter FilterTop10 DynamicFilter AddFontColorFilter AddFillColorFilter AddIconFilter
    MatchBlanks MatchNonBlanks ShowAll""", "Sorter Range+ ShowFilterButton+ FilterColumns")

# name: (H, N, wrapped base, interfaces, typed-list element, binding order)
TYPES = {
    "AutoFilter": ("5C1AD782", "5C944889", None, [], None, AUTO_FILTER),
    "AdvancedFilter": ("1D9010D5", "1D4AF7FF", None, [], None, entry_points("", "ListRange CriteriaRange CopyToRange")),
    "FilterColumn": ("65DE7AB7", "65F8090A", None, [], None,
                     entry_points("", "IsDropdownVisible+ Filter+ FilterType+ FieldIndex+")),
    "FilterColumnCollection": ("0B9BAC3E", "0BD5B56B", None, LISTED, "65F8090A",
                               entry_points(SEARCHES + " GetByIndex BinarySearch", "Capacity+")),
    "CustomFilter": ("709BE7D0", "70B57623", None, [], None,
                     entry_points("SetCriteria", "FilterOperatorType+ Criteria+")),
    "CustomFilterCollection": ("9E67A1D7", "9EA1AA04", None, LISTED, "70B57623",
                               entry_points(SEARCHES + " BinarySearch", "And+ Capacity+",
                                            ctors=["CustomFilterCollection"])),
    "Top10Filter": ("011D454E", "0127F4FA", None, [], None,
                    entry_points("", "IsTop+ IsPercent+ Items+ Criteria+")),
    "ColorFilter": ("DED0206F", "DEDACF1B", None, [], None, entry_points("GetColor", "FilterByFillColor+")),
    "IconFilter": ("807F5455", "80F9C55B", None, [], None, entry_points("", "IconSetType+ IconId+")),
    "DynamicFilter": ("1E085DD3", "1EB27216", None, [], None,
                      entry_points("", "DynamicFilterType+ Value+ MaxValue+")),
    "DateTimeGroupItem": ("C85F4C49", "C8492D63", None, [], None, entry_points(
        "", "MinValue DateTimeGroupingType+ Year+ Month+ Day+ Hour+ Minute+ Second+",
        ctors=["DateTimeGroupItem"])),
    "DataSorter": ("9ED31E06", "9E4D900C", None, [], None, entry_points(
        "AddKey:4 Sort:3 Clear", """Keys HasHeaders+ Key1+ Order1+ Key2+ Order2+ Key3+ Order3+ SortLeftToRight+
        CaseSensitive+ SortAsNumber+""")),
    "DataSorterKey": ("E9888B72", "E932A1B5", None, [], None,
                      entry_points("", "Order Index Type IconSetType IconId Color")),
    "DataSorterKeyCollection": ("77029CCC", "77CC081F", None, LISTED, "E932A1B5",
                                entry_points(SEARCHES + " BinarySearch", "Capacity+",
                                             ctors=["DataSorterKeyCollection"])),
    "FindOptions": ("6E1942E6", "6E23F192", None, [], None, entry_points(
        "GetRange SetRange", """IsCaseSensitive+ CaseSensitive+ LookAtType+ IsRangeSet SearchNext+
        SearchBackward+ SeachOrderByRows+ SearchOrderByRows+ LookInType+ RegexKey+ ValueTypeSensitive+ Style+
        ConvertNumericData+""", ctors=["FindOptions"])),
    "ReplaceOptions": ("8F9257C0", "8F4C3EEB", None, [], None, entry_points(
        "", "CaseSensitive+ MatchEntireCellContents+ RegexKey+ FontSettings+", ctors=["ReplaceOptions"])),
    "CopyOptions": ("46D87D52", "46E22CFF", None, [], None, entry_points(
        "", """KeepMacros+ ExtendToAdjacentRange+ CopyNames+ CopyInvalidFormulasAsValues+ ColumnCharacterWidth+
        ReferToSheetWithSameName+ ReferToDestinationSheet+""", ctors=["CopyOptions"])),
    "PasteOptions": ("98CFE8EF", "98E97742", None, [], None, entry_points(
        "", "PasteType+ SkipBlanks+ OnlyVisibleVevad+ Transpose+ OperationType+ IgnoreLinksToOriginalFile+",
        ctors=["PasteOptions"])),
    "InsertOptions": ("3C5F1B43", "3C093186", None, [], None,
                      entry_points("", "CopyFormatType+ UpdateReference+", ctors=["InsertOptions"])),
    "DeleteOptions": ("723240FD", "72DC5540", None, [], None,
                      entry_points("", "UpdateReference+", ctors=["DeleteOptions"])),
    "DeleteBlankOptions": ("E82C213F", "E826E5DF", "DeleteOptions", [], None, entry_points(
        "", "EmptyStringAsBlank+ EmptyFormulaValueAsBlank+ DrawingsAsBlank+ MergedVevadShrinkType+ StartIndex+ EndIndex+",
        ctors=["DeleteBlankOptions"])),
}

# The multiple-value filter list sits on the interop collection base.
MULTIPLE = ("5D5974E7", "5D335722", ["ctor_000_MultipleFilterCollection", "call_000_Add", "get_MatchBlank",
                                     "set_MatchBlank"] + CAST)


def counting(names, start=0):
    return [(name, start + n) for n, name in enumerate(names.split())]


ARG_RESULT = "arg+result"
ENUMS = {
    "DateTimeGroupingType": ("05330AD3", "05CD93B2", ARG_RESULT, counting("DAY HOUR MINUTE MONTH SECOND YEAR")),
    "DynamicFilterType": ("362AAEBE", "36148FD8", ARG_RESULT, counting(
        """ABOVE_AVERAGE BELOW_AVERAGE LAST_MONTH LAST_QUARTER LAST_WEEK LAST_YEAR JANUARY OCTOBER NOVEMBER
        DECEMBER FEBRUARY MARCH APRIL MAY JUNE JULY AUGUST SEPTEMBER NEXT_MONTH NEXT_QUARTER NEXT_WEEK NEXT_YEAR
        NONE QUARTER1 QUARTER2 QUARTER3 QUARTER4 THIS_MONTH THIS_QUARTER THIS_WEEK THIS_YEAR TODAY TOMORROW
        YEAR_TO_DATE YESTERDAY""")),
    "FilterOperatorType": ("6B1F0337", "6B19C7D7", ARG_RESULT, counting(
        """LESS_OR_EQUAL LESS_THAN EQUAL GREATER_THAN NOT_EQUAL GREATER_OR_EQUAL NONE BEGINS_WITH ENDS_WITH
        CONTAINS NOT_CONTAINS""")),
    "FilterType": ("0B033FD3", "0B7DB0D9", ARG_RESULT, counting(
        "COLOR_FILTER CUSTOM_FILTERS DYNAMIC_FILTER MULTIPLE_FILTERS ICON_FILTER TOP10 NONE")),
    "SortOnType": ("E094D6F6", "E00E48FD", ARG_RESULT, counting("VALUE CELL_COLOR FONT_COLOR ICON")),
    "SortOrder": ("A783AA39", "A7ED1C2F", ARG_RESULT, counting("ASCENDING DESCENDING NATURAL")),
    "LookAtType": ("419E0406", "4118760C", ARG_RESULT, counting("CONTAINS START_WITH END_WITH ENTIRE_CONTENT")),
    "LookInType": ("734C9E6E", "73C60F75", ARG_RESULT, counting(
        "FORMULAS VALUES VALUES_EXCLUDE_FORMULA_CELL COMMENTS ONLY_FORMULAS ORIGINAL_VALUES")),
    "CopyFormatType": ("E51EDFF7", "E5D8C522", ARG_RESULT, counting("SAME_AS_ABOVE SAME_AS_BELOW CLEAR")),
    "PasteOperationType": ("3D455BFC", "3D3F1F9D", ARG_RESULT, counting("NONE ADD SUBTRACT MULTIPLY DIVIDE")),
    "PasteType": ("58328C41", "589CFE36", ARG_RESULT, counting(
        """ALL DEFAULT ALL_EXCEPT_BORDERS DEFAULT_EXCEPT_BORDERS COLUMN_WIDTHS ROW_HEIGHTS COMMENTS FORMATS
        FORMULAS FORMULAS_AND_NUMBER_FORMATS VALIDATION VALUES VALUES_AND_FORMATS VALUES_AND_NUMBER_FORMATS""")),
}
# The delegate class keeps the older name of the grid.
SHRINK = ("07D9B9E5", "07038E5C", counting("NONE SHRINK_TO_FIT KEEP_HEADER_ONLY"))


def full_name(name):
    return "Zorvex.Velto." + name


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_identity_interfaces_and_binding_order(api, name):
    check_class(api.by_full[full_name(name)], full_name(name), TYPES[name])


def test_the_hosts_bind_as_many_entry_points_as_the_contract_counts():
    sizes = {name: len(TYPES[name][5]) for name in ("AutoFilter", "FilterColumn", "FilterColumnCollection",
                                                    "DataSorter", "DataSorterKey", "FindOptions", "ReplaceOptions",
                                                    "CopyOptions", "PasteOptions", "DeleteBlankOptions")}
    assert sizes == {"AutoFilter": 31, "FilterColumn": 13, "FilterColumnCollection": 16, "DataSorter": 34,
                     "DataSorterKey": 11, "FindOptions": 33, "ReplaceOptions": 14, "CopyOptions": 20,
                     "PasteOptions": 18, "DeleteBlankOptions": 18}


def test_multiple_filter_list_is_a_collection_base_with_its_own_members(api, velto):
    t = api.by_full[full_name("MultipleFilterCollection")]
    H, N, entries = MULTIPLE
    assert (t.H, t.N, t.delegate) == (H, N, delegate_name(full_name("MultipleFilterCollection"))(N))
    assert [e.name for e in t.entries] == entries
    cls = velto.MultipleFilterCollection
    interop = velto._skeinor._interop
    assert cls.__bases__ == (interop._ColBaseWrapper,)
    expected = {interop._IListWrapper, interop._IColWrapper, interop._IterableWrapper}
    assert set(vars(cls)["_additional_interfaces"]) == set(vars(cls)["_implicit_interfaces"]) == expected


@pytest.mark.parametrize("name", sorted(ENUMS) + ["MergedVevadShrinkType"])
def test_enumeration_identity_members_and_binding_order(api, velto, name):
    e = api.by_full[full_name(name)]
    if name == "MergedVevadShrinkType":
        H, N, members = SHRINK
        assert (e.H, e.N, e.delegate) == (H, N, "WrpNs_Zorvex.WrpNs_Velto.WrpCs_MergedCe_" + N)
        assert e.members == members
    else:
        check_enum(e, full_name(name), ENUMS[name])
        members = ENUMS[name][3]
    cls = getattr(velto, name)
    assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert [(m.name, m.value) for m in cls] == members  # no aliases, in table order


CASTS = "get_type _type_of _cast_to _cast_from _reinterpret_obj _cast_as _is_assignable".split()
LIST = "extend insert pop index count sort reverse copy append remove clear contains".split()
SEARCH_METHODS = "copy_to index_of last_index_of".split()
# name: (methods in table order, properties in table order)
PYTHON = {
    "AutoFilter": ("""remove_filter custom refresh set_range get_cell_area add_filter add_date_filter
        remove_date_filter filter filter_top10 dynamic_filter add_font_color_filter add_fill_color_filter
        add_icon_filter match_blanks match_non_blanks show_all""".split() + CASTS,
                   "sorter range show_filter_button filter_columns"),
    "AdvancedFilter": (CASTS, "list_range criteria_range copy_to_range"),
    "FilterColumnCollection": (LIST + SEARCH_METHODS + ["get_by_index", "binary_search"] + CASTS, "length capacity"),
    "CustomFilterCollection": (LIST + SEARCH_METHODS + ["binary_search"] + CASTS, "length both capacity"),
    "DataSorter": (["add_key", "sort", "clear"] + CASTS, """keys has_headers key1 order1 key2 order2 key3 order3
        sort_left_to_right case_sensitive sort_as_number"""),
    "FindOptions": (["get_range", "set_range"] + CASTS, """is_case_sensitive case_sensitive look_at_type
        is_range_set search_next search_backward seach_order_by_rows search_order_by_rows look_in_type regex_key
        value_type_sensitive style convert_numeric_data"""),
    "DeleteBlankOptions": (CASTS, """empty_string_as_blank empty_formula_value_as_blank drawings_as_blank
        merged_vevad_shrink_type start_index end_index"""),
}


def public(cls):
    return [n for n in vars(cls) if not n.startswith("__") and not n.startswith("_zorvex")
            and n not in ("_additional_interfaces", "_implicit_interfaces")]


@pytest.mark.parametrize("name", sorted(PYTHON))
def test_class_has_its_python_members_in_table_order(velto, name):
    methods, properties = PYTHON[name]
    assert public(getattr(velto, name)) == methods + properties.split()
