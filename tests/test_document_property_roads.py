"""A workbook's document properties, content-type properties, a sheet's
custom properties and a file's metadata through the module against the
stand-in: the road a script takes, the entry point each step reaches with
what it passes, and the handles it leaves behind."""
import datetime
import io
import uuid

import pytest

from support.interop_helpers import all_forms_refused
from support.refcounts import steady

UTC = datetime.timezone.utc
CUSTOM, BASE, PROPERTY, BUILT_IN = "B1E5264D", "42F4A1CF", "FCE75CE4", "9B98030F"


@pytest.fixture
def props(velto):
    from zorvex.velto import properties
    return properties


# ---- custom document properties ----------------------------------------------------------
@pytest.mark.parametrize("value, entry, kind, back", [
    ("x", "call_000_Add", "STRING", "x"),
    (None, "call_000_Add", "STRING", None),
    (7, "call_001_Add", "NUMBER", 7),
    (-2**31, "call_001_Add", "NUMBER", -2**31),
    (datetime.datetime(2024, 1, 2, 3, 4, 5, 6), "call_002_Add", "DATE_TIME", datetime.datetime(2024, 1, 2, 3, 4, 5, 6)),
    (datetime.date(2024, 1, 2), "call_002_Add", "DATE_TIME", datetime.datetime(2024, 1, 2)),
    (True, "call_003_Add", "BOOLEAN", True),
    (False, "call_003_Add", "BOOLEAN", False),  # a flag never becomes a number
    (1.0, "call_004_Add", "DOUBLE", 1.0),       # nor a float an integer
])
def test_custom_add_takes_the_form_of_the_value(book, props, entries, value, entry, kind, back):
    custom = book.custom_document_properties
    assert type(custom) is props.CustomDocumentPropertyCollection
    entries(CUSTOM)
    made = custom.add("n", value)
    assert type(made) is props.DocumentProperty
    (name, args), = entries(CUSTOM)
    assert (name, args[0]) == (entry, "'n'")
    assert made.type is getattr(props.PropertyType, kind)
    got = custom[0].value
    assert got == back and type(got) is type(back)
    assert len(custom) == 1 and custom[0].name == "n" and custom[0] == made
    assert custom.add(value=value, name="m").name == "m" and entries(CUSTOM)[0][0] == entry


@pytest.mark.parametrize("args, second", [
    (("n", 2**31), "value '2147483648' is out of the INT32 range"),
    (("n", [1]), "integer argument expected, got 'list'"),
    ((5, "x"), "can't build String from 'int'"),
])
def test_custom_add_that_fits_no_form_lists_all_five(book, entries, args, second):
    custom = book.custom_document_properties
    entries(CUSTOM)
    messages = all_forms_refused(lambda: custom.add(*args), 5)
    assert messages[1] == second and entries(CUSTOM) == [] and len(custom) == 0


@pytest.mark.parametrize("value, to_int, to_double, to_bool, to_date_time", [
    (7, 7, 7.0, "no flag", "no date"),
    (2.5, "no number", 2.5, "no flag", "no date"),
    (True, "no number", "no number", True, "no date"),
    ("7", "no number", "no number", "no flag", "no date"),
    (datetime.datetime(2020, 2, 29, 12), "no number", "no number", "no flag", datetime.datetime(2020, 2, 29, 12)),
])
def test_conversions_answer_from_the_value_or_are_refused_by_net(book, value, to_int, to_double, to_bool, to_date_time):
    prop = book.custom_document_properties.add("n", value)
    for convert, want in [(prop.to_int, to_int), (prop.to_double, to_double), (prop.to_bool, to_bool),
                          (prop.to_date_time, to_date_time)]:
        if want in ("no number", "no flag", "no date"):
            with pytest.raises(RuntimeError, match=r"InvalidCastException\): The property's value is %s\." % want):
                convert()
        else:
            got = convert()
            assert got == want and type(got) is type(want)


