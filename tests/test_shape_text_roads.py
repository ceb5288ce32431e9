"""Shape text through the module against the stand-in: a text body and its
text operations, its item-only paragraphs and their enumerators, bullets and
their kinds, tab stops, and the layout, text-box and font options of the
text, with what each value kind accepts and refuses before .NET is called."""
import array

import pytest

from support.refcounts import steady
from support.refused import through_refusal


@pytest.fixture
def body(shape):
    body = shape.text_body
    body.text = "one\ntwo\nthree"
    return body


# ---- the text body ----------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry, text", [
    ((0, 3, "ONE"), {}, "call_000_Replace", "ONE\ntwo\nthree"),
    ((), {"index": 4, "count": 3, "text": None}, "call_000_Replace", "one\n\nthree"),
    (("t", "T"), {}, "call_001_Replace", "one\nTwo\nThree"),
    ((), {"old_value": "o", "new_value": "0"}, "call_001_Replace", "0ne\ntw0\nthree"),
])
def test_replace_picks_its_overload_by_the_arguments(body, calls, args, kwargs, entry, text):
    calls.of("FontSettingCollection")
    body.replace(*args, **kwargs)
    assert [c[0] for c in calls.of("FontSettingCollection")] == [entry] and body.text == text


@pytest.mark.parametrize("args", [("t",), (0, 3), (1, 2, 3, 4)])
def test_replace_with_no_fitting_overload_lists_both_refusals(body, calls, args):
    calls.of("FontSettingCollection")
    with pytest.raises(TypeError) as none_fit:
        body.replace(*args)
    assert len(none_fit.value.args) == 1 and len(none_fit.value.args[0]) == 2
    assert calls.of("FontSettingCollection") == [] and body.text == "one\ntwo\nthree"


def test_the_text_operations_edit_the_text_net_holds(body, texts, calls, velto, standin, probe):
    body.append_text("!")
    body.insert_text(index=0, text=">")
    body.delete_text(1, 4)
    assert body.text == ">two\nthree!"
    for call, error, message in [
        (lambda: body.delete_text(5, 99), RuntimeError, "ArgumentOutOfRangeException"),
        (lambda: body.insert_text(-1, "x"), RuntimeError, "ArgumentOutOfRangeException"),
        (lambda: body.append_text(5), TypeError, "can't build String from 'int'"),
        (lambda: setattr(body, "text", 5), TypeError, "can't build String from 'int'"),
        (lambda: body.set_word_art_style(3), TypeError, "can't build PresetWordArtStyle value from 'int'"),
        (lambda: body.format(0, 1, 5, None), TypeError, "can't build Font value from 'int'"),
        (lambda: body.format(0, 1, None, body), TypeError, "can't build StyleFlag value from"),
    ]:
        with pytest.raises(error, match=message):
            call()
    assert body.text == ">two\nthree!"
    calls.of("FontSettingCollection")
    style = velto.drawing.PresetWordArtStyle(1)
    through_refusal(body.set_word_art_style, style=style)
    set_style = calls.of("FontSettingCollection")
    font = body.text_paragraphs[0].text_options
    calls.of("FontSettingCollection")
    through_refusal(body.format, 0, 2, font, None)
    assert set_style + calls.of("FontSettingCollection") == [
        ("call_000_SetWordArtStyle", ["1"]), ("call_000_Format", ["0", "2", "<Zorvex.Velto.Drawing.Texts.TextOptions#%d>" % standin.object_id(probe.handle_of(font)), "null"])]
    body.text = "x" * (1 << 16)
    with pytest.raises(RuntimeError, match="NotSupportedException.*at most 65536 characters"):
        body.append_text("x")
    assert len(body.text) == 1 << 16
    body.text = None
    assert body.text is None and body.text_paragraphs.count == 0
    with pytest.raises(TypeError, match="type has no available constructor"):
        texts.FontSettingCollection()
    with pytest.raises(AttributeError):
        body.text_alignment = None
    first, second = body.text_alignment, body.text_alignment
    assert type(first) is texts.ShapeTextAlignment and first is not second and first == second


