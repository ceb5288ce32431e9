"""ActiveX controls run through the module against the stand-in: the
control a shape holds, narrowed to its kind, the properties of every value
kind with their refusals, the members a kind inherits calling the declaring
class's entry points, and the handles and references the roads leave
behind."""
import pytest

from support.refused import refusal, through_refusal

from support.refcounts import steady

# ControlType member: the class of the control, and the other classes it is one of
KINDS = {
    "COMMAND_BUTTON": ("CommandButtonActiveXControl", ()),
    "COMBO_BOX": ("ComboBoxActiveXControl", ()),
    "CHECK_BOX": ("CheckBoxActiveXControl", ()),
    "LIST_BOX": ("ListBoxActiveXControl", ()),
    "TEXT_BOX": ("TextBoxActiveXControl", ()),
    "SPIN_BUTTON": ("SpinButtonActiveXControl", ()),
    "RADIO_BUTTON": ("RadioButtonActiveXControl", ("ToggleButtonActiveXControl",)),
    "LABEL": ("LabelActiveXControl", ()),
    "IMAGE": ("ImageActiveXControl", ()),
    "TOGGLE_BUTTON": ("ToggleButtonActiveXControl", ()),
    "SCROLL_BAR": ("ScrollBarActiveXControl", ("SpinButtonActiveXControl",)),
    "BAR_CODE": ("UnknownControl", ()),
    "UNKNOWN": ("UnknownControl", ()),
}
ALL_KINDS = sorted({k for k, _ in KINDS.values()})


@pytest.fixture
def ax(velto):
    return velto.drawing.activexcontrols


@pytest.fixture
def shapes(velto):
    return velto.Workbook().worksheets.get(0).shapes


@pytest.fixture
def control(ax, shapes):
    """A new control of the kind with this ControlType name, narrowed to its class."""
    def make(kind):
        shape = shapes.add_active_x_control(ax.ControlType[kind], 0, 0, 0, 0, 20, 10)
        return getattr(ax, KINDS[kind][0])._cast_as(shape.active_x_control).value

    return make


@pytest.mark.parametrize("kind", sorted(KINDS))
def test_a_shape_gives_its_control_as_an_active_x_control_that_narrows_to_its_kind(ax, shapes, kind):
    shape = shapes.add_active_x_control(ax.ControlType[kind], 0, 0, 0, 0, 20, 10)
    held = shape.active_x_control
    assert type(held) is ax.ActiveXControl and held.type is ax.ControlType[kind]
    own, also = KINDS[kind]
    for name in ALL_KINDS:
        cast = getattr(ax, name)._cast_as(held)
        if name == own or name in also:
            assert cast.status == 1 and type(cast.value) is getattr(ax, name) and cast.value == held, name
            assert cast.value.type is ax.ControlType[kind]
        else:
            assert (cast.status, cast.value) == (0, None), name
    assert ax.ActiveXControlBase._cast_as(held).status == 1
    shape.remove_active_x_control()
    assert shape.active_x_control is None


# kind, property, values it keeps (read back equal and of the same type)
KEPT = [
    ("TEXT_BOX", "width", [10.0, -0.5]),
    ("TEXT_BOX", "fore_ole_color", [-2147483648, 2147483647, 0]),
    ("TEXT_BOX", "is_visible", [True, False]),
    ("TEXT_BOX", "linked_cell", ["A1", "", None]),
    ("TEXT_BOX", "mouse_icon", [bytearray(b"\x00\x01"), bytearray()]),
    ("TEXT_BOX", "password_char", ["*", "\x00", "é"]),
    ("TEXT_BOX", "text", ["line\nnext", None]),
    ("TEXT_BOX", "max_length", [0, -1]),
    ("CHECK_BOX", "accelerator", ["K"]),
    ("CHECK_BOX", "picture", [bytearray(b"png"), None]),
    ("COMBO_BOX", "value", ["one", None]),
    ("COMBO_BOX", "column_widths", [12.5]),
    ("SPIN_BUTTON", "min", [-5]),
]


@pytest.mark.parametrize("kind, name, values", KEPT)
def test_a_property_keeps_each_value_of_its_kind(control, kind, name, values):
    c = control(kind)
    for value in values:
        setattr(c, name, value)
        got = getattr(c, name)
        assert got == value and type(got) is type(value), (name, value)


def test_bytes_properties_take_any_contiguous_buffer(control):
    box = control("CHECK_BOX")
    for value in (b"ab", memoryview(b"xab")[1:], bytearray(b"ab")):
        box.picture = value
        assert box.picture == bytearray(b"ab") and type(box.picture) is bytearray
    box.picture = b""
    assert box.picture == bytearray()