def test_a_utc_value_converts_to_an_aware_time(book, props):
    prop = book.custom_document_properties.add("n", datetime.datetime(2024, 5, 6, 7, 8, tzinfo=UTC))
    assert prop.to_date_time() == datetime.datetime(2024, 5, 6, 7, 8, tzinfo=UTC)
    assert prop.to_date_time().tzinfo is UTC and prop.value.tzinfo is UTC
    assert book.custom_document_properties.add("m", datetime.datetime(2024, 5, 6)).to_date_time().tzinfo is None


def test_a_property_value_keeps_what_it_is_given_and_its_type_follows(book, props, entries):
    prop = book.custom_document_properties.add("n", "x")
    T = props.PropertyType
    entries(PROPERTY)
    for value, kind, type_ in [(3, 6, T.NUMBER), ("y", 3, T.STRING), (datetime.datetime(2024, 1, 1), 10, T.DATE_TIME),
                               (0.5, 7, T.DOUBLE), (None, 0, T.DOUBLE)]:
        prop.value = value
        assert prop.value == value and prop.type is type_
    shown = [args[0] for name, args in entries(PROPERTY) if name == "set_Value"]
    assert [s.split(",")[0] for s in shown] == ["variant(6", "variant(3", "variant(10", "variant(7", "variant(0"]
    # What a document property cannot hold, .NET refuses; what no variant
    # is, the module does.
    with pytest.raises(RuntimeError, match="holds a string, a number, a flag or a date only"):
        prop.value = uuid.UUID(int=1)
    with pytest.raises(TypeError, match="unknown variant type"):
        prop.value = object()
    with pytest.raises(TypeError):
        del prop.value
    for read_only in ("name", "type", "source", "is_linked_to_content"):
        with pytest.raises(AttributeError):
            setattr(prop, read_only, "x")
    assert prop.value is None and prop.is_generated_name is False


def test_properties_are_found_by_name_and_by_item_through_the_base(book, props, entries):
    custom = book.custom_document_properties
    for name in ("a", "b", "c"):
        custom.add(name, 1)
    first, second = custom[0], custom[1]
    assert isinstance(custom, props.DocumentPropertyCollection)
    entries(BASE)
    assert (custom.index_of("a"), custom.index_of(name="b"), custom.index_of("zz")) == (0, 1, -1)
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        custom.index_of(None)
    assert (custom.index_of(second, 0), custom.index_of(item=first, index=1, count=2)) == (1, -1)
    assert (custom.last_index_of(first), custom.last_index_of(second, 0), custom.last_index_of(second, 2, 3)) == (0, -1, 1)
    assert [e[0] for e in entries(BASE)] == ["call_000_IndexOf"] * 4 + ["call_001_IndexOf", "call_002_IndexOf",
                                            "call_000_LastIndexOf", "call_001_LastIndexOf", "call_002_LastIndexOf"]
    # One property alone fits no search form: the list's own index serves.
    messages = all_forms_refused(lambda: custom.index_of(first), 3)
    assert messages[0] == "can't build String from 'zorvex.velto.properties.DocumentProperty'"
    assert custom.index(second) == 1
    with pytest.raises(TypeError, match="list indices must be integers or slices, not str"):
        custom["a"]
    assert [p.name for p in custom[-2:]] == ["b", "c"]
    out = [None] * 3
    custom.copy_to(out)
    assert [p.name for p in out] == ["a", "b", "c"]
    with pytest.raises(RuntimeError, match="Failed to compare two elements"):
        custom.binary_search(first)
    custom.capacity = 8
    assert custom.capacity == 8 and ("set_Capacity", ["8"]) in entries(BASE)
    for value, error in [(True, TypeError), (2**31, OverflowError)]:
        with pytest.raises(error):
            custom.capacity = value


