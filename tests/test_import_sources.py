"""What a load or import reads besides the file: data tables from the factory,
the smart-marker designer, the HTML table choices, XML maps and query
tables, and the array and stream properties of the options."""
import gc
import io
import itertools
import re

import pytest

from support.refused import refusal, through_refusal

from support.interop_helpers import refcounts
from support.handles import HandleCount

NS = "Zorvex.Velto."
_ids = itertools.count(0x1A900000)


@pytest.fixture
def obtain(velto, standin, probe):
    """A wrapper of a new .NET object of a type Python cannot construct."""
    return lambda name: probe.write_tpo(standin.new_object(NS + name), next(_ids))


@pytest.fixture
def factory(velto):
    return velto.Workbook().vevad_data_table_factory


def entries(standin, delegate_part):
    return [m.rsplit(".", 1)[1] for m, _ in standin.call_log() if delegate_part in m]


# ---- data tables --------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry", [
    (([1, 2], ["a", "b"]), {}, "call_000_GetInstance"),
    (([1, 2],), {"vertial": True}, "call_001_GetInstance"),
    (([1, 2],), {}, "call_006_GetInstance"),
    ((), {"collection": (("x", 1),)}, "call_006_GetInstance"),
])
def test_get_instance_takes_the_first_form_that_converts(factory, standin, args, kwargs, entry):
    standin.clear_log()
    factory.get_instance(*args, **kwargs)
    assert entries(standin, "VevadDat_") == [entry]


def test_a_list_always_takes_the_int_form(factory, standin):
    standin.clear_log()
    with pytest.raises(TypeError, match="^integer argument expected, got 'float'$"):
        factory.get_instance([1.5, 2.5], ["a", "b"])
    assert entries(standin, "VevadDat_") == ["call_000_GetInstance"]


def test_get_instance_lists_every_failed_form(factory):
    with pytest.raises(TypeError) as info:
        factory.get_instance(vals=[1], vertical=True)
    assert len(info.value.args[0]) == 7


def test_a_data_table_reads_row_by_row(velto, factory):
    table = factory.get_instance([(1, "one"), (2, "two"), (3, "three")])
    assert type(table) is velto.IVevadDataTable and table.count == 3 and table.columns is None
    rows = []
    while table.next():
        rows.append(list(table))  # by index until IndexError: no length slot
    assert rows == [[1, "one"], [2, "two"], [3, "three"]]
    assert table.next() is False
    table.before_first()
    assert table.next() and table[1] == "one"
    with pytest.raises(IndexError, match="^list index out of range$"):
        table[2]
    with pytest.raises(IndexError):
        table[-1]  # .NET counts no index from the end
    with pytest.raises(OverflowError, match="^the index \\(2147483648\\) is out of the INT32 range$"):
        table[2 ** 31]
    with pytest.raises(TypeError):
        len(table)


def test_a_data_table_with_columns(factory):
    named = factory.get_instance([7, 8], ["a", "b"])
    assert type(named.columns).__name__ == "_ArrayWrapper_CBE911FC" and list(named.columns) == ["a", "b"]
    named.before_first()
    with pytest.raises(RuntimeError, match="There is no current row"):
        named[0]
    vertical = factory.get_instance([7, 8], vertial=True)
    assert vertical.count == 2
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): The number of column names"):
        factory.get_instance([1, 2, 3], ["a"])


def test_data_tables_release_everything(velto, factory, standin):
    values = ["x", "y"]
    before, counts = HandleCount(standin), refcounts(*values)
    for _ in range(3):
        table = factory.get_instance([values])
        table.next()
        list(table)
        table.columns
        del table
    gc.collect()
    assert before.made == 0 and refcounts(*values) == counts


def test_import_data_refuses_a_plain_object(velto):
    cells = velto.Workbook().worksheets.get(0).vevad
    with pytest.raises(TypeError, match="^can't build IVevadDataTable value from 'object'$"):
        cells.import_data(object(), 0, 0, velto.ImportTableOptions())


