"""A workbook's custom XML parts, a sheet's smart tags and digital
signatures through the module against the stand-in: the road a script
takes, the entry point each step reaches with what it passes, and the
handles it leaves behind."""
import datetime
import uuid

import pytest

from support.interop_helpers import all_forms_refused
from support.refcounts import steady

PARTS, TAGS, TAG_PROPERTIES, SETTING, SIGNATURE, SIGNATURES = (
    "9641F249", "D8EC5595", "F758201B", "B8CF213B", "E6BABB90", "E87C6670")


@pytest.fixture
def markup(velto):
    from zorvex.velto import markup
    return markup


@pytest.fixture
def signing(velto):
    from zorvex.velto import digitalsignatures
    return digitalsignatures


# ---- custom XML parts ----------------------------------------------------------------------
@pytest.mark.parametrize("data, schema, shown", [
    (b"<a/>", None, ["b'3c612f3e'", "None"]),
    (bytearray(b"<b/>"), b"s", ["b'3c622f3e'", "b'73'"]),
    (memoryview(b"x<c/>")[1:], memoryview(b"sd"), ["b'3c632f3e'", "b'7364'"]),
])
def test_xml_parts_are_added_from_any_contiguous_buffer(book, markup, entries, data, schema, shown):
    parts = book.custom_xml_parts
    assert type(parts) is markup.CustomXmlPartCollection
    entries(PARTS)
    assert parts.add(data, shema_data=schema) == 0
    assert entries(PARTS) == [("call_000_Add", shown)]
    part = parts[0]
    assert type(part) is markup.CustomXmlPart and part.data == bytes(data)
    assert part.schema_data == (None if schema is None else bytes(schema))
    first, second = part.data, part.data
    assert type(first) is bytearray and first is not second
    first[0:1] = b"!"
    assert part.data == bytes(data)  # a copy: changing it changes nothing in the part


def test_xml_parts_are_found_by_their_id_and_searched_by_item(book, markup, entries):
    parts = book.custom_xml_parts
    for data in (b"<a/>", b"<b/>"):
        parts.add(data, None)
    parts[1].id = "{B}"
    assert parts.select_by_id("{B}").data == b"<b/>" and parts.select_by_id(id="{A}") is None
    assert parts.select_by_id(None) is None
    with pytest.raises(TypeError, match="^can't build String from 'int'$"):
        parts.select_by_id(1)
    first = parts[0]
    assert (parts.index_of(first, 0), parts.index_of(first, 1, 1), parts.last_index_of(first)) == (0, -1, 0)
    all_forms_refused(lambda: parts.index_of(first), 2)
    with pytest.raises(TypeError, match="can't build CustomXmlPart value from 'int'"):
        parts.append(5)
    for data, schema, error, text in [("<a/>", None, TypeError, "can't build byte\\[\\] from 'str'"),
                                      (memoryview(b"abcd")[::2], None, BufferError, "buffer is not contiguous")]:
        with pytest.raises(error, match=text):
            parts.add(data, schema)
    with pytest.raises(TypeError):
        parts.add(b"x", schema_data=b"y")  # the keyword is spelt shema_data
    with pytest.raises(TypeError, match="can't build byte\\[\\] from 'str'"):
        first.data = "x"
    first.data = None
    assert first.data is None and len(parts) == 2
    for value, error in [(2**31, OverflowError), (True, TypeError)]:
        with pytest.raises(error):
            parts.capacity = value
    with pytest.raises(TypeError, match="type has no available constructor"):
        markup.CustomXmlPart()