def test_linked_properties_are_kept_but_never_followed(book, props):
    custom = book.custom_document_properties
    custom.update_linked_property_value()  # nothing linked: nothing to do
    linked = custom.add_link_to_content(source="Sheet1!A1", name="L")
    assert (linked.name, linked.source, linked.is_linked_to_content, linked.type) == (
        "L", "Sheet1!A1", True, props.PropertyType.STRING)
    for update in (custom.update_linked_property_value, custom.update_linked_range):
        with pytest.raises(RuntimeError, match="NotSupportedException.*does not follow a property's link"):
            update()
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        custom.add_link_to_content("M", None)
    with pytest.raises(TypeError, match="^can't build String from 'int'$"):
        custom.add_link_to_content("M", 5)
    assert len(custom) == 1


def test_a_null_name_is_refused_by_net(book):
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        book.custom_document_properties.add(None, 1)
    assert len(book.custom_document_properties) == 0


# ---- built-in document properties ----------------------------------------------------------
BUILT_IN_VALUES = [("author", "A"), ("title", None), ("bytes", 12), ("words", -1), ("total_editing_time", 1.5),
                   ("scale_crop", True), ("links_up_to_date", False), ("revision_number", "3"),
                   ("created_time", datetime.datetime(2024, 1, 2, 3, 4, 5)),
                   ("last_saved_universal_time", datetime.datetime(2024, 1, 2, tzinfo=UTC))]


def test_built_in_properties_keep_each_kind(book, props, entries):
    built_in = book.built_in_document_properties
    assert type(built_in) is props.BuiltInDocumentPropertyCollection
    entries(BUILT_IN)
    for name, value in BUILT_IN_VALUES:
        setattr(built_in, name, value)
    for name, value in BUILT_IN_VALUES:
        got = getattr(built_in, name)
        assert got == value and type(got) is type(value), name
    assert built_in.last_saved_universal_time.tzinfo is UTC
    log = entries(BUILT_IN)
    assert log[0] == ("set_Author", ["'A'"]) and log[1] == ("set_Title", ["None"])
    built_in.created_time = datetime.date(2024, 1, 2)
    assert built_in.created_time == datetime.datetime(2024, 1, 2)
    # each property set is an entry of the collection, under its .NET name
    assert len(built_in) == len(BUILT_IN_VALUES) and built_in.index_of("Author") == 0
    assert built_in.capacity == len(built_in)


def test_a_new_workbook_was_created_when_it_was_made_until_set(velto):
    # The wall clock a document shows and the moment in UTC, each read from
    # the one moment the workbook was made; neither is the blank minimum.
    before = datetime.datetime.now(UTC)
    book = velto.Workbook()
    after = datetime.datetime.now(UTC)
    built_in = book.built_in_document_properties
    universal = built_in.created_universal_time
    assert universal.tzinfo is UTC and before - datetime.timedelta(milliseconds=1) <= universal <= after
    local = built_in.created_time
    assert local.tzinfo is None and local == universal.astimezone().replace(tzinfo=None)
    assert len(built_in) == 0  # read, not stamped into the collection
    built_in.created_time = datetime.datetime(2020, 5, 6, 7, 8, 9)
    assert built_in.created_time == datetime.datetime(2020, 5, 6, 7, 8, 9)
    assert velto.Workbook().built_in_document_properties.created_time >= local


@pytest.mark.parametrize("name, entry, value, other", [
    ("author", "Author", "Ann", "Bob"),
    ("title", "Title", None, "T"),
    ("words", "Words", 3, 4),
    ("total_editing_time", "TotalEditingTime", 1.5, 2.25),
    ("links_up_to_date", "LinksUpToDate", True, False),
    ("last_printed", "LastPrinted", datetime.datetime(2024, 5, 6, 7, 8), datetime.datetime(2001, 2, 3)),
])
def test_a_built_in_property_is_the_entry_of_its_name(book, props, name, entry, value, other):
    built_in = book.built_in_document_properties
    built_in.author = "first"  # another entry before it
    setattr(built_in, name, value)
    at = built_in.index_of(entry)
    assert at == (0 if name == "author" else 1) and len(built_in) == (1 if name == "author" else 2)
    assert built_in[at].name == entry and built_in[at].value == value
    built_in[at].value = other  # the other way round
    assert getattr(built_in, name) == other and type(getattr(built_in, name)) is type(other)
    setattr(book.built_in_document_properties, name, value)  # through another handle: the same entry again
    assert built_in[at].value == value and len(built_in) == (1 if name == "author" else 2)