# ---- paragraphs ---------------------------------------------------------------------------
def test_paragraphs_answer_the_item_slot_only_and_end_where_net_says(body, texts, calls):
    paragraphs = body.text_paragraphs
    assert type(paragraphs) is texts.TextParagraphCollection and paragraphs.count == 3
    walked = list(paragraphs)
    assert [(p.start_index, p.length, p.type) for p in walked] == [
        (0, 3, texts.TextNodeType.TEXT_PARAGRAPH), (4, 3, texts.TextNodeType.TEXT_PARAGRAPH),
        (8, 5, texts.TextNodeType.TEXT_PARAGRAPH)]
    assert all(type(p) is texts.TextParagraph for p in walked) and walked[1] in paragraphs
    calls.of("TextParagraphCollection")
    for key, error, message in [(-1, IndexError, "list index out of range"),
                                (3, IndexError, "list index out of range"),
                                (2 ** 31, OverflowError, r"the index \(2147483648\) is out of the INT32 range"),
                                (slice(0, 1), TypeError, "")]:
        with pytest.raises(error, match=message):
            paragraphs[key]
    assert [c for c in calls.of("TextParagraphCollection")] == [("btp_SqGetItem", ["-1"]), ("btp_SqGetItem", ["3"])]
    with pytest.raises(TypeError):
        len(paragraphs)
    with pytest.raises(TypeError, match="type has no available constructor"):
        texts.TextParagraph()


@pytest.mark.parametrize("make", [lambda b: b.get_paragraph_enumerator(),
                                  lambda b: b.text_paragraphs.get_enumerator()])
def test_the_paragraph_enumerators_are_their_own_iterators(body, texts, make):
    walk = make(body)
    assert iter(walk) is walk and type(walk).__name__ == "_IterWrapper"
    assert [p.length for p in walk] == [3, 3, 5]
    with pytest.raises(StopIteration):
        next(walk)
    with pytest.raises(TypeError):
        body.get_paragraph_enumerator(1)


# (property, accepted value, as the log shows it, refused value, error)
PARAGRAPH = [
    ("line_space_size_type", "LineSpaceSizeType.POINTS", "1", 1, "can't build LineSpaceSizeType value from 'int'"),
    ("line_space", 1.0, "1", 1, "numeric argument expected, got 'int'"),
    ("is_hanging_punctuation", True, "True", 1, "can't build bool from 'int'"),
    ("font_align_type", "TextFontAlignType.BASELINE", "2", "LineSpaceSizeType.POINTS",
     "can't build TextFontAlignType value from 'LineSpaceSizeType'"),
    ("alignment_type", "TextAlignmentType.CENTER", "1802", 1802, "can't build TextAlignmentType value from 'int'"),
]
LAYOUT = [
    ("text_alignment", "ShapeTextAlignment", "text_vertical_type", "TextVerticalType.HORIZONTAL", "1", 1,
     "can't build TextVerticalType value from 'int'"),
    ("text_alignment", "ShapeTextAlignment", "text_vertical_overflow", "TextOverflowType.ELLIPSIS", "1",
     "TextVerticalType.HORIZONTAL", "can't build TextOverflowType value from 'TextVerticalType'"),
    ("text_alignment", "ShapeTextAlignment", "text_shape_type", "AutoShapeType.RECTANGLE", "1", 1,
     "can't build AutoShapeType value from 'int'"),
    ("text_alignment", "ShapeTextAlignment", "number_of_columns", -1, "-1", 2 ** 31,
     "value '2147483648' is out of the INT32 range"),
    ("text_alignment", "ShapeTextAlignment", "is_text_wrapped", True, "True", 1, "can't build bool from 'int'"),
    ("text_box", "TextBoxOptions", "shape_text_direction", "TextVerticalType.STACKED", "5", 0,
     "can't build TextVerticalType value from 'int'"),
    ("text_box", "TextBoxOptions", "shape_text_vertical_alignment", "ShapeTextVerticalAlignmentType.RIGHT_MIDDLE",
     "11", "TextTabAlignmentType.RIGHT", "can't build ShapeTextVerticalAlignmentType value from 'TextTabAlignmentType'"),
    ("text_box", "TextBoxOptions", "left_margin_pt", 5.0, "5", 5, "numeric argument expected, got 'int'"),
    ("text_box", "TextBoxOptions", "wrap_text_in_shape", False, "False", 0, "can't build bool from 'int'"),
    ("text_options", "TextOptions", "name", None, "None", 1, "can't build String from 'int'"),
    ("text_options", "TextOptions", "language_code", "CountryCode.USA", "1", 1,
     "can't build CountryCode value from 'int'"),
    ("text_options", "TextOptions", "underline_color", None, "null", 1, "can't build VevadColor value from 'int'"),
    ("text_options", "TextOptions", "kerning", 0.5, "0.5", 1, "numeric argument expected, got 'int'"),
]


def value_of(velto, text):
    if not (isinstance(text, str) and "." in text):
        return text
    enum, name = text.split(".")
    for module in (velto.drawing.texts, velto.drawing, velto):
        if hasattr(module, enum):
            return getattr(module, enum)[name]