# ---- smart tags --------------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry, cell", [
    ((1, 2), {}, "call_000_Add", (1, 2)),
    ((), {"row": 1, "column": 2}, "call_000_Add", (1, 2)),
    (("C2",), {}, "call_001_Add", (1, 2)),
    ((), {"cell_name": "A1"}, "call_001_Add", (0, 0)),
])
def test_a_sheet_keeps_its_smart_tags_per_cell(book, markup, entries, args, kwargs, entry, cell):
    setting = book.worksheets[0].smart_tag_setting
    assert type(setting) is markup.SmartTagSetting
    entries(SETTING)
    assert setting.add(*args, **kwargs) == 0 and setting.add(5, 5) == 1 and setting.add(*cell) == 0
    assert entries(SETTING)[0][0] == entry
    tags = setting.get(*cell)
    assert type(tags) is markup.SmartTagCollection and (tags.row, tags.column) == cell
    assert setting.get(9, 9) is None
    assert tags.add("urn:x", "t") == 0 and setting.get(*cell)[0].name == "t"  # the same list of tags


def test_smart_tag_setting_forms_that_fit_nothing_and_cells_net_refuses(book, entries):
    setting = book.worksheets[0].smart_tag_setting
    messages = all_forms_refused(lambda: setting.add(1), 2)
    assert messages[1] == "can't build String from 'int'"
    with pytest.raises(RuntimeError, match="ArgumentOutOfRange"):
        setting.add(-1, 0)
    with pytest.raises(RuntimeError, match="Invalid cell name"):
        setting.add("??")
    with pytest.raises(TypeError):
        setting.get(1)
    assert len(setting) == 0


def test_a_sheet_setting_is_an_untyped_list_of_its_cells_tags(book, markup, standin):
    sheet = book.worksheets[0]
    setting = sheet.smart_tag_setting
    assert isinstance(setting, markup.SmartTagSetting.__mro__[1]) and len(setting) == 0
    for cell in ((3, 0), (0, 1), (3, 0)):
        setting.add(*cell)
    again = sheet.smart_tag_setting  # a new wrapper over the same list
    assert again is not setting and again == setting and len(again) == 2
    first = again[0]
    assert type(first) is markup.SmartTagCollection and (first.row, first.column) == (3, 0)
    assert [(t.row, t.column) for t in setting] == [(3, 0), (0, 1)] and first in setting
    # An item is found as that object, not as any object of its type.
    assert (setting.index(first), setting.index(setting[1]), setting.count(first)) == (0, 1, 1)
    assert setting.contains(setting[1]) and not setting.contains(markup.SmartTagPropertyCollection())
    assert (setting * 0, setting * -1, len(setting.copy()), len(setting + [None])) == ([], [], 2, 3)
    with pytest.raises(IndexError, match="list index out of range"):
        setting[2]
    with pytest.raises(OverflowError, match="the index \\(4294967296\\) is out of the INT32 range"):
        setting[2**32]
    with pytest.raises(ValueError, match="custom sorting key is not supported"):
        setting.sort(key=id)
    setting.reverse()
    assert setting[0].row == 0 and setting.pop().row == 3 and len(again) == 1
    first.add("urn:x", "t")
    assert setting.get(3, 0)[0].name == "t"  # the cell keeps its tags though the list let it go


def test_smart_tags_and_their_properties(book, markup, entries, standin, probe):
    setting = book.worksheets[0].smart_tag_setting
    setting.add(0, 0)
    tags = setting.get(0, 0)
    tags.add(uri="urn:a", name="first")
    tag = tags[0]
    assert type(tag) is markup.SmartTag and (tag.uri, tag.name, tag.deleted) == ("urn:a", "first", False)
    tag.set_link("urn:b", None)
    assert (tag.uri, tag.name) == ("urn:b", None)
    for name in ("uri", "name"):
        with pytest.raises(AttributeError):
            setattr(tag, name, "x")
    with pytest.raises(TypeError, match="can't build bool from 'int'"):
        tag.deleted = 0
    made = markup.SmartTagPropertyCollection()
    assert made.add("k", "v") == 0 and made[0].name == "k" and made[0].value == "v"
    with pytest.raises(TypeError):
        markup.SmartTagPropertyCollection(1)
    tag.properties = made
    assert [(p.name, p.value) for p in tag.properties] == [("k", "v")]
    tag.properties = None
    assert tag.properties is None
    with pytest.raises(TypeError, match="can't build SmartTagPropertyCollection value from 'int'"):
        tag.properties = 5
    refused = all_forms_refused(lambda: tags.index_of(tag, 2**31), 2)
    assert "out of the INT32 range" in refused[0]
    assert (tags.last_index_of(tag), tags.index_of(tag, 0)) == (0, 0)
    with pytest.raises(ValueError, match="custom sorting key is not supported"):
        tags.sort(key=len)
    for name in ("SmartTag", "SmartTagCollection", "SmartTagProperty", "SmartTagSetting"):
        with pytest.raises(TypeError, match="type has no available constructor"):
            getattr(markup, name)()


