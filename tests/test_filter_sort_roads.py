"""Filtering, sorting and the option records run through the module against
the stand-in: which form of each overload group a call reaches, what crosses
to .NET, what comes back, what is refused before .NET sees it, and the
handles and references each road leaves behind."""
import datetime

import pytest

from support.refused import refusal, through_refusal

from support.refcounts import steady

OWNERS = ("AutoFilter", "DataSorter", "FilterColumn", "MultipleFilterCollection", "DateTimeGroupItem", "FindOptions",
          "DeleteOptions", "DeleteBlankOptions", "Vevad")


@pytest.fixture
def auto_filter(book):
    return book.worksheets[0].auto_filter


def equal(velto):
    return velto.FilterOperatorType.EQUAL


# ---- the autofilter ------------------------------------------------------------------------
# The filter's range names cells: it moves with them whenever formulas do.
@pytest.mark.parametrize("edit, expected", [
    (lambda v, g: g.insert_rows(0, 2), "A3:C6"),
    (lambda v, g: g.delete_columns(0, 1, True), "A1:B4"),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 0, 0, 2), v.ShiftType.DOWN), "A2:C5"),
    (lambda v, g: g.insert_rows(0, 2, False), "A1:C4"),
])
def test_the_filter_range_moves_with_its_cells(velto, book, auto_filter, edit, expected):
    auto_filter.range = "A1:C4"
    edit(velto, book.worksheets[0].vevad)
    assert auto_filter.range == expected


@pytest.mark.parametrize("call, entry, args", [
    (lambda f, v: f.remove_filter(2), "call_001_RemoveFilter", ["2"]),
    (lambda f, v: f.remove_filter(2, None), "call_000_RemoveFilter", ["2", "None"]),
    (lambda f, v: f.remove_filter(field_index=1, criteria="x"), "call_000_RemoveFilter", ["1", "'x'"]),
    (lambda f, v: f.custom(0, equal(v), 10), "call_000_Custom", None),
    (lambda f, v: f.custom(0, equal(v), 10, True, v.FilterOperatorType.LESS_THAN, 20), "call_001_Custom", None),
    (lambda f, v: f.add_date_filter(0, v.DateTimeGroupingType.MONTH, 2024, 1, 2, 3, 4, 5), "call_000_AddDateFilter",
     ["0", "3", "2024", "1", "2", "3", "4", "5"]),
    (lambda f, v: f.add_date_filter(second=5, minute=4, hour=3, day=2, month=1, year=2024, field_index=0,
                                    date_time_grouping_type=v.DateTimeGroupingType.MONTH), "call_000_AddDateFilter",
     ["0", "3", "2024", "1", "2", "3", "4", "5"]),
    (lambda f, v: f.add_fill_color_filter(0, v.BackgroundType.SOLID, None, None), "call_000_AddFillColorFilter", None),
    (lambda f, v: f.dynamic_filter(1, v.DynamicFilterType.OCTOBER), "call_000_DynamicFilter", ["1", "7"]),
    (lambda f, v: f.add_icon_filter(1, v.IconSetType.ARROWS4, 2), "call_000_AddIconFilter", ["1", "8", "2"]),
])
def test_auto_filter_members_reach_their_form_with_their_arguments_in_order(velto, auto_filter, calls, call, entry,
                                                                           args):
    calls(*OWNERS)
    call(auto_filter, velto)
    logged = calls("AutoFilter")
    assert [m for _, m, _ in logged] == [entry]
    if args is not None:
        assert logged[0][2] == args