# ---- the designer ---------------------------------------------------------------------------
@pytest.mark.parametrize("call, entry", [
    (lambda d, t: d.set_data_source("d", None), "call_000_SetDataSource"),
    (lambda d, t: d.set_data_source("d", t), "call_000_SetDataSource"),
    (lambda d, t: d.set_data_source("d", [1, 2, 3]), "call_001_SetDataSource"),
    (lambda d, t: d.set_data_source(variable="d", data=(1, 2)), "call_001_SetDataSource"),
    (lambda d, t: d.process(), "call_000_Process"),
    (lambda d, t: d.process(True), "call_001_Process"),
    (lambda d, t: d.process(sheet_index=0, is_preserved=True), "call_002_Process"),
    (lambda d, t: d.set_json_data_source("v", "{}"), "call_000_SetJsonDataSource"),
])
def test_designer_overloads(velto, standin, factory, call, entry):
    designer = velto.WorkbookDesigner(workbook=velto.Workbook())
    table = factory.get_instance([1])
    standin.clear_log()
    through_refusal(call, designer, table)
    assert entries(standin, "Workbook_56BCFE53") == [entry]


@pytest.mark.parametrize("call, messages", [
    (lambda v, d: d.set_data_source("d", {}),
     ["can't build IVevadDataTable value from 'dict'", "unknown variant type"]),
    (lambda v, d: d.process(1), 3),
    (lambda v, d: d.process(True, True), 3),
    (lambda v, d: v.WorkbookDesigner(42), 2),
])
def test_designer_lists_every_failed_overload(velto, call, messages):
    with pytest.raises(TypeError) as info:
        call(velto, velto.WorkbookDesigner())
    attempts = info.value.args[0]
    assert attempts == messages if isinstance(messages, list) else len(attempts) == messages


def test_designer_properties(velto, obtain):
    designer = velto.WorkbookDesigner()
    assert designer.call_back is None and through_refusal(designer.get_smart_markers) is None
    wb = velto.Workbook()
    designer.workbook = wb
    assert designer.workbook == wb
    callback = obtain("ISmartMarkerCallBack")
    designer.call_back = callback
    assert type(designer.call_back) is velto.ISmartMarkerCallBack and designer.call_back == callback
    with pytest.raises(TypeError, match="^can't build ISmartMarkerCallBack value from 'function'$"):
        designer.call_back = lambda *a: None
    through_refusal(callback.process, 0, 1, 2, "t", None)
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        velto.ISmartMarkerCallBack()


# ---- lists with elements: add, search, copy into Python lists --------------------------------
@pytest.mark.parametrize("args, kwargs, entry, index, table_id", [
    ((3,), {}, "call_001_Add", 3, None),
    (("t1",), {}, "call_002_Add", -1, "t1"),
    ((), {"table_id": "t1", "target_sheet_index": 2}, "call_004_Add", -1, "t1"),
    ((1, 2, 3), {}, "call_005_Add", 1, None),
    (("t", 2, 3), {}, "call_006_Add", -1, "t"),
])
def test_html_table_choices_are_added_by_index_or_id(velto, standin, args, kwargs, entry, index, table_id):
    choices = velto.HtmlLoadOptions().table_load_options
    standin.clear_log()
    assert choices.add(*args, **kwargs) == 0
    assert entries(standin, "HtmlTabl_EB968B02") == [entry]
    target = [None]
    choices.copy_to(target)
    assert type(target[0]) is velto.HtmlTableLoadOption
    assert (target[0].table_index, target[0].id) == (index, table_id)


def test_html_table_choice_objects_are_kept_themselves(velto):
    choices = velto.HtmlTableLoadOptionCollection()
    mine = velto.HtmlTableLoadOption()
    mine.name = "prices"
    assert choices.add(mine) == 0
    assert choices.index_of(mine, 0) == 0 and choices.last_index_of(mine) == 0
    assert choices.binary_search(velto.HtmlTableLoadOption()) == -2
    with pytest.raises(TypeError) as info:
        choices.add(1.5)
    assert len(info.value.args[0]) == 7 and info.value.args[0][0] == (
        "can't build HtmlTableLoadOption value from 'float'")
    with pytest.raises(TypeError, match="^can't build HtmlTableLoadOption value from 'int'$"):
        choices.binary_search(5)
    with pytest.raises(TypeError) as info:
        choices.index_of(mine)
    assert len(info.value.args[0]) == 2