def test_smart_tag_options_show_their_kind(markup, entries, standin, probe):
    options = markup.SmartTagOptions()
    options.show_type = markup.SmartTagShowType.NONE
    options.embed_smart_tags = True
    assert options.show_type is markup.SmartTagShowType.NONE and options.embed_smart_tags is True
    assert ("set_ShowType", ["2"]) in entries("AE56605A")
    for name, value, text in [("show_type", 2, "can't build SmartTagShowType value from 'int'"),
                              ("embed_smart_tags", 1, "can't build bool from 'int'")]:
        with pytest.raises(TypeError, match=text):
            setattr(options, name, value)
    with pytest.raises(TypeError):
        markup.SmartTagOptions(True)
    assert standin.set_int_property(probe.handle_of(options), "ShowType", 7)
    with pytest.raises(ValueError, match="7 is not a valid SmartTagShowType"):
        options.show_type


# ---- digital signatures ----------------------------------------------------------------------------
WHEN = datetime.datetime(2024, 3, 4, 5, 6, 7)


def test_signatures_are_made_in_two_forms_and_keep_what_they_were_given(signing, entries, standin):
    first = signing.DigitalSignature(b"cert", "checked", WHEN)
    second = signing.DigitalSignature(bytearray(b"raw"), "pw-secret", None, datetime.date(2024, 1, 2))
    third = signing.DigitalSignature(certificate=memoryview(b"c"), comments=None, sign_time=WHEN)
    log = entries(SIGNATURE)
    assert [e[0] for e in log] == ["ctor_000_DigitalSignature", "ctor_001_DigitalSignature", "ctor_000_DigitalSignature"]
    assert log[1][1][1] == "<password>" and "pw-secret" not in repr(standin.call_log())
    assert (first.certificate, first.comments, first.sign_time) == (b"cert", "checked", WHEN)
    assert (second.certificate, second.comments, second.sign_time) == (b"raw", None, datetime.datetime(2024, 1, 2))
    assert third.certificate == b"c" and type(third.certificate) is bytearray


@pytest.mark.parametrize("args, first", [
    ((), None),
    ((b"c", "x", None), "can't build DateTime from 'NoneType'"),
    ((b"c", "x", "2024-01-01"), "can't build DateTime from 'str'"),
    (("cert", "x", WHEN), "can't build byte[] from 'str'"),
])
def test_signature_forms_that_fit_nothing_list_both(signing, entries, args, first):
    messages = all_forms_refused(lambda: signing.DigitalSignature(*args), 2)
    if first:
        assert messages[0] == first
    assert entries(SIGNATURE) == []


def test_signature_properties_of_each_kind(signing):
    sig = signing.DigitalSignature(b"c", None, WHEN)
    guid = uuid.UUID("00112233-4455-6677-8899-aabbccddeeff")
    sig.id, sig.provider_id, sig.text, sig.image = guid, uuid.UUID(int=7), "signed", b"\x89PNG"
    sig.x_ad_es_type = signing.XAdESType.X_AD_ES
    sig.sign_time = datetime.datetime(2024, 1, 1, 12, tzinfo=datetime.timezone.utc)
    assert (sig.id, sig.provider_id, sig.text, sig.image) == (guid, uuid.UUID(int=7), "signed", b"\x89PNG")
    assert sig.x_ad_es_type is signing.XAdESType.X_AD_ES and sig.is_valid is False
    assert sig.sign_time == datetime.datetime(2024, 1, 1, 12, tzinfo=datetime.timezone.utc)
    for name, value, error, text in [("id", str(guid), TypeError, "can't build Guid from 'str'"),
                                     ("x_ad_es_type", 1, TypeError, "can't build XAdESType value from 'int'"),
                                     ("image", "png", TypeError, "can't build byte\\[\\] from 'str'"),
                                     ("is_valid", True, AttributeError, None)]:
        with pytest.raises(error, match=text):
            setattr(sig, name, value)