def test_a_built_in_property_never_set_has_no_entry_and_reads_empty(book):
    built_in = book.built_in_document_properties
    assert (built_in.author, built_in.pages, built_in.scale_crop, built_in.total_editing_time) == (None, 0, False, 0.0)
    assert len(built_in) == 0 and built_in.index_of("Pages") == -1
    built_in.pages = 2
    built_in[0].value = "two"  # an entry holds any kind; its number view cannot read it
    with pytest.raises(RuntimeError, match=r"InvalidCastException\): The property's value is no number\."):
        built_in.pages
    built_in.subject = "s"
    built_in[1].value = 7
    assert built_in.subject == "7"  # a text property reads the entry's text


@pytest.mark.parametrize("name, value, error, text", [
    ("author", 5, TypeError, "can't build String from 'int'"),
    ("pages", True, TypeError, "integer argument expected, got 'bool'"),
    ("pages", 3.0, TypeError, "integer argument expected, got 'float'"),
    ("pages", 2**31, OverflowError, "out of the INT32 range"),
    ("total_editing_time", 2, TypeError, "numeric argument expected, got 'int'"),
    ("scale_crop", 1, TypeError, "can't build bool from 'int'"),
    ("created_time", "2024-01-02", TypeError, "can't build DateTime from 'str'"),
    ("created_time", None, TypeError, "can't build DateTime from 'NoneType'"),
    ("length", 1, AttributeError, None),
])
def test_built_in_properties_refuse_other_kinds(book, entries, name, value, error, text):
    built_in = book.built_in_document_properties
    entries(BUILT_IN)
    with pytest.raises(error, match=text):
        setattr(built_in, name, value)
    assert entries(BUILT_IN) == []
    if name != "length":
        with pytest.raises(TypeError):
            delattr(built_in, name)


@pytest.mark.parametrize("name", ["DocumentProperty", "DocumentPropertyCollection", "CustomDocumentPropertyCollection",
                                  "BuiltInDocumentPropertyCollection", "ContentTypeProperty",
                                  "ContentTypePropertyCollection", "CustomPropertyCollection"])
def test_properties_cannot_be_made_from_python(props, name):
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(props, name)()


# ---- content-type and sheet custom properties ------------------------------------------------
def test_content_type_properties_add_in_two_forms(book, props, entries):
    types = book.content_type_properties
    assert (types.add("a", "1"), types.add(name="b", value=None, type="xsd:int")) == (0, 1)
    assert [e[0] for e in entries("84B937CF")] == ["call_000_Add", "call_001_Add"]
    first, second = types
    assert type(first) is props.ContentTypeProperty
    assert (first.name, first.value, first.type, second.value, second.type) == ("a", "1", None, None, "xsd:int")
    all_forms_refused(lambda: types.add("c"), 2)
    with pytest.raises(TypeError) as refused:
        types.add("c", 5)
    assert refused.value.args[0] == ["can't build String from 'int'"] * 2
    second.is_nillable = True
    assert second.is_nillable is True
    with pytest.raises(TypeError, match="can't build bool from 'int'"):
        second.is_nillable = 1
    assert (types.index_of(second, 0), types.last_index_of(None), types.index_of(item=first, index=1, count=1)) == (1, -1, -1)
    all_forms_refused(lambda: types.index_of(first), 2)
    with pytest.raises(TypeError, match="^can't build ContentTypeProperty value from 'zorvex.velto.properties.CustomProperty'$"):
        types.binary_search(props.CustomProperty())