# What the stand-in does not do is refused, once the call has reached .NET with its arguments.
@pytest.mark.parametrize("owner, call, entry, args, text", [
    ("AutoFilter", lambda b, v: b.worksheets[0].auto_filter.refresh(), "call_000_Refresh", [], "work out the rows"),
    ("AutoFilter", lambda b, v: b.worksheets[0].auto_filter.refresh(hide_rows=False), "call_001_Refresh", ["False"],
     "work out the rows"),
    ("DataSorter", lambda b, v: b.data_sorter.sort(b.worksheets[0].vevad, 0, 0, 3, 1), "call_000_Sort", None, "sort cells"),
    ("DataSorter", lambda b, v: b.data_sorter.sort(b.worksheets[0].vevad, v.CellArea()), "call_001_Sort", None,
     "sort cells"),
    ("DataSorter", lambda b, v: b.data_sorter.sort(), "call_002_Sort", [], "sort cells"),
])
def test_refreshing_a_filter_and_sorting_are_refused(velto, book, calls, standin, owner, call, entry, args, text):
    calls()
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in does not " + text):
        call(book, velto)
    logged = calls(owner)
    assert [m for _, m, _ in logged] == [entry] and (args is None or logged[0][2] == args)
    steady(standin, lambda: pytest.raises(RuntimeError, call, book, velto))


# (call, the texts of the attempts; None where only their number matters)
@pytest.mark.parametrize("call, texts", [
    (lambda f, v: f.remove_filter(), [None, None]),
    (lambda f, v: f.refresh(1), [None, "can't build bool from 'int'"]),
    (lambda f, v: f.custom(0, equal(v), 10, True), [None, None]),
    (lambda f, v: f.custom(0, 2, 10), ["can't build FilterOperatorType value from 'int'"] * 2),
])
def test_auto_filter_groups_that_fit_no_form_list_every_attempt(velto, auto_filter, calls, call, texts):
    calls(*OWNERS)
    with pytest.raises(TypeError) as raised:
        call(auto_filter, velto)
    attempts = raised.value.args[0]
    assert isinstance(attempts, list) and len(attempts) == len(texts)
    assert [t for t in texts if t] == [a for a, t in zip(attempts, texts) if t]
    assert calls(*OWNERS) == []


@pytest.mark.parametrize("call, error, text", [
    (lambda f, v: f.filter_top10(0, 1, False, 10), TypeError, "can't build bool from 'int'"),
    (lambda f, v: f.filter_top10(0, True, False, 2**31), OverflowError, "out of the INT32 range"),
    (lambda f, v: f.add_fill_color_filter(0, 1, None, None), TypeError, "can't build BackgroundType value from 'int'"),
    (lambda f, v: f.add_icon_filter(0, 8, 1), TypeError, "can't build IconSetType value from 'int'"),
    (lambda f, v: f.add_font_color_filter(0, 5), TypeError, "can't build VevadColor value from 'int'"),
    (lambda f, v: setattr(f, "show_filter_button", 1), TypeError, "can't build bool from 'int'"),
    (lambda f, v: delattr(f, "range"), TypeError, None),
])
def test_auto_filter_refuses_values_of_other_kinds_before_net(velto, auto_filter, calls, call, error, text):
    calls(*OWNERS)
    with pytest.raises(error, match=text):
        call(auto_filter, velto)
    assert calls("AutoFilter") == []


def test_auto_filter_reads_back_and_hands_out_new_wrappers(velto, auto_filter, standin):
    auto_filter.range = "A1:C9"
    auto_filter.show_filter_button = True
    assert (auto_filter.range, auto_filter.show_filter_button) == ("A1:C9", True)
    auto_filter.range = None
    assert auto_filter.range is None
    assert type(auto_filter.sorter) is velto.DataSorter and type(auto_filter.filter_columns) is velto.FilterColumnCollection
    assert auto_filter.filter_columns is not auto_filter.filter_columns
    with pytest.raises(RuntimeError, match=refusal("AutoFilter.GetCellArea")):
        auto_filter.get_cell_area()
    for cls in (velto.AutoFilter, velto.AdvancedFilter):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()
    steady(standin, lambda: (auto_filter.filter_columns, through_refusal(auto_filter.get_cell_area)))