def check_property(velto, calls, obj, owner, name, good, shown, bad, message):
    good, bad = value_of(velto, good), value_of(velto, bad)
    calls.of(owner)
    with pytest.raises((TypeError, OverflowError)) as refused:
        setattr(obj, name, bad)
    assert str(refused.value) == message and calls.of(owner) == []
    setattr(obj, name, good)
    assert calls.of(owner) == [("set_" + "".join(p.capitalize() for p in name.split("_")), [shown])]
    back = getattr(obj, name)
    assert back == good and type(back) is type(good)


@pytest.mark.parametrize("name, good, shown, bad, message", PARAGRAPH)
def test_a_paragraph_setter_converts_first(body, velto, calls, name, good, shown, bad, message):
    check_property(velto, calls, body.text_paragraphs[0], "TextParagraph", name, good, shown, bad, message)


@pytest.mark.parametrize("path, owner, name, good, shown, bad, message", LAYOUT)
def test_a_layout_setter_converts_first(shape, velto, calls, path, owner, name, good, shown, bad, message):
    obj = {"text_alignment": lambda: shape.text_body.text_alignment, "text_box": lambda: shape.text_box_options,
           "text_options": lambda: shape.text_options}[path]()
    check_property(velto, calls, obj, owner, name, good, shown, bad, message)


def test_a_paragraph_reaches_its_runs_tab_stops_and_font(body, velto, texts, drawing):
    paragraph = body.text_paragraphs[0]
    assert type(paragraph.children).__name__ == "_ArrayWrapper_2E562D66"
    assert type(paragraph.stops) is texts.TextTabStopCollection and paragraph.stops is not paragraph.stops
    options = paragraph.text_options
    assert type(options) is texts.TextOptions and isinstance(options, velto.Font)
    assert [type(options.fill), type(options.outline), type(options.shadow)] == [
        drawing.FillFormat, drawing.LineFormat, drawing.ShadowEffect]
    options.is_bold = True  # a member of the font it derives from
    assert options.is_bold is True
    for name in ("bullet", "type", "stops", "children"):
        with pytest.raises(AttributeError):
            setattr(paragraph, name, None)


def test_shape_text_options_take_text_options_only(shape, sheet, texts, calls):
    calls.of("Shape")
    shape.text_options = None
    shape.text_options = sheet.shapes.add_rectangle(1, 0, 1, 0, 9, 9).text_options
    for value, message in [(shape.text_box_options, "'zorvex.velto.drawing.texts.TextBoxOptions'"), (1, "'int'")]:
        with pytest.raises(TypeError, match="can't build TextOptions value from " + message):
            shape.text_options = value
    assert [c[1][0] == "null" for c in calls.of("Shape") if c[0] == "set_TextOptions"] == [True, False]


# ---- bullets -------------------------------------------------------------------------------
KINDS = [("NONE", "NoneBulletValue"), ("CHARACTER", "CharacterBulletValue"), ("PICTURE", "PictureBulletValue"),
         ("AUTO_NUMBERED", "AutoNumberedBulletValue")]


@pytest.mark.parametrize("kind, view", KINDS)
def test_a_bullet_value_is_declared_plain_and_viewed_as_its_kind_through_a_cast(body, texts, calls, kind, view):
    bullet = body.text_paragraphs[1].bullet
    calls.of("Bullet")
    bullet.type = texts.BulletType[kind]
    assert calls.of("Bullet") == [("set_Type", [str(int(texts.BulletType[kind]))])]
    value = bullet.bullet_value
    assert type(value) is texts.BulletValue and value.type is texts.BulletType[kind]
    for _, other in KINDS:
        result = getattr(texts, other)._cast_as(value)
        assert (type(result.value) is getattr(texts, other)) == (other == view) and result.status == (other == view)
    assert getattr(texts, view)._cast_as(value).value.type is texts.BulletType[kind]


def test_bullet_kinds_are_made_without_arguments_and_keep_their_kind(texts, calls):
    for kind, view in KINDS:
        cls = getattr(texts, view)
        with pytest.raises(TypeError):
            cls(kind)
        made = cls()
        assert isinstance(made, texts.BulletValue) and made.type is texts.BulletType[kind]
        with pytest.raises(AttributeError):
            made.type = texts.BulletType[kind]
    for cls in (texts.Bullet, texts.BulletValue):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()


@pytest.mark.parametrize("value, error, message", [
    ("", TypeError, "string must contain one UTF-16 code unit"),
    ("ab", TypeError, "string must contain one UTF-16 code unit"),
    ("\U0001F600", TypeError, "string must contain one UTF-16 code unit"),
    (None, TypeError, "can't build Char from 'NoneType'"),
    (7, TypeError, "can't build Char from 'int'"),
])
def test_a_character_bullet_takes_one_utf16_unit(texts, value, error, message):
    bullet = texts.CharacterBulletValue()
    bullet.character = "\u2022"
    with pytest.raises(error, match=message):
        bullet.character = value
    assert bullet.character == "\u2022"
    bullet.character = "\u00e9"
    assert bullet.character == "\u00e9"