def test_a_sheet_custom_property_is_made_from_python_or_added(book, props, entries):
    sheet_props = book.worksheets[0].custom_properties
    assert type(sheet_props) is props.CustomPropertyCollection
    made = props.CustomProperty()
    made.name, made.string_value = "k", "v"
    assert (made.name, made.string_value, made.value) == ("k", "v", None)
    with pytest.raises(TypeError):
        props.CustomProperty(1)
    with pytest.raises(TypeError):
        props.CustomProperty(name="k")
    entries("E6A2DE4D")
    assert sheet_props.add("k", "v") == 0
    with pytest.raises(TypeError) as refused:
        sheet_props.add("k", "v", "x")
    assert type(refused.value.args[0]) is str  # a single form: the parser's own error
    assert [e[0] for e in entries("E6A2DE4D")] == ["call_000_Add"]
    added = sheet_props[0]
    assert (added.name, added.value, added.string_value) == ("k", "v", "v")
    with pytest.raises(RuntimeError, match="A property named 'k' is already in the collection"):
        sheet_props.append(made)  # the name is the collection's key, by every road in
    made.name = "k2"
    sheet_props.append(made)
    assert [p.name for p in sheet_props] == ["k", "k2"] and sheet_props.index_of(made, 0) == 1
    with pytest.raises(TypeError, match="can't build CustomProperty value from 'int'"):
        sheet_props.append(5)


def test_the_property_roads_leave_no_handles(book, standin):
    custom = book.custom_document_properties
    custom.add("n", 1)

    def road():
        prop = custom.add("m", 2.5)
        (prop.value, prop.to_double(), prop.type, custom.index_of("m"), list(custom), custom.pop())
        book.built_in_document_properties.created_time = datetime.datetime(2024, 1, 1)
        book.content_type_properties.add("a", "b")
        book.content_type_properties.clear()

    steady(standin, road)


# ---- a file's metadata ------------------------------------------------------------------------
@pytest.fixture
def meta(velto):
    from zorvex.velto import metadata
    return metadata


def test_metadata_options_carry_a_kind_a_password_and_a_key_length(meta, entries, standin):
    M = meta.MetadataType
    options = meta.MetadataOptions(M.ENCRYPTION | M.DECRYPTION)
    assert entries("756B79D8")[0] == ("ctor_000_MetadataOptions", ["3"])
    assert options.metadata_type == M.ENCRYPTION | M.DECRYPTION and type(options.metadata_type) is M
    options.password, options.key_length = "secret", 128
    assert (options.password, options.key_length) == ("secret", 128)
    assert "secret" not in repr(standin.call_log())
    options.password = None
    assert options.password is None
    for args, kwargs in [((3,), {}), ((), {}), ((M.ENCRYPTION,), {"password": "x"})]:
        with pytest.raises(TypeError):
            meta.MetadataOptions(*args, **kwargs)
    with pytest.raises(TypeError, match="can't build MetadataType value from 'int'"):
        meta.MetadataOptions(3)
    for name, value, error in [("key_length", 2**31, OverflowError), ("key_length", True, TypeError),
                               ("metadata_type", M.ENCRYPTION, AttributeError)]:
        with pytest.raises(error):
            setattr(options, name, value)
    with pytest.raises(TypeError):
        del options.password