def columns(book):
    """The filter columns as another read of the sheet lists them."""
    return [(c.field_index, c.filter_type.name) for c in book.worksheets[0].auto_filter.filter_columns]


@pytest.mark.parametrize("call, expected", [
    (lambda f, v: f.add_filter(2, "x"), [(2, "MULTIPLE_FILTERS")]),
    (lambda f, v: f.filter(0, "x"), [(0, "MULTIPLE_FILTERS")]),
    (lambda f, v: f.add_date_filter(1, v.DateTimeGroupingType.MONTH, 2024, 1, 2, 3, 4, 5), [(1, "MULTIPLE_FILTERS")]),
    (lambda f, v: f.match_blanks(1), [(1, "MULTIPLE_FILTERS")]),
    (lambda f, v: f.match_non_blanks(1), [(1, "CUSTOM_FILTERS")]),
    (lambda f, v: f.custom(3, equal(v), 10), [(3, "CUSTOM_FILTERS")]),
    (lambda f, v: f.filter_top10(0, True, False, 3), [(0, "TOP10")]),
    (lambda f, v: f.dynamic_filter(1, v.DynamicFilterType.OCTOBER), [(1, "DYNAMIC_FILTER")]),
    (lambda f, v: f.add_font_color_filter(1, None), [(1, "COLOR_FILTER")]),
    (lambda f, v: f.add_icon_filter(1, v.IconSetType.ARROWS4, 2), [(1, "ICON_FILTER")]),
    (lambda f, v: (f.filter_top10(4, True, False, 3), f.add_filter(1, "x"), f.custom(1, equal(v), 1)),
     [(1, "CUSTOM_FILTERS"), (4, "TOP10")]),
], ids=["add filter", "filter", "date", "blanks", "non-blanks", "custom", "top ten", "dynamic", "font colour", "icon",
        "two fields, the later kind kept"])
def test_each_filter_member_gives_its_field_a_column_of_its_kind(velto, book, auto_filter, call, expected):
    call(auto_filter, velto)
    assert columns(book) == expected


def test_removing_filters_takes_out_values_then_the_column(velto, book, auto_filter):
    month = velto.DateTimeGroupingType.MONTH
    auto_filter.add_filter(2, "x")
    auto_filter.add_filter(2, "y")
    auto_filter.add_date_filter(2, month, 2024, 1, 2, 0, 0, 0)
    auto_filter.filter_top10(0, True, False, 3)
    for step, left in [(lambda: auto_filter.remove_filter(2, "x"), [(0, "TOP10"), (2, "MULTIPLE_FILTERS")]),
                       (lambda: auto_filter.remove_date_filter(2, month, 2024, 1, 2, 0, 0, 0), [(0, "TOP10"), (2, "MULTIPLE_FILTERS")]),
                       (lambda: auto_filter.remove_filter(2, "y"), [(0, "TOP10")]),
                       (lambda: auto_filter.remove_filter(5), [(0, "TOP10")])]:
        step()
        assert columns(book) == left
    found = auto_filter.filter_columns.get_by_index(3)  # made for a field that has none
    assert (found.field_index, found.filter_type) == (3, velto.FilterType.NONE)
    assert columns(book) == [(0, "TOP10"), (3, "NONE")]
    auto_filter.show_all()
    assert columns(book) == []
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The field index must not be negative"):
        auto_filter.add_filter(-1, "x")


def test_sorter_keys_are_those_added_until_cleared(velto, book):
    sorter = book.data_sorter
    sorter.add_key(2, velto.SortOrder.DESCENDING)
    sorter.add_key(0, velto.SortOnType.FONT_COLOR, velto.SortOrder.ASCENDING, None)
    sorter.add_key(5, velto.SortOrder.ASCENDING, ["a", "b"])
    keys = book.worksheets[0].workbook.data_sorter.keys
    assert [(k.index, k.type.name, k.order.name) for k in keys] == [
        (2, "VALUE", "DESCENDING"), (0, "FONT_COLOR", "ASCENDING"), (5, "VALUE", "ASCENDING")]
    assert keys.index_of(keys[1], 0) == 1
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The key must not be negative"):
        sorter.add_key(-1, velto.SortOrder.ASCENDING)
    sorter.clear()
    assert len(sorter.keys) == 0