def test_a_picture_bullet_takes_any_contiguous_buffer_and_gives_a_copy(texts, calls):
    bullet = texts.PictureBulletValue()
    for value in (b"\x89PNG", bytearray(b"ab"), memoryview(b"xyz"), array.array("B", [1, 2])):
        bullet.image_data = value
        assert bullet.image_data == bytearray(bytes(value))
    for value, error, message in [(memoryview(b"abcdef")[::2], BufferError, "buffer is not contiguous"),
                                  ("text", TypeError, "can't build byte\\[\\] from 'str'")]:
        with pytest.raises(error, match=message):
            bullet.image_data = value
    read = bullet.image_data
    read[0] = 0
    assert type(read) is bytearray and bullet.image_data == bytearray(b"\x01\x02")
    bullet.image_data = None
    assert bullet.image_data is None


def test_an_auto_numbered_bullet_keeps_its_start_and_scheme(texts):
    bullet = texts.AutoNumberedBulletValue()
    bullet.start_at = -1
    bullet.autonumber_scheme = texts.TextAutonumberScheme.ROMAN_UC_PERIOD
    assert (bullet.start_at, int(bullet.autonumber_scheme)) == (-1, 35)
    for name, value, error in [("start_at", True, TypeError), ("start_at", 2 ** 31, OverflowError),
                               ("autonumber_scheme", 35, TypeError)]:
        with pytest.raises(error):
            setattr(bullet, name, value)
    with pytest.raises(ValueError):
        texts.TextAutonumberScheme(42)


# ---- tab stops -----------------------------------------------------------------------------
def test_tab_stops_are_added_read_and_searched(texts, calls):
    stops = texts.TextTabStopCollection()
    assert stops.add(texts.TextTabAlignmentType.LEFT, 36.0) == 0
    assert stops.add(tab_position=72.0, tab_alignment=texts.TextTabAlignmentType.DECIMAL) == 1
    assert [(s.tab_alignment, s.tab_position) for s in stops] == [
        (texts.TextTabAlignmentType.LEFT, 36.0), (texts.TextTabAlignmentType.DECIMAL, 72.0)]
    stop = stops[1]
    stop.tab_alignment = texts.TextTabAlignmentType.RIGHT
    assert stops[1].tab_alignment is texts.TextTabAlignmentType.RIGHT
    calls.of("TextTabStopCollection")
    assert stops.index_of(None, 0) == -1
    assert calls.of("TextTabStopCollection") == [("call_000_IndexOf", ["null", "0"])]
    for call, message in [(lambda: stops.add(2, 36.0), "can't build TextTabAlignmentType value from 'int'"),
                          (lambda: stops.add(texts.TextTabAlignmentType.LEFT, 36), "numeric argument expected"),
                          (lambda: stops.append(5), "can't build TextTabStop value from 'int'"),
                          (lambda: setattr(stop, "tab_position", 1), "numeric argument expected, got 'int'")]:
        with pytest.raises(TypeError, match=message):
            call()
    assert len(stops) == 2 and calls.of("TextTabStopCollection") == []
    with pytest.raises(TypeError, match="type has no available constructor"):
        texts.TextTabStop()


def test_a_text_road_leaves_handles_and_references_as_it_found_them(body, texts, standin):
    def road():
        body.replace("one", "one")
        paragraph = body.text_paragraphs[0]
        bullet = paragraph.bullet
        bullet.type = texts.BulletType.CHARACTER
        view = texts.CharacterBulletValue._cast_as(bullet.bullet_value).value
        view.character = "*"
        stops = paragraph.stops
        stops.add(texts.TextTabAlignmentType.CENTER, 1.0)
        return ([p.length for p in body.get_paragraph_enumerator()], list(body.text_paragraphs), view.character,
                list(stops), body.text_alignment.text_vertical_type, paragraph.text_options.name, body.html_string)

    steady(standin, road)


@pytest.mark.parametrize("runtime, type_id, result", [
    ("TextTabStopCollection", 0x7E5F0001, "TextTabStopCollection"),
    ("FontSettingCollection", 0x7E5F0002, "FontSettingCollection"),
    ("TextParagraphCollection", 0x7E5F0003, None),  # a collection without interface markers
])
def test_a_collection_behind_an_interface_result_comes_back_as_its_own_class(velto, texts, standin, probe, runtime,
                                                                              type_id, result):
    declared = velto._skeinor._interop._IColWrapper
    handle = standin.new_object("Zorvex.Velto.Drawing.Texts." + runtime)
    obj = probe.wrap_interface(0, handle, type_id, declared)
    assert type(obj) is (getattr(texts, result) if result else declared) and probe.handle_of(obj) == handle