# kind, property, refused value, error, message
REFUSED = [
    ("TEXT_BOX", "width", 10, TypeError, "numeric argument expected, got 'int'"),
    ("TEXT_BOX", "is_visible", 1, TypeError, "can't build bool from 'int'"),
    ("TEXT_BOX", "fore_ole_color", True, TypeError, "integer argument expected, got 'bool'"),
    ("TEXT_BOX", "fore_ole_color", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("TEXT_BOX", "max_length", 1.0, TypeError, "integer argument expected, got 'float'"),
    ("TEXT_BOX", "linked_cell", 5, TypeError, "can't build String from 'int'"),
    ("TEXT_BOX", "text", b"abc", TypeError, "can't build String from 'bytes'"),
    ("TEXT_BOX", "mouse_icon", "x", TypeError, "can't build byte[] from 'str'"),
    ("TEXT_BOX", "mouse_icon", memoryview(b"abcd")[::2], BufferError, None),
    ("TEXT_BOX", "password_char", "ab", TypeError, "string must contain one UTF-16 code unit"),
    ("TEXT_BOX", "password_char", "", TypeError, "string must contain one UTF-16 code unit"),
    ("TEXT_BOX", "password_char", "\U0001d11e", TypeError, "string must contain one UTF-16 code unit"),
    ("TEXT_BOX", "password_char", None, TypeError, "can't build Char from 'NoneType'"),
    ("TEXT_BOX", "password_char", 42, TypeError, "can't build Char from 'int'"),
    ("TEXT_BOX", "mouse_pointer", 99, TypeError, "can't build ControlMousePointerType value from 'int'"),
    ("TEXT_BOX", "mouse_pointer", ("ControlType", "LABEL"), TypeError,
     "can't build ControlMousePointerType value from 'ControlType'"),
    ("TEXT_BOX", "ime_mode", 1, TypeError, "can't build InputMethodEditorMode value from 'int'"),
    ("TEXT_BOX", "text_align", 1, TypeError, "can't build TextAlignmentType value from 'int'"),
    ("TEXT_BOX", "drop_button_style", ("ControlListStyle", "PLAIN"), TypeError,
     "can't build DropButtonStyle value from 'ControlListStyle'"),
    ("COMBO_BOX", "border_style", ("ControlScrollBarType", "NONE"), TypeError,
     "can't build ControlBorderType value from 'ControlScrollBarType'"),
    ("COMBO_BOX", "match_entry", True, TypeError, "can't build ControlMatchEntryType value from 'bool'"),
    ("LIST_BOX", "selection_type", ("ControlListStyle", "OPTION"), TypeError,
     "can't build SelectionType value from 'ControlListStyle'"),
    ("CHECK_BOX", "value", 1, TypeError, "can't build CheckValueType value from 'int'"),
    ("CHECK_BOX", "value", ("SelectionType", "MULTI"), TypeError, "can't build CheckValueType value from 'SelectionType'"),
    ("CHECK_BOX", "alignment", ("ControlPicturePositionType", "LEFT_TOP"), TypeError,
     "can't build ControlCaptionAlignmentType value from 'ControlPicturePositionType'"),
    ("IMAGE", "picture_alignment", 2, TypeError, "can't build ControlPictureAlignmentType value from 'int'"),
    ("SCROLL_BAR", "orientation", None, TypeError, "can't build ControlScrollOrientation value from 'NoneType'"),
]


@pytest.mark.parametrize("kind, name, value, error, message", REFUSED)
def test_a_property_refuses_other_kinds_of_value_before_net_sees_them(velto, ax, control, standin, kind, name, value,
                                                                      error, message):
    if type(value) is tuple:
        owner = velto.drawing if value[0] in ("SelectionType", "CheckValueType") else ax
        value = getattr(getattr(owner, value[0]), value[1])
    c = control(kind)
    standin.clear_log()
    with pytest.raises(error) as refused:
        setattr(c, name, value)
    if message:
        assert str(refused.value) == message
    assert [m for m, _ in standin.call_log() if ".set_" in m] == []


def test_enumeration_properties_read_back_their_members(velto, ax, control, standin, probe):
    combo, image, box = control("COMBO_BOX"), control("IMAGE"), control("CHECK_BOX")
    settings = [(combo, "match_entry", ax.ControlMatchEntryType.NONE), (combo, "list_style", ax.ControlListStyle.OPTION),
                (image, "picture_size_mode", ax.ControlPictureSizeMode.ZOOM),
                (box, "picture_position", ax.ControlPicturePositionType.LEFT_BOTTOM),
                (box, "value", velto.drawing.CheckValueType.MIXED), (box, "text_align", velto.TextAlignmentType.CENTER),
                (box, "ime_mode", ax.InputMethodEditorMode.HANZI)]
    for obj, name, member in settings:
        setattr(obj, name, member)
        assert getattr(obj, name) is member
    for obj, name, value in ((image, "picture_size_mode", 2), (box, "special_effect", 4), (box, "mouse_pointer", 5),
                             (box, "value", 3)):
        assert standin.set_int_property(probe.handle_of(obj), "".join(p.title() for p in name.split("_")), value)
        with pytest.raises(ValueError):
            getattr(obj, name)
    assert standin.set_int_property(probe.handle_of(box), "Accelerator", 0xDC00)
    assert box.accelerator == "\udc00"  # a lone surrogate is legal .NET data


def test_read_only_members_and_the_objects_a_control_gives(velto, ax, control, shapes):
    box = control("TEXT_BOX")
    for name in ("type", "workbook", "font", "data"):
        with pytest.raises(AttributeError):
            setattr(box, name, None)
    with pytest.raises(TypeError):
        del box.width
    with pytest.raises(RuntimeError, match=refusal("ActiveXControlBase.Workbook")):  # no engine workbook behind it
        box.workbook
    assert type(box.font) is velto.Font
    assert box.data == bytearray() and type(box.data) is bytearray
    unknown = control("BAR_CODE")
    assert unknown.type is ax.ControlType.BAR_CODE and unknown.data == bytearray()
    assert through_refusal(unknown.get_relationship_data, rel_id="rId1") is None
    with pytest.raises(TypeError, match="can't build String from 'int'"):
        unknown.get_relationship_data(5)
    for cls in (ax.ActiveXControlBase, ax.UnknownControl, ax.CheckBoxActiveXControl):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()
    assert ax.ActiveXPersistenceType.STREAM_INIT == 3
    held = shapes.add_active_x_control(ax.ControlType.CHECK_BOX, 0, 0, 0, 0, 1, 1).active_x_control
    with pytest.raises(AttributeError):
        held.caption


@pytest.mark.parametrize("kind, read, owner, member", [
    ("RADIO_BUTTON", lambda c: c.caption, "ToggleButtonActiveXControl", "get_Caption"),
    ("RADIO_BUTTON", lambda c: c.group_name, "RadioButtonActiveXControl", "get_GroupName"),
    ("RADIO_BUTTON", lambda c: c.type, "RadioButtonActiveXControl", "get_Type"),
    ("SCROLL_BAR", lambda c: c.position, "SpinButtonActiveXControl", "get_Position"),
    ("SCROLL_BAR", lambda c: c.large_change, "ScrollBarActiveXControl", "get_LargeChange"),
    ("IMAGE", lambda c: c.is_auto_size, "ImageActiveXControl", "get_IsAutoSize"),
    ("IMAGE", lambda c: type(c).__mro__[1].is_auto_size.__get__(c), "ActiveXControl", "get_IsAutoSize"),
    ("IMAGE", lambda c: c.width, "ActiveXControlBase", "get_Width"),
    ("IMAGE", lambda c: type(c).__mro__[2].type.__get__(c), "ActiveXControlBase", "get_Type"),
])
def test_a_member_calls_the_entry_point_of_the_class_that_declares_it(control, calls, kind, read, owner, member):
    c = control(kind)
    calls()
    read(c)
    assert [c[:2] for c in calls()] == [(owner, member)]


def test_scroll_orientation_and_picture_positions_keep_their_build_order(ax):
    assert list(ax.ControlScrollOrientation) == [ax.ControlScrollOrientation.AUTO, ax.ControlScrollOrientation.VERTICAL,
                                                 ax.ControlScrollOrientation.HORIZONTAL]
    with pytest.raises(ValueError):
        ax.ControlScrollOrientation(2)
    positions = list(ax.ControlPicturePositionType)
    assert (positions[0].name, positions[-1].name, len(positions)) == ("LEFT_TOP", "CENTER", 13)
    assert ax.ControlPicturePositionType(0x40004) is ax.ControlPicturePositionType.CENTER
    swapped = {p.name: ((p & 0xFFFF) << 16) | (p >> 16) for p in positions}
    assert ax.ControlPicturePositionType(swapped["LEFT_TOP"]) is ax.ControlPicturePositionType.RIGHT_TOP
    assert ax.ControlPicturePositionType(swapped["ABOVE_CENTER"]) is ax.ControlPicturePositionType.BELOW_CENTER


def test_the_roads_leave_no_handle_and_no_reference_behind(ax, shapes, standin):
    def road():
        shape = shapes.add_active_x_control(ax.ControlType.SCROLL_BAR, 0, 0, 0, 0, 1, 1)
        bar = ax.ScrollBarActiveXControl._cast_as(shape.active_x_control).value
        bar.large_change, bar.position = 5, 2
        bar.orientation = ax.ControlScrollOrientation.AUTO
        bar.mouse_icon = b"icon"
        through_refusal(lambda: bar.workbook)
        bar.font, bar.data, bar.mouse_icon, bar.orientation, bar.type
        with pytest.raises(TypeError):
            bar.min = 1.0
        with pytest.raises(BufferError):
            bar.mouse_icon = memoryview(b"abcd")[::2]
        assert ax.TextBoxActiveXControl._cast_as(bar).value is None
        shape.remove_active_x_control()

    steady(standin, road)