@pytest.mark.parametrize("steps, values", [
    ([lambda f, v: f.add_filter(0, "East"), lambda f, v: f.add_filter(0, "West"), lambda f, v: f.add_filter(0, "East")],
     ["East", "West"]),
    ([lambda f, v: f.add_filter(0, "East"), lambda f, v: f.filter(0, "North")], ["North"]),
    ([lambda f, v: f.match_blanks(0)], [""]),
    ([lambda f, v: f.add_filter(0, "a"), lambda f, v: f.add_filter(0, "b"), lambda f, v: f.remove_filter(0, "a")], ["b"]),
    ([lambda f, v: f.filter_top10(0, True, False, 3), lambda f, v: f.add_filter(0, "x")], ["x"]),  # a new kind starts empty
])
def test_a_multiple_value_filter_reads_back_its_values(velto, book, steps, values):
    auto_filter = book.worksheets[0].auto_filter
    for step in steps:
        step(auto_filter, velto)
    column = book.worksheets[0].auto_filter.filter_columns[0]
    got = column.filter
    assert type(got) is velto.MultipleFilterCollection and list(got) == values and len(got) == len(values)


def test_a_filter_s_value_list_is_the_column_s_values_both_ways(velto, book):
    auto_filter = book.worksheets[0].auto_filter
    auto_filter.add_filter(1, "East")
    column = auto_filter.filter_columns[0]
    held = column.filter
    held.add("West")  # what the script adds, the autofilter sees
    auto_filter.add_filter(1, "North")
    assert list(held) == list(column.filter) == ["East", "West", "North"]
    auto_filter.remove_filter(1, "East")
    assert list(held) == ["West", "North"]
    given = velto.MultipleFilterCollection()
    given.add("South")
    column.filter = given  # a list set as the filter becomes the column's values
    auto_filter.add_filter(1, "Up")
    assert list(given) == ["South", "Up"] and list(column.filter) == ["South", "Up"]
    auto_filter.filter_top10(1, True, False, 3)  # another kind keeps no values
    assert column.filter is None and list(held) == ["West", "North"]
    auto_filter.add_filter(1, "Only")
    auto_filter.remove_filter(1, "Only")  # the last value gone, the column goes
    assert len(auto_filter.filter_columns) == 0


# ---- filter columns and the filter kinds ------------------------------------------------------
@pytest.fixture
def column(velto, standin, probe):
    return probe.wrap(standin.new_object("Zorvex.Velto.FilterColumn"), velto.FilterColumn)


def test_a_column_filter_comes_back_as_the_type_net_holds(velto, column, standin):
    values = velto.MultipleFilterCollection()
    values.add("East")
    values.append(5)
    values.add(None)
    column.filter = values
    back = column.filter
    assert type(back) is velto.MultipleFilterCollection and list(back) == ["East", 5, None]
    column.filter = "plain"  # any value crosses as a variant
    assert column.filter == "plain"
    column.filter = None
    assert column.filter is None
    column.filter_type = velto.FilterType.MULTIPLE_FILTERS
    assert column.filter_type is velto.FilterType.MULTIPLE_FILTERS
    for value, text in [(3, "can't build FilterType value from 'int'"),
                        (velto.FilterOperatorType.EQUAL, "can't build FilterType value from 'FilterOperatorType'")]:
        with pytest.raises(TypeError, match=text):
            column.filter_type = value
    assert column.filter_type is velto.FilterType.MULTIPLE_FILTERS

    def road():
        column.filter = values
        return column.filter
    steady(standin, road)