def test_xml_maps_added_by_url_copy_into_lists(velto, standin):
    maps = velto.Workbook().worksheets.xml_maps
    assert maps.add("http://example.org/books.xml") == 0 and maps.add("shelf.xml") == 1
    target = [None, None, "kept"]
    maps.copy_to(target)
    assert [m.name for m in target[:2]] == ["books", "shelf"] and target[2] == "kept"
    assert target[0].data_binding.url == "http://example.org/books.xml" and target[0].root_element_name == "books"
    part = [None]
    maps.copy_to(1, part, 0, 1)
    assert part[0] == target[1]
    assert (maps.index_of(part[0], 0), maps.last_index_of(part[0], 1), maps.last_index_of(part[0], 1, 1)) == (1, 1, 1)
    assert maps.index_of(None, 0) == -1


@pytest.mark.parametrize("call, message", [
    (lambda m: m.copy_to((None, None)), "Proxy error(System.NotSupportedException): Collection is read-only."),
    (lambda m: m.copy_to([]), "Proxy error(System.ArgumentException): Destination array was not long enough. Check "
                              "the destination index, length, and the array's lower bounds. (Parameter "
                              "'destinationArray')"),
    (lambda m: m.copy_to(None), "Proxy error(System.ArgumentNullException): Value cannot be null. (Parameter "
                                "'destinationArray')"),
    (lambda m: m.index_of(None, 5), "Proxy error(System.ArgumentOutOfRangeException): Index was out of range. Must "
                                    "be non-negative and less than the size of the collection. (Parameter 'index')"),
    (lambda m: m.add(""), "Proxy error(System.ArgumentException): The URL of an XML map cannot be empty."),
])
def test_xml_maps_refuse_with_the_net_checks_and_leave_the_list(velto, call, message):
    maps = velto.Workbook().worksheets.xml_maps
    maps.add("a.xml")
    with pytest.raises(RuntimeError) as info:
        call(maps)
    assert str(info.value) == message


def test_xml_map_types(velto, obtain):
    with pytest.raises(TypeError, match="^can't build XmlMap value from 'str'$"):
        velto.Workbook().worksheets.xml_maps.binary_search("x")
    for name in ("XmlMap", "XmlMapCollection", "XmlDataBinding", "QueryTable", "QueryTableCollection"):
        with pytest.raises(TypeError, match="^type has no available constructor$"):
            getattr(velto, name)()
    assert velto.XmlColumnProperty()._cast_from(1).status == 0
    xml_map = obtain("XmlMap")
    xml_map.name = None
    assert xml_map.name is None
    with pytest.raises(AttributeError):
        xml_map.root_element_name = "x"


def test_query_tables(velto, obtain):
    table = obtain("QueryTable")
    assert table.external_connection is not None
    with pytest.raises(RuntimeError, match=refusal("QueryTable.ResultRange")):  # no cells behind it
        table.result_range
    table.preserve_formatting = True
    assert table.preserve_formatting is True
    for name in ("connection_id", "name", "result_range", "external_connection"):
        with pytest.raises(AttributeError):
            setattr(table, name, None)
    tables = velto.Workbook().worksheets.get(0).query_tables
    target = []
    tables.copy_to(target)  # nothing to copy into an empty list
    assert target == [] and tables.last_index_of(table) == -1
    with pytest.raises(TypeError, match="^can't build QueryTable value from 'str'$"):
        tables.binary_search("x")
    with pytest.raises(OverflowError, match="^value '2147483648' is out of the INT32 range$"):
        tables.capacity = 2 ** 31


# What the add members put in is what the list protocol and the List<T>
# members see, and the other way round.
@pytest.mark.parametrize("collection, add", [
    (lambda v, o: v.HtmlTableLoadOptionCollection(), lambda c, v, o: c.add(3)),
    (lambda v, o: v.HtmlTableLoadOptionCollection(), lambda c, v, o: c.add(v.HtmlTableLoadOption())),
    (lambda v, o: v.Workbook().worksheets.xml_maps, lambda c, v, o: c.add("a.xml")),
    (lambda v, o: v.Workbook().worksheets.get(0).query_tables, lambda c, v, o: c.append(o("QueryTable")) or len(c) - 1),
], ids=["choice by index", "choice object", "xml map", "query table"])
def test_added_elements_are_the_list_elements(velto, obtain, collection, add):
    elements = collection(velto, obtain)
    assert [add(elements, velto, obtain) for _ in range(2)] == [0, 1]
    assert len(elements) == 2 and [elements.index_of(e, 0) for e in elements] == [0, 1]
    assert elements.binary_search(elements[1]) == 1
    del elements[0]
    target = [None]
    elements.copy_to(target)
    assert target == [elements[0]] and elements.last_index_of(target[0]) == 0