def test_metadata_opens_from_a_file_or_a_stream_and_is_never_written(meta, entries, tmp_path):
    path = tmp_path / "book.xlsx"
    path.write_bytes(b"PK")
    options = meta.MetadataOptions(meta.MetadataType.DOCUMENT_PROPERTIES)
    entries("4DFCFDBD")
    opened = [meta.WorkbookMetadata(str(path), options), meta.WorkbookMetadata(io.BytesIO(b"PK"), None),
              meta.WorkbookMetadata(stream=io.BytesIO(), options=options)]
    assert [e[0] for e in entries("4DFCFDBD")] == ["ctor_000_WorkbookMetadata"] + ["ctor_001_WorkbookMetadata"] * 2
    from zorvex.velto import properties
    first = opened[0]
    assert type(first.built_in_document_properties) is properties.BuiltInDocumentPropertyCollection
    assert type(first.custom_document_properties) is properties.CustomDocumentPropertyCollection
    assert first.options is not first.options
    for save in (lambda: first.save(str(path)), lambda: first.save(stream=io.BytesIO())):
        with pytest.raises(RuntimeError, match="NotSupportedException.*writes no file format"):
            save()
    assert path.read_bytes() == b"PK"
    with pytest.raises(RuntimeError, match="FileNotFoundException.*Could not find file"):
        meta.WorkbookMetadata(str(tmp_path / "missing.xlsx"), None)
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        meta.WorkbookMetadata(None, None)


@pytest.mark.parametrize("call, count, texts", [
    (lambda m, p: m.WorkbookMetadata(p, None), 2, ["can't build String from 'PosixPath'",
                                                   "can't build Stream from 'PosixPath'"]),
    (lambda m, p: m.WorkbookMetadata("x", 5), 2, ["can't build MetadataOptions value from 'int'",
                                                   "can't build Stream from 'str'"]),
    (lambda m, p: m.WorkbookMetadata(None, 5), 2, None),
    (lambda m, p: m.WorkbookMetadata("x"), 2, None),
    (lambda m, p: m.WorkbookMetadata(stream="x", options=None), 2, None),
])
def test_metadata_forms_that_fit_nothing_list_each_attempt(meta, entries, tmp_path, call, count, texts):
    entries("4DFCFDBD")
    messages = all_forms_refused(lambda: call(meta, tmp_path), count)
    if texts:
        assert messages == texts
    assert entries("4DFCFDBD") == []


def test_a_kind_of_collection_casts_to_its_base_and_not_to_its_sibling(book, props, standin):
    custom, built_in = book.custom_document_properties, book.built_in_document_properties
    custom.add("n", 1)
    view = props.DocumentPropertyCollection._cast_as(custom)
    assert view.status != 0 and type(view.value) is props.DocumentPropertyCollection
    assert len(view.value) == 1 and view.value[0].name == "n"  # the same .NET list
    assert props.CustomDocumentPropertyCollection._cast_as(view.value).value == custom
    for kind, other in [(props.CustomDocumentPropertyCollection, built_in),
                        (props.BuiltInDocumentPropertyCollection, custom), (props.DocumentProperty, custom)]:
        assert kind._cast_as(other).status == 0
        with pytest.raises(RuntimeError, match="InvalidCastException"):
            kind._cast_to(other)
    assert props.DocumentProperty._is_assignable(custom[0]) is True
    assert props.DocumentProperty._is_assignable(custom) is False
    steady(standin, lambda: props.DocumentPropertyCollection._cast_as(custom).value.index_of("n"))


@pytest.mark.parametrize("collection, add, again", [
    (lambda b: b.custom_document_properties, lambda c, name: c.add(name, "x"), lambda c, name: c.add(name, 2)),
    (lambda b: b.custom_document_properties, lambda c, name: c.add(name, True), lambda c, name: c.add_link_to_content(name, "A1")),
    (lambda b: b.worksheets[0].custom_properties, lambda c, name: c.add(name, "x"), lambda c, name: c.add(name, "y")),
], ids=["workbook", "workbook, link", "sheet"])
def test_a_second_custom_property_of_a_name_is_refused(book, collection, add, again):
    properties = collection(book)
    add(properties, "Owner")
    with pytest.raises(RuntimeError, match=r"ArgumentException.*'Owner' is already in the collection"):
        again(properties, "Owner")
    with pytest.raises(RuntimeError, match=r"ArgumentException.*'OWNER' is already in the collection"):
        again(properties, "OWNER")  # a name is the same name whatever its case
    add(properties, "Owners")
    assert [p.name for p in properties] == ["Owner", "Owners"]