def test_multiple_filter_list_is_an_untyped_list_with_its_own_add(velto, calls, standin):
    calls(*OWNERS)
    values = velto.MultipleFilterCollection()
    assert [m for _, m, _ in calls("MultipleFilterCollection")] == ["ctor_000_MultipleFilterCollection"]
    values.add("a")
    values.extend([1.5, "b"])
    values.insert(0, True)
    assert list(values) == [True, "a", 1.5, "b"] and len(values) == values.length == 4
    assert values.pop() == "b" and values.index("a") == 1 and "a" in values
    values.match_blank = True
    assert values.match_blank is True
    with pytest.raises(TypeError):
        values.add(5)
    with pytest.raises(TypeError):
        velto.MultipleFilterCollection(1)
    assert [m for _, m, _ in calls("MultipleFilterCollection")] == ["call_000_Add", "set_MatchBlank",
                                                                  "get_MatchBlank"]
    steady(standin, lambda: velto.MultipleFilterCollection().add("x"))


def test_filter_kinds_keep_their_settings(velto, standin, probe):
    def made(name):
        return probe.wrap(standin.new_object("Zorvex.Velto." + name), getattr(velto, name))
    custom, top, color, icon, dynamic = (made(n) for n in ("CustomFilter", "Top10Filter", "ColorFilter", "IconFilter",
                                                           "DynamicFilter"))
    settings = [(custom, "filter_operator_type", velto.FilterOperatorType.CONTAINS), (custom, "criteria", "x*"),
                (top, "is_top", True), (top, "items", 2**31 - 1), (top, "criteria", 2.5),
                (color, "filter_by_fill_color", True), (icon, "icon_set_type", velto.IconSetType.FLAGS3),
                (icon, "icon_id", -1), (dynamic, "dynamic_filter_type", velto.DynamicFilterType.NONE),
                (dynamic, "value", datetime.datetime(2024, 5, 6)), (dynamic, "max_value", None)]
    for obj, name, value in settings:
        setattr(obj, name, value)
    for obj, name, value in settings:
        got = getattr(obj, name)
        assert got == value and type(got) is type(value), name
    refused = [(top, "items", True, TypeError, "integer argument expected, got 'bool'"),
               (top, "items", 2**31, OverflowError, "out of the INT32 range"),
               (icon, "icon_set_type", 0, TypeError, "can't build IconSetType value from 'int'"),
               (dynamic, "value", object(), TypeError, "unknown variant type")]
    for obj, name, value, error, text in refused:
        with pytest.raises(error, match=text):
            setattr(obj, name, value)
    through_refusal(custom.set_criteria, velto.FilterOperatorType.NONE, None)
    with pytest.raises(TypeError, match="can't build WorksheetCollection value from 'int'"):
        color.get_color(1)
    assert through_refusal(color.get_color, None) is None
    for cls in (velto.CustomFilter, velto.Top10Filter, velto.ColorFilter, velto.IconFilter, velto.DynamicFilter):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()


def test_custom_filter_collection_is_constructible_and_its_searches_need_their_index(velto, standin, probe):
    filters = velto.CustomFilterCollection()
    one = probe.wrap(standin.new_object("Zorvex.Velto.CustomFilter"), velto.CustomFilter)
    filters.append(one)
    assert len(filters) == filters.length == 1 and filters[0] == one
    filters.both = True
    assert filters.both is True
    with pytest.raises(TypeError) as raised:
        filters.index_of(one)
    assert len(raised.value.args[0]) == 2  # both forms need an index
    assert (filters.index_of(one, 0), filters.last_index_of(item=one, index=0), filters.binary_search(one)) == (0, 0, 0)
    with pytest.raises(TypeError, match="can't build CustomFilter value from 'int'"):
        filters.append(5)
    with pytest.raises(TypeError):
        velto.CustomFilterCollection(1)
    with pytest.raises(TypeError, match="can't build bool from 'int'"):
        filters.both = 1