# ---- array and stream properties ---------------------------------------------------------------
# owner, property, a good value, a value with an item of the wrong type and
# the element reader's refusal of it.
ARRAYS = [
    ("ImportTableOptions", "column_indexes", [0, 2], [0, "x"], "integer argument expected, got 'str'"),
    ("ImportTableOptions", "number_formats", ["0.00", None], ["a", 1], "can't build String from 'int'"),
    ("ImportTableOptions", "is_formulas", [True, False], [True, 1], "can't build bool from 'int'"),
    ("ImportTableOptions", "default_values", [1, "a", None], None, None),
    ("JsonSaveOptions", "sheet_indexes", (1, 2), [1.0], "integer argument expected, got 'float'"),
    ("ExportTableOptions", "indexes", [5], ["5"], "integer argument expected, got 'str'"),
]


@pytest.mark.parametrize("owner, name, good, bad, refusal", ARRAYS)
def test_array_properties_keep_a_copy_made_when_set(velto, standin, owner, name, good, bad, refusal):
    opts = getattr(velto, owner)()
    assert getattr(opts, name) is None
    source = list(good)
    setattr(opts, name, source if isinstance(good, list) else good)
    source.append(source[0])
    stored = getattr(opts, name)
    assert type(stored).__name__.startswith("_ArrayWrapper_") and list(stored) == list(good)
    setattr(opts, name, stored)  # a .NET array read from the options is copied as well
    stored[0] = stored[len(stored) - 1]  # changes the array read, not the copy kept
    assert list(getattr(opts, name)) == list(good)
    if bad is not None:
        with pytest.raises(TypeError, match="^%s$" % re.escape(refusal)):
            setattr(opts, name, bad)
        assert list(getattr(opts, name)) == list(good)
    setattr(opts, name, None)
    assert getattr(opts, name) is None


def test_an_item_python_cannot_hand_over_fails_the_set(velto):
    opts = velto.ImportTableOptions()
    item = object()
    before = refcounts(item)
    with pytest.raises(TypeError, match="^unknown variant type$"):
        opts.default_values = [1, item]
    assert opts.default_values is None and refcounts(item) == before


def test_array_properties_release_their_items(velto, standin):
    items = ["a", "b"]
    before = HandleCount(standin)
    opts = velto.ImportTableOptions()
    opts.number_formats = items
    opts.number_formats = items
    read = opts.number_formats
    del opts, read
    gc.collect()
    assert before.made == 0


def test_a_python_stream_comes_back_as_itself(velto, obtain):
    opts = velto.StreamProviderOptions(velto.ResourceLoadingType.USER_PROVIDED, "res")
    assert opts.stream is None and opts.resource_loading_type is velto.ResourceLoadingType.USER_PROVIDED
    stream = io.BytesIO(b"x")
    count = refcounts(stream)
    opts.stream = stream
    assert opts.stream is stream and opts.stream is stream
    opts.stream = None
    assert opts.stream is None and refcounts(stream) == count
    provider = obtain("IStreamProvider")
    through_refusal(provider.init_stream, opts)
    through_refusal(provider.close_stream, None)
    html = velto.HtmlSaveOptions()
    html.stream_provider = provider
    assert type(html.stream_provider) is velto.IStreamProvider and html.stream_provider == provider
    with pytest.raises(TypeError, match="^can't build StreamProviderOptions value from 'zorvex.velto.LoadOptions'$"):
        provider.init_stream(velto.LoadOptions())


def test_every_object_of_the_import_side_releases_its_handle(velto, standin, obtain):
    before = HandleCount(standin)
    wb = velto.Workbook()
    maps = wb.worksheets.xml_maps
    maps.add("a.xml")
    target = [None]
    maps.copy_to(target)
    target[0].data_binding.url
    choices = velto.HtmlLoadOptions().table_load_options
    choices.add(velto.HtmlTableLoadOption())
    designer = velto.WorkbookDesigner(wb)
    through_refusal(designer.set_data_source, "d", wb.vevad_data_table_factory.get_instance([1]))
    designer.call_back = obtain("ISmartMarkerCallBack")
    designer.call_back
    velto.FileFormatInfo().load_format
    del wb, maps, target, choices, designer
    gc.collect()
    assert before.made == 0