def test_a_set_of_signatures_is_iterated_only(signing, entries):
    signatures = signing.DigitalSignatureCollection()
    made = [signing.DigitalSignature(b"c", str(n), WHEN) for n in range(3)]
    for sig in made:
        assert signatures.add(sig) is None
    assert [e[0] for e in entries(SIGNATURES)] == ["ctor_000_DigitalSignatureCollection"] + ["call_000_Add"] * 3
    got = list(signatures)
    assert [s.comments for s in got] == ["0", "1", "2"] and all(type(s) is signing.DigitalSignature for s in got)
    assert got[0] == made[0] and made[2] in signatures
    for call in (lambda: len(signatures), lambda: signatures[0]):
        with pytest.raises(TypeError):
            call()
    with pytest.raises(TypeError, match="^can't build DigitalSignature value from 'int'$"):
        signatures.add(1)
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        signatures.add(None)
    with pytest.raises(TypeError):
        signing.DigitalSignatureCollection(1)
    with pytest.raises(TypeError):
        signing.DigitalSignatureCollection(x=1)


def test_the_markup_and_signature_roads_leave_no_handles(book, signing, standin):
    parts = book.custom_xml_parts
    setting = book.worksheets[0].smart_tag_setting

    def road():
        parts.add(b"<a/>", None)
        (parts.select_by_id("none"), parts[0].data, parts.pop())
        setting.add(0, 0)
        tags = setting.get(0, 0)
        tags.add("u", "n")
        (tags[0].properties, tags.pop())
        signatures = signing.DigitalSignatureCollection()
        signatures.add(signing.DigitalSignature(b"c", "x", WHEN))
        [s.sign_time for s in signatures]

    steady(standin, road)


def test_parts_tags_and_signatures_cast_to_their_own_type_only(book, markup, signing):
    setting = book.worksheets[0].smart_tag_setting
    cast = markup.SmartTagSetting._cast_to(setting)
    assert cast.status != 0 and type(cast.value) is markup.SmartTagSetting and cast.value == setting
    assert setting._cast_from(setting).status == 0
    assert markup.CustomXmlPartCollection._cast_as(setting).status == 0
    sig = signing.DigitalSignature(b"c", None, WHEN)
    assert type(signing.DigitalSignature._cast_as(sig).value) is signing.DigitalSignature
    assert signing.DigitalSignatureCollection._cast_as(sig).status == 0


def test_a_workbook_keeps_the_signatures_it_is_given(book, signing, standin):
    assert list(book.get_digital_signature()) == []
    first, second = (signing.DigitalSignatureCollection() for _ in range(2))
    first.add(signing.DigitalSignature(b"a", "one", WHEN))
    second.add(signing.DigitalSignature(b"b", "two", WHEN))
    book.set_digital_signature(first)
    book.add_digital_signature(second)
    got = book.get_digital_signature()
    assert type(got) is signing.DigitalSignatureCollection and got is not book.get_digital_signature()
    assert [s.comments for s in got] == ["one", "two"]
    second.add(signing.DigitalSignature(b"c", "three", WHEN))  # the workbook took the signatures, not the set
    book.set_digital_signature(second)
    assert [s.comments for s in book.get_digital_signature()] == ["two", "three"]
    # A view made by a cast is no set the stand-in can read.
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        book.add_digital_signature(signing.DigitalSignatureCollection._cast_as(first).value)
    book.remove_digital_signature()
    assert list(book.get_digital_signature()) == []
    book.set_digital_signature(first)
    book.set_digital_signature(None)
    assert list(book.get_digital_signature()) == []
    steady(standin, lambda: (book.add_digital_signature(first), [s.text for s in book.get_digital_signature()]))