def test_date_group_item_keeps_its_moment_and_its_smallest_value(velto, calls, standin):
    kinds = velto.DateTimeGroupingType
    calls(*OWNERS)
    item = velto.DateTimeGroupItem(kinds.MONTH, 2024, 2, 29, 5, 6, 7)
    assert calls("DateTimeGroupItem")[0][1:] == ("ctor_000_DateTimeGroupItem", ["3", "2024", "2", "29", "5", "6", "7"])
    assert (item.year, item.month, item.day, item.hour, item.minute, item.second) == (2024, 2, 29, 5, 6, 7)
    cases = [(kinds.YEAR, datetime.datetime(2024, 1, 1)), (kinds.MONTH, datetime.datetime(2024, 2, 1)),
             (kinds.DAY, datetime.datetime(2024, 2, 29)), (kinds.HOUR, datetime.datetime(2024, 2, 29, 5)),
             (kinds.MINUTE, datetime.datetime(2024, 2, 29, 5, 6)), (kinds.SECOND, datetime.datetime(2024, 2, 29, 5, 6, 7))]
    for unit, smallest in cases:
        item.date_time_grouping_type = unit
        assert item.min_value == smallest and item.min_value.tzinfo is None, unit
    by_keyword = velto.DateTimeGroupItem(second=0, minute=0, hour=0, day=1, month=1, year=2000, type=kinds.DAY)
    assert by_keyword.min_value == datetime.datetime(2000, 1, 1)
    for args, error in [((kinds.DAY, 2024, 2, 29, 0, 0), TypeError), ((0, 2024, 2, 29, 0, 0, 0), TypeError)]:
        calls(*OWNERS)
        with pytest.raises(error):
            velto.DateTimeGroupItem(*args)
        assert calls("DateTimeGroupItem") == []
    for value, error in [(True, TypeError), (2**31, OverflowError)]:
        with pytest.raises(error):
            item.year = value
    with pytest.raises(AttributeError):
        item.min_value = datetime.datetime(2024, 1, 1)
    steady(standin, lambda: velto.DateTimeGroupItem(kinds.DAY, 2024, 1, 1, 0, 0, 0).min_value)


# ---- the data sorter -----------------------------------------------------------------------------
@pytest.mark.parametrize("args, entry", [
    ((1, "ASCENDING"), "call_000_AddKey"),
    ((1, "DESCENDING", None), "call_001_AddKey"),
    ((1, "DESCENDING", "a,b"), "call_001_AddKey"),
    ((1, "DESCENDING", ["a", "b"]), "call_003_AddKey"),
    ((1, "DESCENDING", ("a",)), "call_003_AddKey"),
    ((1, "ICON", "NATURAL", ["a"]), "call_002_AddKey"),
    ((1, "VALUE", "ASCENDING", 5), "call_002_AddKey"),
])
def test_add_key_picks_its_form_by_the_custom_list(velto, book, calls, args, entry):
    def member(value):
        if value in velto.SortOrder.__members__:
            return velto.SortOrder[value]
        if value in velto.SortOnType.__members__:
            return velto.SortOnType[value]
        return value
    calls(*OWNERS)
    book.data_sorter.add_key(*[member(a) if isinstance(a, str) else a for a in args])
    assert [m for _, m, _ in calls("DataSorter")] == [entry]


def test_add_key_with_a_plain_order_lists_all_four_attempts(velto, book, calls):
    calls(*OWNERS)
    with pytest.raises(TypeError) as raised:
        book.data_sorter.add_key(1, 0)
    assert raised.value.args[0] == ["can't build SortOrder value from 'int'"] * 2 + [
        "can't build SortOnType value from 'int'", "can't build SortOrder value from 'int'"]
    assert calls("DataSorter") == []


def test_sorter_keeps_its_keys_and_orders(velto, book, calls, standin):
    sorter = book.data_sorter
    sorter.key1, sorter.order1, sorter.has_headers = 2, velto.SortOrder.DESCENDING, True
    assert (sorter.key1, sorter.order1, sorter.has_headers) == (2, velto.SortOrder.DESCENDING, True)
    assert type(sorter.order1) is velto.SortOrder
    for value, text in [(1, "can't build SortOrder value from 'int'"),
                        (velto.SortOnType.VALUE, "can't build SortOrder value from 'SortOnType'")]:
        with pytest.raises(TypeError, match=text):
            sorter.order1 = value
    assert sorter.order1 is velto.SortOrder.DESCENDING
    assert type(sorter.keys) is velto.DataSorterKeyCollection
    steady(standin, lambda: sorter.keys)


def test_key_collection_is_constructible_and_keys_are_read_only(velto, standin, probe, calls):
    keys = velto.DataSorterKeyCollection()
    key = probe.wrap(standin.new_object("Zorvex.Velto.DataSorterKey"), velto.DataSorterKey)
    keys.append(key)
    assert len(keys) == 1 and keys.index(key) == 0
    with pytest.raises(TypeError) as raised:
        keys.index_of(key)
    assert len(raised.value.args[0]) == 2
    # Keys have no order of their own: a key is found by its reference and
    # null goes first, but two keys do not compare.
    assert (keys.binary_search(key), keys.binary_search(None)) == (0, -1)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): Failed to compare two elements"):
        keys.binary_search(probe.wrap(standin.new_object("Zorvex.Velto.DataSorterKey"), velto.DataSorterKey))
    assert velto.DataSorterKeyCollection().binary_search(None) == -1
    with pytest.raises(TypeError):
        velto.DataSorterKeyCollection(1)
    assert (key.order, key.type, key.icon_set_type) == (velto.SortOrder.ASCENDING, velto.SortOnType.VALUE,
                                                        velto.IconSetType.ARROWS3)
    assert type(key.color).__module__ == "zorvex.pycanvas"
    for name in ("order", "index", "type", "icon_set_type", "icon_id", "color"):
        with pytest.raises(AttributeError):
            setattr(key, name, None)


# ---- the option records ---------------------------------------------------------------------------
def test_find_options_pairs_of_like_names_reach_their_own_net_properties(velto, calls):
    options = velto.FindOptions()
    calls(*OWNERS)
    options.seach_order_by_rows = True
    options.search_order_by_rows = False
    options.is_case_sensitive = True
    options.case_sensitive = False
    assert [m for _, m, _ in calls("FindOptions")] == ["set_SeachOrderByRows", "set_SearchOrderByRows",
                                                      "set_IsCaseSensitive", "set_CaseSensitive"]
    assert (options.seach_order_by_rows, options.search_order_by_rows) == (True, False)
    assert (options.is_case_sensitive, options.case_sensitive) == (True, False)


@pytest.mark.parametrize("make, name, good, bad, text", [
    ("FindOptions", "look_in_type", "LookInType.VALUES", "1", "can't build LookInType value from 'int'"),
    ("FindOptions", "look_at_type", "LookAtType.ENTIRE_CONTENT", "LookInType.VALUES",
     "can't build LookAtType value from 'LookInType'"),
    ("FindOptions", "regex_key", "True", "1", "can't build bool from 'int'"),
    ("PasteOptions", "paste_type", "PasteType.FORMATS", "7", "can't build PasteType value from 'int'"),
    ("PasteOptions", "operation_type", "PasteOperationType.ADD", "PasteType.ALL",
     "can't build PasteOperationType value from 'PasteType'"),
    ("CopyOptions", "column_character_width", "True", "10", "can't build bool from 'int'"),
    ("CopyOptions", "keep_macros", "False", "None", "can't build bool from 'NoneType'"),
    ("InsertOptions", "copy_format_type", "CopyFormatType.SAME_AS_BELOW", "1", "can't build CopyFormatType value from 'int'"),
    ("DeleteBlankOptions", "merged_vevad_shrink_type", "MergedVevadShrinkType.SHRINK_TO_FIT", "CopyFormatType.CLEAR",
     "can't build MergedVevadShrinkType value from 'CopyFormatType'"),
    ("DeleteBlankOptions", "start_index", "2147483647", "2147483648", "out of the INT32 range"),
    ("DeleteBlankOptions", "end_index", "-1", "True", "integer argument expected, got 'bool'"),
])
def test_option_properties_keep_a_value_of_their_kind_and_refuse_others(velto, standin, make, name, good, bad, text):
    options = getattr(velto, make)()
    value = eval(good, vars(velto))
    setattr(options, name, value)
    with pytest.raises((TypeError, OverflowError), match=text):
        setattr(options, name, eval(bad, vars(velto)))
    got = getattr(options, name)
    assert got == value and type(got) is type(value)


def test_option_records_take_no_arguments(velto, calls):
    calls(*OWNERS)
    for make in ("ReplaceOptions(1)", "CopyOptions(True)", "PasteOptions(transpose=True)", "InsertOptions(1)",
                 "DeleteOptions(update_reference=True)", "DeleteBlankOptions(0, 10)", "FindOptions(None)"):
        with pytest.raises(TypeError):
            eval(make, vars(velto))
    assert calls(*OWNERS) == []  # no .NET object was made


def test_delete_blank_options_are_delete_options_through_the_base_accessors(velto, book, calls, standin):
    options = velto.DeleteBlankOptions()
    assert isinstance(options, velto.DeleteOptions)
    calls(*OWNERS)
    options.update_reference = True
    assert options.update_reference is True
    assert [(o, m) for o, m, _ in calls(*OWNERS)] == [("DeleteOptions", "set_UpdateReference"),
                                               ("DeleteOptions", "get_UpdateReference")]
    vevad = book.worksheets[0].vevad
    through_refusal(vevad.delete_blank_rows, options)
    through_refusal(vevad.delete_blank_columns, None)
    with pytest.raises(TypeError, match="can't build DeleteOptions value from 'zorvex.velto.InsertOptions'"):
        vevad.delete_blank_rows(velto.InsertOptions())
    with pytest.raises(TypeError, match="can't build CopyOptions value from 'zorvex.velto.PasteOptions'"):
        vevad.copy_rows(vevad, 0, 1, 1, velto.PasteOptions())
    with pytest.raises(TypeError, match="can't build CopyOptions value from 'dict'"):
        vevad.copy_rows(vevad, 0, 1, 1, {})
    steady(standin, lambda: through_refusal(vevad.delete_blank_rows, velto.DeleteBlankOptions()))


def test_find_range_and_replace_fonts_cross_as_their_records(velto, book, standin):
    options = velto.FindOptions()
    # A CellArea is the engine's: options that found nothing have none to give.
    with pytest.raises(RuntimeError, match=refusal("FindOptions.GetRange")):
        options.get_range()
    through_refusal(options.set_range, ca=velto.CellArea())
    with pytest.raises(TypeError, match="can't build CellArea value from 'NoneType'"):
        options.set_range(None)
    options.style = None
    assert options.style is None
    with pytest.raises(AttributeError):
        options.is_range_set = True
    replace = velto.ReplaceOptions()
    fonts = [velto.FontSetting(0, 1, book.worksheets), velto.FontSetting(1, 2, None)]
    replace.font_settings = fonts
    kept = replace.font_settings
    assert type(kept).__name__ == "_ArrayWrapper_2E562D66" and len(kept) == 2
    replace.font_settings = tuple(fonts)
    assert len(replace.font_settings) == 2
    replace.font_settings = None
    assert replace.font_settings is None
    with pytest.raises(TypeError, match="can't build Array value from 'int'"):
        replace.font_settings = 5
    steady(standin, lambda: setattr(replace, "font_settings", fonts))
