"""Shapes and the shape collection: the drawing module, and the roads a user
takes on a sheet (add, find, group, copy and delete shapes) on the stand-in.
Each type's identity, binding order and Python names are in
tests/manifests/shapes.txt."""
import enum
import gc
import io
import struct
import sys
import uuid

import pytest

from support.refused import refusal, through_refusal

from support.list_roads import PUT_ROADS

from support.contract_manifest import manifest_names
from support.interop_helpers import log_without_releases
from support.handles import HandleCount
from support.refcounts import steady

CLASSES = sorted(n.rpartition(".")[2] for n in manifest_names("shapes", "class"))

SHAPES = "Zorvex.Velto.Drawing.ShapeCollection."
SHAPE_LOG = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing.WrpCs_Shape_225A181B."


# AutoShapeType: the values rise by one in registration order except where
# a run starts again.
AUTO_SHAPE_RUNS = [("NOT_PRIMITIVE", 0, 14), ("HOME_PLATE", 15, 188), ("HEPTAGON", 2049, 16),
                   ("HALF_FRAME", 2066, 19), ("GEAR6", 2097, 16), ("UNKNOWN", 4095, 1)]
AUTO_SHAPE_NAMES = {"MSOSPT_TEXT_ON_RING": 31, "ELBOW_CONNECTOR": 34, "CURVED_CONNECTOR": 38,
                    "STRAIGHT_CONNECTOR": 32, "FLOW_CHART_PROCESS": 109, "TEXT_PLAIN_TEXT": 136,
                    "LINE_CALLOUT_NO_BORDER1": 178, "BLANK_ACTION_BUTTON": 189, "TEXT_BOX": 202, "PIE": 2064,
                    "TEXT_NO_SHAPE": 2084, "TEXT_ARCH_RIGHT_CURVE": 2112, "LINE": 20, "ARC": 19}


@pytest.fixture(scope="module")
def drawing(velto):
    import zorvex.velto.drawing

    return zorvex.velto.drawing


def test_auto_shape_type_runs_and_odd_names(drawing):
    members = [(m.name, m.value) for m in drawing.AutoShapeType]
    assert len(members) == 254
    at = 0
    for first, value, count in AUTO_SHAPE_RUNS:
        assert members[at][0] == first
        assert [v for _, v in members[at:at + count]] == list(range(value, value + count))
        at += count
    for name, value in AUTO_SHAPE_NAMES.items():
        assert drawing.AutoShapeType[name] == value


def test_drawing_module_and_its_nested_modules(velto, drawing):
    assert velto.drawing is drawing
    assert drawing.__package__ == "zorvex.velto.drawing" and drawing.__path__ == []
    names = list(vars(drawing))
    nested = ["activexcontrols", "equations", "texts"]
    assert [n for n in names if n in nested] == nested
    for n in nested:
        module = getattr(drawing, n)
        assert module.__package__ == "zorvex.velto.drawing" and not hasattr(module, "__path__")
        assert sys.modules["zorvex.velto.drawing." + n] is module
    assert not hasattr(drawing, "_IterableWrapper") and not hasattr(drawing, "_IColWrapper")


def test_drawing_registers_enumerations_then_classes_in_its_own_order(drawing):
    names = list(vars(drawing))
    classes = [n for n in names if isinstance(vars(drawing)[n], type) and not issubclass(vars(drawing)[n], enum.Enum)]
    enums = [n for n in names if isinstance(vars(drawing)[n], type) and issubclass(vars(drawing)[n], enum.Enum)]
    assert names.index(enums[-1]) < names.index(classes[0])
    assert enums == sorted(enums)
    # VevadDrawing keeps its place between Button and ChartShape.
    assert classes.index("Button") < classes.index("VevadDrawing") < classes.index("ChartShape")
    assert classes.index("ArcShape") < classes.index("Shape") < classes.index("WebExtensionShape")


@pytest.mark.parametrize("name", CLASSES)
def test_shapes_are_not_made_from_python(drawing, name):
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(drawing, name)()


def test_shape_cannot_be_subclassed(drawing):
    with pytest.raises(TypeError):
        type("Mine", (drawing.Shape,), {})


# ---- a sheet's shapes ---------------------------------------------------------------------------
ANCHOR = (1, 2, 3, 4, 5, 6)  # upper_left_row, top, upper_left_column, left, height, width

FACTORIES = [
    ("add_check_box", ANCHOR, "CheckBox", "CheckBox"),
    ("add_text_box", ANCHOR, "TextBox", "TextBox"),
    ("add_equation", ANCHOR, "TextBox", "TextBox"),
    ("add_spinner", ANCHOR, "Spinner", "Spinner"),
    ("add_scroll_bar", ANCHOR, "ScrollBar", "ScrollBar"),
    ("add_radio_button", ANCHOR, "RadioButton", "RadioButton"),
    ("add_list_box", ANCHOR, "ListBox", "ListBox"),
    ("add_combo_box", ANCHOR, "ComboBox", "ComboBox"),
    ("add_group_box", ANCHOR, "GroupBox", "GroupBox"),
    ("add_button", ANCHOR, "Button", "Button"),
    ("add_label", ANCHOR, "Label", "Label"),
    ("add_rectangle", ANCHOR, "RectangleShape", "RectangleShape"),
    ("add_oval", ANCHOR, "Oval", "Oval"),
    ("add_line", ANCHOR, "LineShape", "LineShape"),
    ("add_arc", ANCHOR, "ArcShape", "ArcShape"),
    ("add_label_in_chart", (1, 2, 3, 4), "Label", "Label"),
    ("add_text_box_in_chart", (1, 2, 3, 4), "TextBox", "TextBox"),
    ("add_shape", ("@MsoDrawingType.OVAL",) + ANCHOR, "Shape", "Oval"),
    ("add_shape", ("@MsoDrawingType.TEXT_BOX",) + ANCHOR, "Shape", "TextBox"),
    ("add_auto_shape", ("@AutoShapeType.LINE",) + ANCHOR, "Shape", "LineShape"),
    ("add_auto_shape", ("@AutoShapeType.HEART",) + ANCHOR, "Shape", "Shape"),
    ("add_auto_shape_in_chart", ("@AutoShapeType.RECTANGLE", 1, 2, 3, 4), "Shape", "RectangleShape"),
    ("add_free_floating_shape", ("@MsoDrawingType.ARC", 1, 2, 3, 4, None, True), "Shape", "ArcShape"),
    ("add_shape_in_chart", ("@MsoDrawingType.LINE", "@PlacementType.MOVE", 1, 2, 3, 4), "Shape", "LineShape"),
    ("add_shape_in_chart", ("@MsoDrawingType.GROUP", "@PlacementType.MOVE", 1, 2, 3, 4, b"img"), "Shape",
     "GroupShape"),
    ("add_shape_in_chart_by_scale", ("@MsoDrawingType.OVAL", "@PlacementType.FREE_FLOATING", .1, .2, .3, .4),
     "Shape", "Oval"),
    ("add_text_effect", ("@MsoPresetTextEffect.TEXT_EFFECT1", "hi", None, 12, True, False) + ANCHOR, "Shape",
     "Shape"),
    ("add_text_effect_in_chart", ("@MsoPresetTextEffect.TEXT_EFFECT2", "hi", "Arial", 12, True, False, 1, 2, 3, 4),
     "Shape", "Shape"),
    ("add_word_art", ("@PresetWordArtStyle.WORD_ART_STYLE3", "hi") + ANCHOR, "Shape", "Shape"),
    ("add_active_x_control", ("@ControlType.CHECK_BOX",) + ANCHOR, "Shape", "Shape"),
    ("add_svg", ANCHOR + (b"<svg/>", None), "Picture", "Picture"),
    ("add_icons", ANCHOR + (bytearray(b"\x01"), b"\x02"), "Picture", "Picture"),
    ("add_linked_picture", (1, 2, 3, 4, "/tmp/a.png"), "Picture", "Picture"),
    ("add_ole_object_with_linked_image", (1, 2, 3, 4, "/tmp/a.bin"), "OleObject", "OleObject"),
    ("add_ole_object", ANCHOR + (b"ole",), "OleObject", "OleObject"),
    ("add_freeform", ANCHOR + ([],), "Shape", "Shape"),
    ("add_picture", (1, 2, 3, 4, "@stream"), "Picture", "Picture"),
    ("add_picture", (1, 2, "@stream", 100, 100), "Picture", "Picture"),
    ("add_picture_in_chart", (1, 2, "@stream", 100, 100), "Picture", "Picture"),
    ("add_signature_line", (1, 2, None), "Picture", "Picture"),
]


def resolve(velto, value):
    if not (isinstance(value, str) and value.startswith("@")):
        return value
    if value == "@stream":
        return io.BytesIO(b"\x89PNG picture bytes")
    enum_name, member = value[1:].split(".")
    for module in (velto.drawing, velto.drawing.activexcontrols):
        if hasattr(module, enum_name):
            return getattr(getattr(module, enum_name), member)
    raise LookupError(value)


@pytest.mark.parametrize("method, args, result, kind", FACTORIES,
                         ids=["%s-%d" % (f[0], i) for i, f in enumerate(FACTORIES)])
def test_each_factory_adds_a_shape_of_its_kind(velto, sheet, method, args, result, kind):
    drawing = velto.drawing
    shapes = sheet.shapes
    made = getattr(shapes, method)(*[resolve(velto, a) for a in args])
    assert type(made) is getattr(drawing, result)
    stored = sheet.shapes[-1]  # a new collection handle, the same shapes
    assert type(stored) is drawing.Shape and stored == made and len(sheet.shapes) == 1
    target = getattr(drawing, kind)
    assert target._cast_as(stored).status == 1 and type(target._cast_to(stored).value) is target
    others = [drawing.Oval, drawing.TextBox] if kind != "Oval" else [drawing.TextBox]
    assert all(o._cast_as(stored).status == 0 for o in others if o is not target)


def test_factories_anchor_the_new_shape(sheet, velto):
    box = sheet.shapes.add_text_box(upper_left_row=1, top=2, upper_left_column=3, left=4, height=5, width=6)
    assert (box.upper_left_row, box.top, box.upper_left_column, box.left, box.height, box.width) == ANCHOR
    assert box.mso_drawing_type is velto.drawing.MsoDrawingType.TEXT_BOX
    assert box.group is None and not box.is_in_group
    with pytest.raises(TypeError):  # the equation's anchor is named differently
        sheet.shapes.add_equation(upper_left_row=1, top=2, upper_left_column=3, left=4, height=5, width=6)


@pytest.mark.parametrize("method, args, messages", [
    ("add_shape_in_chart_by_scale", ("@MsoDrawingType.OVAL", "@PlacementType.MOVE", 1, 2, 3, 4),
     ["numeric argument expected, got 'int'"] * 2),
    ("add_shape_in_chart", ("@MsoDrawingType.OVAL", "@PlacementType.MOVE", 1, 2, 3), None),
    ("add_picture", (1, 2, 3.0, 4, 5), ["integer argument expected, got 'float'", "can't build Stream from 'float'"]),
])
def test_factory_groups_collect_every_failed_attempt(velto, standin, sheet, method, args, messages):
    shapes = sheet.shapes
    values = [resolve(velto, a) for a in args]
    standin.clear_log()
    with pytest.raises(TypeError) as raised:
        getattr(shapes, method)(*values)
    (got,) = raised.value.args
    assert len(got) == 2 and (messages is None or got == messages)
    assert log_without_releases(standin) == [] and len(shapes) == 0


def test_byte_buffers_are_released_after_every_attempt(velto, sheet):
    drawing = velto.drawing
    image = bytearray(b"img")
    kind, place = drawing.MsoDrawingType.OVAL, drawing.PlacementType.MOVE
    with pytest.raises(TypeError):
        sheet.shapes.add_shape_in_chart_by_scale(kind, place, 1, 2, 3, 4, image)
    sheet.shapes.add_shape_in_chart(kind, place, 1, 2, 3, 4, image)
    with pytest.raises(TypeError):
        sheet.shapes.add_shape_in_chart(kind, place, 1, 2, 3, "4", image)
    image.extend(b"!")  # a buffer still exported would refuse the resize
    assert len(sheet.shapes) == 1


@pytest.mark.parametrize("method, args, message", [
    ("add_shape", ("@AutoShapeType.LINE",) + ANCHOR, "can't build MsoDrawingType value from 'AutoShapeType'"),
    ("add_shape", (1,) + ANCHOR, "can't build MsoDrawingType value from 'int'"),
    ("add_word_art", (1, "x") + ANCHOR, "can't build PresetWordArtStyle value from 'int'"),
    ("add_text_effect", ("@PresetWordArtStyle.WORD_ART_STYLE1", "x", "f", 1, True, True) + ANCHOR,
     "can't build MsoPresetTextEffect value from 'PresetWordArtStyle'"),
    ("add_text_effect", ("@MsoPresetTextEffect.TEXT_EFFECT1", "x", "f", 1, 1, True) + ANCHOR,
     "can't build bool from 'int'"),
    ("add_svg", ANCHOR + ("<svg/>", None), "can't build byte[] from 'str'"),
    ("add_freeform", ANCHOR + (5,), "can't build Array value from 'int'"),
    ("add_copy", (5, 1, 2, 3, 4), "can't build Shape value from 'int'"),
])
def test_single_factories_refuse_bad_arguments_before_calling(velto, standin, sheet, method, args, message):
    shapes = sheet.shapes
    values = [resolve(velto, a) for a in args]
    standin.clear_log()
    with pytest.raises(TypeError, match="^%s$" % message.replace("[", r"\[").replace("]", r"\]")):
        getattr(shapes, method)(*values)
    assert log_without_releases(standin) == []


PICTURE = b"\x89PNG picture bytes"


@pytest.mark.parametrize("add, places", [
    (lambda v, s: s.shapes.add_picture(1, 2, 3, 4, io.BytesIO(PICTURE)),
     {"upper_left_row": 1, "upper_left_column": 2, "lower_right_row": 3, "lower_right_column": 4}),
    (lambda v, s: s.shapes.add_picture(1, 2, io.BytesIO(PICTURE), 50, 60),
     {"upper_left_row": 1, "upper_left_column": 2, "width_scale": 50, "height_scale": 60}),
    (lambda v, s: s.shapes.add_active_x_control(v.drawing.activexcontrols.ControlType.CHECK_BOX, 1, 2, 3, 4, 5, 6),
     # width before height
     {"upper_left_row": 1, "top": 2, "upper_left_column": 3, "left": 4, "width": 5, "height": 6}),
    (lambda v, s: s.shapes.add_linked_picture(1, 2, 3, 4, "/tmp/a.png"),
     {"upper_left_row": 1, "upper_left_column": 2, "height": 3, "width": 4}),
    (lambda v, s: s.shapes.add_signature_line(1, 2, None), {"upper_left_row": 1, "upper_left_column": 2}),
    (lambda v, s: s.shapes.add_word_art(v.drawing.PresetWordArtStyle.WORD_ART_STYLE3, "hi", *ANCHOR),
     dict(zip(("upper_left_row", "top", "upper_left_column", "left", "height", "width"), ANCHOR))),
    (lambda v, s: s.pictures[s.pictures.add(1, 2, io.BytesIO(PICTURE))], {"upper_left_row": 1, "upper_left_column": 2}),
])
def test_a_new_shape_stands_where_its_factory_put_it(velto, sheet, add, places):
    shape = add(velto, sheet)
    assert {name: getattr(shape, name) for name in places} == places
    assert shape.placement is velto.drawing.PlacementType.MOVE and shape.worksheet.name == sheet.name


@pytest.mark.parametrize("edit, place", [
    (lambda g: g.insert_rows(0, 2), (7, 3)),
    (lambda g: g.insert_columns(3, 1), (5, 4)),
    (lambda g: g.delete_rows(0, 2, True), (3, 3)),
    (lambda g: g.delete_rows(4, 3, True), (4, 3)),   # its row goes: it rests on the next one
    (lambda g: g.insert_rows(6, 2), (5, 3)),          # lines after it: no move
])
def test_shapes_move_with_their_cells(velto, sheet, edit, place):
    shape = sheet.shapes.add_rectangle(5, 0, 3, 0, 20, 20)
    picture = sheet.pictures[sheet.pictures.add(5, 3, 6, 4, io.BytesIO(PICTURE))]
    free = sheet.shapes.add_oval(5, 0, 3, 0, 20, 20)
    free.placement = velto.drawing.PlacementType.FREE_FLOATING
    edit(sheet.vevad)
    assert (shape.upper_left_row, shape.upper_left_column) == place
    assert (picture.upper_left_row, picture.upper_left_column) == place
    assert (shape.height, shape.width, free.upper_left_row, free.upper_left_column) == (20, 20, 5, 3)


# An insert that would push a shape that moves with its cells past the
# sheet's edge is refused and changes nothing, as it is for a note; a
# floating one there is not in the way.
@pytest.mark.parametrize("edit, text", [
    (lambda v, g: g.insert_columns(0, 4), "4 columns at column index 0"),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(5, 0, 5, 0), 10, v.ShiftType.RIGHT),
     "10 columns at column index 0"),
    (lambda v, g: g.insert_rows(2, 1048571), "1048571 rows at row index 2"),
])
def test_an_insert_that_would_push_a_shape_off_the_sheet_is_refused(velto, sheet, edit, text):
    shape = sheet.shapes.add_rectangle(5, 0, 16380, 0, 20, 20)
    free = sheet.shapes.add_oval(1048575, 0, 16383, 0, 5, 5)
    free.placement = velto.drawing.PlacementType.FREE_FLOATING
    sheet.vevad.get("A1").put_value(7)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): Inserting %s would push the shape at "
                                           r"XFA6 off the sheet$" % text):
        edit(velto, sheet.vevad)
    assert (shape.upper_left_row, shape.upper_left_column, sheet.vevad.get("A1").value) == (5, 16380, 7)
    sheet.vevad.insert_columns(0, 3)
    assert (shape.upper_left_column, free.upper_left_row, free.upper_left_column) == (16383, 1048575, 16383)


@pytest.mark.parametrize("copy", [
    lambda v, book: book.worksheets.get(book.worksheets.add_copy(0)),
    lambda v, book: (lambda other: (other.copy(book), other.worksheets.get(0))[1])(v.Workbook()),
    lambda v, book: (lambda other: (other.worksheets.get(0).shapes.add_oval(0, 0, 0, 0, 5, 5),
                                    other.worksheets.get(0).copy(book.worksheets.get(0)),
                                    other.worksheets.get(0))[2])(v.Workbook()),  # over a sheet with shapes
])
def test_a_copied_sheet_holds_copies_of_its_shapes(velto, copy):
    book = velto.Workbook()
    source = book.worksheets.get(0)
    source.shapes.add_rectangle(5, 0, 3, 0, 20, 30).name = "box"
    source.text_boxes.add(2, 2, 10, 10)
    copied = copy(velto, book)
    shape, box = copied.shapes  # the text box is one of the sheet's shapes
    assert (shape.name, shape.upper_left_row, shape.upper_left_column, shape.width) == ("box", 5, 3, 30)
    assert velto.drawing.RectangleShape._cast_as(shape).status == 1 and copied.text_boxes[:] == [box]
    assert shape.worksheet.name == copied.name
    shape.name = "changed in the copy"
    assert source.shapes[0].name == "box"


@pytest.mark.parametrize("fit", [lambda s: s.move_to_range(1, 1, 3, 3), lambda s: s.align_top_right_corner(1, 3)])
def test_fitting_a_shape_to_cells_is_refused_and_moves_nothing(sheet, fit):
    shape = sheet.shapes.add_rectangle(5, 0, 3, 0, 20, 20)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in does not fit shapes to cells"):
        fit(shape)
    assert (shape.upper_left_row, shape.upper_left_column, shape.height, shape.width) == (5, 3, 20, 20)


def test_a_picture_reads_its_python_stream(standin, sheet):
    data = b"\x89PNG" + bytes(range(256)) * 40
    stream = io.BytesIO(data)
    standin.clear_log()
    sheet.shapes.add_picture(0, 0, stream, 50, 50)  # a stream third: the scaled form
    assert stream.tell() == len(data)
    sheet.shapes.add_picture(0, 0, 4, 4, io.BytesIO(data))  # an int third: the four corners
    assert [m.rsplit(".", 1)[1] for m, _ in log_without_releases(standin) if "AddPicture" in m] == [
        "call_001_AddPicture", "call_000_AddPicture"]
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        sheet.shapes.add_picture(0, 0, 1, 1, None)
    assert len(sheet.shapes) == 2


def test_copies_find_delete_and_the_list_protocol(velto, sheet):
    drawing = velto.drawing
    shapes = sheet.shapes
    box = shapes.add_text_box(0, 0, 0, 0, 10, 10)
    oval = shapes.add_oval(5, 0, 5, 0, 10, 10)
    copy = shapes.add_copy(box, 8, 0, 8, 0)
    assert drawing.TextBox._cast_as(copy).status == 1 and copy != box
    assert len(shapes) == 3 and box in shapes and shapes.index(oval) == 1
    assert [type(s) for s in shapes[0:2]] == [drawing.Shape, drawing.Shape]
    shapes.delete_shape(oval)
    assert len(shapes) == 2 and oval not in shapes
    with pytest.raises(RuntimeError, match="not in this collection"):
        shapes.remove_a_shape(oval)
    shapes.delete_in_range(velto.CellArea.create_cell_area(7, 7, 9, 9))
    assert shapes[:] == [box]
    with pytest.raises(TypeError, match="^can't build CellArea value from 'NoneType'$"):
        shapes.delete_in_range(None)
    del shapes[0]
    assert len(sheet.shapes) == 0


def test_grouping_and_ungrouping_change_the_collection(velto, standin, sheet):
    drawing = velto.drawing
    shapes = sheet.shapes
    line = shapes.add_line(0, 0, 0, 0, 1, 1)
    box = shapes.add_text_box(0, 0, 0, 0, 1, 1)
    arc = shapes.add_arc(0, 0, 0, 0, 1, 1)
    group = shapes.group((line, arc))  # a tuple is read as a sequence
    assert type(group) is drawing.GroupShape and group.is_group
    assert shapes[:] == [group, box] and drawing.GroupShape._cast_as(shapes[0]).status == 1
    assert [group[0], group[1]] == [line, arc] and line.is_in_group and line.group == group
    assert [drawing.LineShape._cast_as(s).status for s in group] == [1, 0]  # index iteration
    standin.clear_log()
    for index in (2, -1):
        with pytest.raises(IndexError, match="list index out of range"):
            group[index]
    assert [args[1] for _, args in log_without_releases(standin)] == ["2", "-1"]  # handed on unchanged
    with pytest.raises(OverflowError):
        group[2 ** 31]
    with pytest.raises(TypeError):
        len(group)
    shapes.ungroup(group)
    assert shapes[:] == [line, arc, box] and not line.is_in_group and line.group is None
    group = shapes.group([box, arc])
    group.ungroup()
    assert shapes[:] == [line, box, arc]
    with pytest.raises(RuntimeError, match="not in this collection"):
        shapes.group([line, velto.Workbook().worksheets[0].shapes.add_oval(0, 0, 0, 0, 1, 1)])
    assert shapes[:] == [line, box, arc]


# A refused grouping or ungrouping leaves the list and the group as they
# were: a shape named twice once took its neighbour out of the list, and an
# ungrouping through a collection that does not hold the group once emptied it.
@pytest.mark.parametrize("road, error", [
    (lambda v, s, g: s.shapes.group([s.shapes[1], s.shapes[1]]), "names one more than once"),
    (lambda v, s, g: s.workbook.worksheets[s.workbook.worksheets.add()].shapes.ungroup(g), "not in this collection"),
    (lambda v, s, g: v.Workbook().worksheets[0].shapes.ungroup(g), "not in this collection"),
], ids=["a shape twice", "another sheet's collection", "another book's collection"])
def test_a_refused_grouping_changes_nothing(velto, sheet, road, error):
    shapes = sheet.shapes
    group = shapes.group([shapes.add_line(0, 0, 0, 0, 1, 1), shapes.add_arc(0, 0, 0, 0, 1, 1)])
    box, oval = shapes.add_text_box(0, 0, 0, 0, 1, 1), shapes.add_oval(0, 0, 0, 0, 1, 1)
    members = list(group.get_grouped_shapes())
    with pytest.raises(RuntimeError, match=r"ArgumentException\): .*" + error):
        road(velto, sheet, group)
    assert shapes[:] == [group, box, oval] and list(group.get_grouped_shapes()) == members
    shapes.ungroup(group)
    assert len(shapes) == 4


# A group's own ungrouping goes through the list that holds it now: one
# moved into another sheet's once looked for itself in the first.
@pytest.mark.parametrize("take_out", [lambda s: s.clear(), lambda s: s.pop(), lambda s: s.__delitem__(slice(None))],
                         ids=["clear", "pop", "del [:]"])
@pytest.mark.parametrize("elsewhere", [False, True], ids=["a sheet of its workbook", "another workbook"])
def test_a_group_moved_into_another_sheets_list_ungroups_there(velto, sheet, take_out, elsewhere):
    other = velto.Workbook().worksheets[0] if elsewhere else sheet.workbook.worksheets.add("Other")
    shapes = sheet.shapes
    line, arc = shapes.add_line(0, 0, 0, 0, 1, 1), shapes.add_arc(0, 0, 0, 0, 1, 1)
    group = shapes.group([line, arc])
    take_out(shapes)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): The group belongs to no collection"):
        group.ungroup()
    other.shapes.append(group)
    group.ungroup()
    assert (other.shapes[:], len(shapes), line.is_in_group) == ([line, arc], 0, False)


# A shape in a group stands in the group alone: no road into any list takes
# it, and the list, the group and the shape stay as they were, so the group
# still gives it back. One was taken into another sheet's list while its
# group held it, and the group, refused its ungrouping, had let go of both
# members by then.
LISTS_ELSEWHERE = {
    "its own sheet's": lambda v, s: s.shapes,
    "its own sheet's text boxes": lambda v, s: s.text_boxes,
    "another sheet's": lambda v, s: s.workbook.worksheets.add("Other").shapes,
    "another workbook's": lambda v, s: v.Workbook().worksheets[0].shapes,
}


@pytest.mark.parametrize("road", PUT_ROADS.values(), ids=PUT_ROADS.keys())
@pytest.mark.parametrize("where", LISTS_ELSEWHERE.values(), ids=LISTS_ELSEWHERE.keys())
def test_a_grouped_shape_is_refused_by_every_list_with_nothing_changed(velto, sheet, road, where):
    shapes = sheet.shapes
    box, arc = shapes.add_text_box(0, 0, 0, 0, 1, 1), shapes.add_arc(0, 0, 0, 0, 1, 1)
    group = shapes.group([box, arc])
    lst = where(velto, sheet)
    lst.add_text_box(0, 0, 0, 0, 1, 1) if hasattr(lst, "add_text_box") else lst.add(0, 0, 1, 1)
    before, mine = lst[:], shapes[:]
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): The Zorvex.Velto.Drawing.TextBox belongs to a "
                                           r"Zorvex.Velto.Drawing.GroupShape; take it out of there"):
        road(lst, box)
    assert (lst[:], shapes[:], list(group.get_grouped_shapes())) == (before, mine, [box, arc])
    assert (box.is_in_group, box.group, box.z_order_position) == (True, group, 1)
    group.ungroup()
    assert shapes[:2] == [box, arc] and not box.is_in_group and box.group is None


# A group in a group is a shape in a group: held there, it ungroups only
# once the group that holds it has given it back.
def test_a_group_in_a_group_stands_in_no_list_until_given_back(velto, sheet):
    shapes = sheet.shapes
    inner = shapes.group([shapes.add_line(0, 0, 0, 0, 1, 1), shapes.add_arc(0, 0, 0, 0, 1, 1)])
    outer = shapes.group([inner, shapes.add_oval(0, 0, 0, 0, 1, 1)])
    with pytest.raises(RuntimeError, match=r"GroupShape belongs to a Zorvex.Velto.Drawing.GroupShape"):
        velto.Workbook().worksheets[0].shapes.append(inner)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): The group belongs to no collection"):
        inner.ungroup()
    assert (inner.group, shapes[:]) == (outer, [outer])
    outer.ungroup()
    inner.ungroup()
    assert len(shapes) == 3 and inner.group is None


# A group taken out of its list and let go takes its members with it: the
# members once kept their group as it kept them, and none of them went.
def test_a_group_let_go_takes_its_members_along(velto, standin, sheet):
    shapes = sheet.shapes
    gc.collect()  # what earlier tests left in cycles goes before the count
    before = standin.tied_identities()
    for _ in range(3):
        shapes.group([shapes.add_line(0, 0, 0, 0, 1, 1), shapes.add_arc(0, 0, 0, 0, 1, 1)])
        shapes.pop()
    gc.collect()
    assert standin.tied_identities() == before


def test_text_boxes_of_a_sheet(velto, sheet):
    boxes = sheet.text_boxes
    assert boxes.add(1, 2, 30, 40) == 0 and boxes.add(upper_left_row=3, upper_left_column=4, height=5, width=6) == 1
    first = sheet.text_boxes[0]
    assert type(first) is velto.drawing.TextBox and isinstance(first, velto.drawing.Shape)
    assert (first.upper_left_row, first.upper_left_column, first.height, first.width) == (1, 2, 30, 40)
    with pytest.raises(TypeError):
        boxes.add(1, 2, 3.0, 4)
    with pytest.raises(TypeError) as raised:
        boxes.index_of(first)
    assert len(raised.value.args[0]) == 2


def test_text_boxes_are_the_sheet_s_shapes_of_that_kind(velto, sheet):
    oval = sheet.shapes.add_oval(0, 0, 0, 0, 5, 5)
    drawn = sheet.shapes.add_text_box(4, 0, 1, 0, 10, 10)
    assert sheet.text_boxes.add(6, 2, 30, 40) == 1  # its place among the text boxes
    assert len(sheet.shapes) == 3 and sheet.shapes[0] == oval and sheet.shapes[1] == drawn
    added = sheet.shapes[2]
    assert sheet.text_boxes[:] == [drawn, added] and type(sheet.text_boxes[1]) is velto.drawing.TextBox
    assert added.worksheet.name == sheet.name
    sheet.vevad.insert_rows(0, 2)  # each moves once, through whichever collection it is read
    assert [b.upper_left_row for b in sheet.text_boxes] == [6, 8] and sheet.shapes[2].upper_left_row == 8
    del sheet.text_boxes[0]
    assert sheet.shapes[:] == [oval, added]
    sheet.shapes.delete_shape(added)
    assert len(sheet.text_boxes) == 0 and sheet.shapes[:] == [oval]


# ---- one shape --------------------------------------------------------------------------------------
@pytest.fixture
def box(sheet):
    return sheet.shapes.add_text_box(0, 0, 0, 0, 10, 10)


@pytest.mark.parametrize("args, kwargs, entry", [
    (("@stream", "@ImageType.PNG"), {}, "call_000_ToImage"),
    ((None, None), {}, "call_001_ToImage"),
    ((), {"image_file": "a.png", "options": "@options"}, "call_001_ToImage"),
    (("@stream", "@options"), {}, "call_002_ToImage"),
    ((), {"stream": "@stream", "options": None}, "call_002_ToImage"),
])
def test_to_image_picks_its_overload(velto, probe, standin, box, args, kwargs, entry):
    def value(v):
        if v == "@options":
            handle = standin.new_object("Zorvex.Velto.Rendering.ImageOrPrintOptions")
            return probe.wrap(handle, velto.rendering.ImageOrPrintOptions)
        if v == "@ImageType.PNG":
            return velto.drawing.ImageType.PNG
        return resolve(velto, v)

    args = [value(a) for a in args]
    kwargs = {k: value(v) for k, v in kwargs.items()}
    standin.clear_log()
    assert through_refusal(box.to_image, *args, **kwargs) is None
    assert [m for m, _ in log_without_releases(standin)] == [SHAPE_LOG + entry]


def test_to_image_with_a_path_and_an_image_type_fits_no_overload(velto, standin, box):
    standin.clear_log()
    with pytest.raises(TypeError) as raised:
        box.to_image("a.png", velto.drawing.ImageType.PNG)
    assert raised.value.args == (["can't build Stream from 'str'", "can't build ImageOrPrintOptions value from "
                                  "'ImageType'", "can't build Stream from 'str'"],)
    assert log_without_releases(standin) == []
    standin.raise_next(SHAPE_LOG + "call_000_ToImage", "System.IO.IOException", "disk full")
    with pytest.raises(RuntimeError, match="disk full"):
        box.to_image(io.BytesIO(), velto.drawing.ImageType.PNG)
    assert [m for m, _ in log_without_releases(standin)] == [SHAPE_LOG + "call_000_ToImage"]  # no retry


def test_create_id_travels_as_the_guid_bytes(standin, box):
    value = uuid.UUID("00112233-4455-6677-8899-aabbccddeeff")
    standin.clear_log()
    box.create_id = value
    assert log_without_releases(standin)[0][1][1] == value.bytes_le.hex()
    assert box.create_id == value
    with pytest.raises(TypeError, match="^can't build Guid from 'str'$"):
        box.create_id = str(value)


@pytest.mark.parametrize("name, value, pixels", [
    ("width_pt", 72.0, 96), ("width_inch", 0.5, 48), ("width_cm", 2.54, 96),
    ("height_pt", 7.5, 10), ("height_inch", 2.0, 192), ("height_cm", 1.27, 48),
    ("left_inch", 1.0, 96), ("left_cm", 1.27, 48), ("top_inch", 0.25, 24), ("top_cm", 2.54, 96),
])
def test_a_shape_size_reads_the_same_in_every_unit(sheet, name, value, pixels):
    shape = sheet.shapes.add_rectangle(1, 0, 2, 0, 96, 192)  # height 96, width 192 pixels
    assert (shape.width_pt, shape.width_inch, shape.width_cm) == (144.0, 2.0, pytest.approx(5.08))
    assert (shape.height_pt, shape.height_inch, shape.height_cm) == (72.0, 1.0, pytest.approx(2.54))
    setattr(shape, name, value)
    assert getattr(shape, name) == pytest.approx(value)
    assert getattr(shape, name.split("_")[0]) == pixels
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        setattr(shape, name, float("inf"))
    assert getattr(shape, name.split("_")[0]) == pixels


def test_shape_properties_of_each_value_kind(velto, box):
    drawing = velto.drawing
    box.name, box.rotation_angle, box.is_hidden, box.placement = "tb", 12.5, True, drawing.PlacementType.MOVE
    box.text_horizontal_overflow = drawing.TextOverflowType.CLIP
    box.text_vertical_alignment = velto.TextAlignmentType.CENTER
    assert (box.name, box.rotation_angle, box.is_hidden, box.placement, box.text_horizontal_overflow,
            box.text_vertical_alignment) == ("tb", 12.5, True, drawing.PlacementType.MOVE,
                                             drawing.TextOverflowType.CLIP, velto.TextAlignmentType.CENTER)
    assert through_refusal(box.get_locked_property, drawing.ShapeLockType.GROUP) in (False, None)
    with pytest.raises(TypeError, match="^can't build ShapeLockType value from 'int'$"):
        box.get_locked_property(0)
    with pytest.raises(TypeError, match="^can't build ShapeLockType value from 'PlacementType'$"):
        box.set_locked_property(drawing.PlacementType.MOVE, True)
    with pytest.raises(TypeError):
        del box.name
    with pytest.raises(RuntimeError, match=refusal("Shape.GetCharacters")):  # no rich text
        box.get_characters()
    with pytest.raises(RuntimeError, match=refusal("Shape.GetResultOfSmartArt")):  # no engine shape behind it
        box.get_result_of_smart_art()
    assert type(box.get_equation_paragraph()) is drawing.equations.EquationNode


def test_a_shape_road_leaves_handles_and_references_as_they_were(velto, standin):
    drawing = velto.drawing
    text = "a shape name"
    refs = sys.getrefcount(text)

    def road():
        sheet = velto.Workbook().worksheets[0]
        shapes = sheet.shapes
        box = shapes.add_text_box(0, 0, 0, 0, 1, 1)
        shapes.add_picture(0, 0, io.BytesIO(b"png"), 1, 1)
        shapes.add_svg(0, 0, 0, 0, 1, 1, b"<svg/>", bytearray(b"x"))
        group = shapes.group([box, shapes[1]])
        group[0].name = text
        drawing.TextBox._cast_to(group[0])
        shapes.ungroup(group)
        try:
            shapes.add_shape_in_chart_by_scale(drawing.MsoDrawingType.OVAL, drawing.PlacementType.MOVE, 1, 2, 3, 4)
        except TypeError:
            pass
        shapes.delete_shape(box)
        del sheet, shapes, box, group
        gc.collect()

    road()
    live = HandleCount(standin)
    road()
    gc.collect()
    assert live.made == 0 and sys.getrefcount(text) == refs


# ---- validity and the indexer's statuses ----------------------------------------------------------
DRAWING = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing."


@pytest.mark.parametrize("hidden, attempt, chained", [
    ("WrpCs_Shape_225A181B.get_Spid", "d.Shape._type_of()", False),
    ("WrpCs_Shape_225A181B.get_Spid", "d.TextBox._type_of()", True),
    ("WrpCs_Shape_225A181B.get_Spid", "ws.shapes.add_oval(0, 0, 0, 0, 1, 1)", True),
    ("WrpCs_TextBox_4D654397.call_001_GetEquationParagraph", "d.TextBox._type_of()", False),
    ("WrpCs_GroupSha_5D889B77.btp_SqGetItem", "d.GroupShape._type_of()", False),
    ("WrpCs_Line_53FF9B88.btp_CastAs", "c.Trendline._type_of()", True),
])
def test_a_missing_member_fails_its_type_and_the_types_built_on_it(run, hidden, attempt, chained):
    result = run("""
        import zorvex.velto as v, zorvex.velto.drawing as d, zorvex.velto.charts as c
        ws = v.Workbook().worksheets[0]
        try:
            %s
        except TypeError as e:
            print(e.__cause__ or e)
            print(e if e.__cause__ else None)
        print(int(d.PlacementType.MOVE))
    """ % attempt, env=__import__("velto_standin").startup_env(hide={DRAWING + hidden: None}))
    assert result.returncode == 0, result
    member = hidden.rsplit(".", 1)[1]
    assert result.lines[0].endswith("Method '%s' not found (error=-2146233069)" % member)
    assert result.lines[1:] == ["one or more refereced type is not initialized" if chained else "None", "1"]


def test_an_item_status_without_an_error_is_reported(velto, standin, sheet):
    shapes = sheet.shapes
    group = shapes.group([shapes.add_oval(0, 0, 0, 0, 1, 1)])
    standin.answer_next(DRAWING + "WrpCs_GroupSha_5D889B77.btp_SqGetItem", 1)
    with pytest.raises(RuntimeError, match="failed without raising an error"):
        group[0]
    standin.raise_next(DRAWING + "WrpCs_GroupSha_5D889B77.btp_SqGetItem", "System.InvalidOperationException", "busy")
    with pytest.raises(RuntimeError, match="busy"):
        group[0]
    assert type(group[0]) is velto.drawing.Shape


@pytest.mark.parametrize("status, outcome", [(-1, "failed without raising an error"), (0, 0), (3, 3)])
def test_a_cast_status_decides_the_cast_result(velto, standin, sheet, status, outcome):
    stored = sheet.shapes.add_text_box(0, 0, 0, 0, 1, 1)
    live = HandleCount(standin)
    standin.answer_next("Zorvex.Velto.Drawing.TextBox.btp_CastAs", status)
    if status == -1:
        with pytest.raises(RuntimeError, match=outcome):
            velto.drawing.TextBox._cast_as(stored)
    else:
        assert velto.drawing.TextBox._cast_as(stored).status == outcome
    gc.collect()
    assert live.made == 0


def test_a_shape_copy_takes_its_source_settings_in_its_own_place(velto, standin, sheet):
    shapes = sheet.shapes
    box = shapes.add_rectangle(5, 0, 3, 0, 20, 30)
    box.name, box.text = "box", "hello"
    copy = shapes.add_copy(box, 8, 1, 9, 2)
    assert (copy.name, copy.text, copy.height, copy.width) == ("box", "hello", 20, 30)
    assert (copy.upper_left_row, copy.top, copy.upper_left_column, copy.left) == (8, 1, 9, 2)
    copy.text = "changed in the copy"
    assert box.text == "hello"
    group = shapes.group([box, shapes.add_oval(0, 0, 0, 0, 5, 5)])
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in does not copy a group's members"):
        shapes.add_copy(group, 1, 0, 1, 0)
    assert len(shapes) == 2  # the copy and the group
    steady(standin, lambda: shapes.delete_shape(shapes.add_copy(copy, 3, 0, 3, 0)))


# ---- one state, every view of a shape -----------------------------------------------------------
@pytest.mark.parametrize("add, geometry", [
    (lambda d, s: s.shapes.add_rectangle(*ANCHOR), "RECTANGLE"),
    (lambda d, s: s.shapes.add_oval(*ANCHOR), "OVAL"),
    (lambda d, s: s.shapes.add_line(*ANCHOR), "LINE"),
    (lambda d, s: s.shapes.add_arc(*ANCHOR), "ARC"),
    (lambda d, s: s.shapes.add_text_box(*ANCHOR), "TEXT_BOX"),
    (lambda d, s: s.text_boxes[s.text_boxes.add(1, 2, 3, 4)], "TEXT_BOX"),
    (lambda d, s: s.shapes.add_auto_shape(d.AutoShapeType.DIAMOND, *ANCHOR), "DIAMOND"),
    (lambda d, s: s.shapes.add_auto_shape(d.AutoShapeType.OVAL, *ANCHOR), "OVAL"),
    (lambda d, s: s.shapes.add_shape(d.MsoDrawingType.RECTANGLE, *ANCHOR), "RECTANGLE"),
    (lambda d, s: s.shapes.add_copy(s.shapes.add_auto_shape(d.AutoShapeType.CUBE, *ANCHOR), 0, 0, 0, 0), "CUBE"),
    (lambda d, s: s.shapes.add_check_box(*ANCHOR), "NOT_PRIMITIVE"),  # a control has no geometry
])
def test_a_shape_s_geometry_comes_from_its_factory(drawing, sheet, add, geometry):
    shape = add(drawing, sheet)
    assert shape.auto_shape_type is getattr(drawing.AutoShapeType, geometry)
    assert shape.type is shape.auto_shape_type  # the same value under its other name
    shape.auto_shape_type = drawing.AutoShapeType.STAR5
    assert shape.type is drawing.AutoShapeType.STAR5


def test_shapes_are_numbered_in_the_order_added_and_stack_in_their_collection(drawing, book, sheet):
    shapes = sheet.shapes
    made = [shapes.add_rectangle(*ANCHOR), sheet.check_boxes[sheet.check_boxes.add(1, 1, 5, 5)],
            sheet.text_boxes[sheet.text_boxes.add(1, 1, 5, 5)], sheet.pictures[sheet.pictures.add(0, 0, io.BytesIO(PICTURE))],
            shapes.add_oval(*ANCHOR)]
    assert [s.id for s in made] == [1, 2, 3, 4, 5] and [s.id for s in shapes] == [1, 2, 3, 4, 5]
    assert [s.z_order_position for s in made] == [1, 2, 3, 4, 5]
    made[4].z_order_position = 2  # moves the shape in the stacking order; the others close up
    assert [s.id for s in shapes] == [1, 5, 2, 3, 4] and [s.z_order_position for s in made] == [1, 3, 4, 5, 2]
    made[0].to_front_or_back(3)
    assert [s.id for s in shapes] == [5, 2, 3, 4, 1]
    made[3].to_front_or_back(-1)
    made[2].to_front_or_back(0)  # neither way
    assert [s.id for s in shapes] == [4, 5, 2, 3, 1]
    for bad in (0, 6):
        with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
            made[0].z_order_position = bad
    shapes.delete_shape(made[1])
    assert shapes.add_line(*ANCHOR).id == 6 and [s.z_order_position for s in shapes] == [1, 2, 3, 4, 5]
    assert book.worksheets.add("Other").shapes.add_rectangle(*ANCHOR).id == 1  # numbered per sheet


def test_a_group_is_numbered_lists_its_members_and_stands_around_them(drawing, sheet):
    shapes = sheet.shapes
    sheet.vevad.set_row_height_pixel(2, 50)  # the rows below the first member's are not all alike
    first = shapes.add_rectangle(1, 5, 1, 3, 40, 60)    # at (row 1 + 5, column 1 + 3)
    second = shapes.add_oval(3, 2, 0, 10, 30, 200)      # further down, further left and reaching further right
    third = shapes.add_line(0, 0, 0, 0, 1, 1)
    group = shapes.group([first, second])
    assert group.id == 4 and [s.id for s in group.get_grouped_shapes()] == [1, 2]
    assert [kind._cast_as(s).status for kind, s in zip((drawing.RectangleShape, drawing.Oval), group.get_grouped_shapes())] == [1, 1]
    row_px = sheet.vevad.get_row_height_pixel(0)
    top_of = {1: row_px + 5, 3: 2 * row_px + 50 + 2}
    assert (group.upper_left_row, group.top, group.upper_left_column, group.left) == (1, 5, 0, 10)
    assert group.width == (10 + 200) - 10 and group.height == top_of[3] + 30 - top_of[1]
    assert [s.z_order_position for s in group.get_grouped_shapes()] == [1, 2]  # the group's own order
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        first.z_order_position = 2
    assert [s.id for s in shapes] == [4, 3] and shapes.add_arc(*ANCHOR).id == 5  # above the members too
    group.ungroup()
    assert len(group.get_grouped_shapes()) == 0 and third.z_order_position == 3


def _png(width, height):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + header + b"\0\0\0\0"


def _jpeg(width, height):
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0" + bytes(9)
    frame = b"\xff\xc2" + struct.pack(">HBHHB", 11, 8, height, width, 1) + bytes(3)
    return b"\xff\xd8" + app0 + b"\xff" + frame  # a fill byte before the frame


IMAGES = [
    (_png(33, 44), "PNG", 33, 44),
    (b"GIF89a" + struct.pack("<HH", 70, 9) + bytes(8), "GIF", 70, 9),
    (b"BM" + bytes(16) + struct.pack("<ii", 12, -34) + bytes(28), "BMP", 12, 34),  # a top-down bitmap
    (_jpeg(640, 480), "JPEG", 640, 480),
    (PICTURE, "UNKNOWN", 0, 0),  # a PNG signature with no header after it
    (b"GIF8", "UNKNOWN", 0, 0),
    (_png(2**31, 1), "UNKNOWN", 0, 0),  # wider than a size holds
]


@pytest.mark.parametrize("data, kind, width, height", IMAGES)
def test_a_picture_reads_its_kind_and_size_from_its_data(drawing, sheet, data, kind, width, height):
    picture = sheet.pictures[sheet.pictures.add(2, 1, io.BytesIO(data))]
    assert picture.image_type is getattr(drawing.ImageType, kind)
    assert (picture.original_width, picture.original_height) == (width, height)
    assert (picture.width, picture.height) == (width, height)  # no corner given: its image's size
    assert picture.original_width_inch == pytest.approx(width / 96)
    assert picture.original_height_cm == pytest.approx(height * 2.54 / 96)
    scaled = sheet.shapes.add_picture(0, 0, io.BytesIO(data), 50, 200)
    assert (scaled.width, scaled.height) == (width // 2, height * 2)
    picture.data = _png(5, 6)  # the kinds and size follow the data
    assert (picture.image_type, picture.original_width, picture.original_height) == (drawing.ImageType.PNG, 5, 6)


@pytest.mark.parametrize("add", [
    lambda s, data: s.pictures[s.pictures.add(1, 1, 4, 3, io.BytesIO(data))],
    lambda s, data: s.shapes.add_picture(1, 1, 4, 3, io.BytesIO(data)),
])
def test_a_picture_given_both_corners_is_as_large_as_its_cells(sheet, add):
    grid = sheet.vevad
    grid.set_row_height_pixel(2, 41)
    grid.set_column_width_pixel(2, 17)
    picture = add(sheet, _png(33, 44))
    assert picture.width == grid.get_column_width_pixel(1) + 17
    assert picture.height == grid.get_row_height_pixel(1) + 41 + grid.get_row_height_pixel(3)
    assert (picture.original_width, picture.original_height) == (33, 44)


def test_a_check_box_has_one_state(drawing, sheet):
    box = sheet.check_boxes[sheet.check_boxes.add(1, 1, 10, 20)]
    assert (box.value, box.check_value, box.checked_value) == (False, drawing.CheckValueType.UN_CHECKED,
                                                               drawing.CheckValueType.UN_CHECKED)
    for set_state, value, check in [
        (lambda: setattr(box, "value", True), True, "CHECKED"),
        (lambda: setattr(box, "check_value", drawing.CheckValueType.MIXED), False, "MIXED"),
        (lambda: setattr(box, "checked_value", drawing.CheckValueType.CHECKED), True, "CHECKED"),
        (lambda: setattr(box, "value", False), False, "UN_CHECKED"),
    ]:
        set_state()
        again = sheet.check_boxes[0]  # another handle of the same box
        assert (again.value, again.check_value, again.checked_value) == (
            value, getattr(drawing.CheckValueType, check), getattr(drawing.CheckValueType, check))


@pytest.mark.parametrize("write, read, values, seen", [
    (lambda s, v: setattr(s, "text", v), lambda s: s.text_body.text, ["one", "", None], ["one", "", None]),
    (lambda s, v: setattr(s.text_body, "text", v), lambda s: s.text, ["two", None], ["two", None]),
    (lambda s, v: s.text_body.append_text(v), lambda s: s.text, ["a", "b"], ["a", "ab"]),
    (lambda s, v: setattr(s, "is_lock_aspect_ratio", v), lambda s: s.is_aspect_ratio_locked, [True, False], [True, False]),
    (lambda s, v: setattr(s, "is_aspect_ratio_locked", v), lambda s: s.is_lock_aspect_ratio, [True, False], [True, False]),
])
def test_two_names_of_one_shape_state_read_the_same(sheet, write, read, values, seen):
    shape = sheet.shapes.add_text_box(*ANCHOR)
    got = []
    for value in values:
        write(shape, value)
        got.append(read(sheet.shapes[0]))  # through another handle
    assert got == seen


# ---- where a shape reaches, over the grid's sizes ------------------------------------------------
def far_line(sizes, at):
    """The line the pixel `at` from the sheet's edge falls in, given each
    line's size in pixels."""
    start = 0
    for line, size in enumerate(sizes):
        if start + size > at:
            return line
        start += size
    raise AssertionError("beyond the lines measured")


def line_sizes(grid, rows, count=40):
    """The room each line takes in pixels: a hidden one none."""
    if rows:
        return [0 if grid.is_row_hidden(i) else grid.get_row_height_pixel(i) for i in range(count)]
    return [0 if grid.is_column_hidden(i) else grid.get_column_width_pixel(i) for i in range(count)]


def reach(grid, shape):
    """(x, y, lower-right row, lower-right column) as the grid's sizes make them."""
    rows, columns = line_sizes(grid, True), line_sizes(grid, False)
    x = sum(columns[:shape.upper_left_column]) + shape.left
    y = sum(rows[:shape.upper_left_row]) + shape.top
    return x, y, far_line(rows, y + shape.height), far_line(columns, x + shape.width)


@pytest.mark.parametrize("add", [
    lambda s: s.shapes.add_picture(1, 1, io.BytesIO(_png(200, 100)), 100, 100),
    lambda s: s.pictures[s.pictures.add(1, 1, io.BytesIO(_png(200, 100)))],
    lambda s: s.shapes.add_rectangle(1, 7, 1, 30, 100, 200),  # offsets inside B2
], ids=["picture", "picture list", "rectangle"])
def test_a_shapes_lower_right_cell_and_distance_follow_the_grid(sheet, add):
    grid = sheet.vevad
    shape = add(sheet)
    got = lambda: (shape.x, shape.y, shape.lower_right_row, shape.lower_right_column)
    assert got() == reach(grid, shape) and shape.lower_right_column > 1 and shape.y > 0
    assert (shape.left_to_corner, shape.top_to_corner) == got()[:2]
    size = (shape.width, shape.height)
    for change in (lambda: grid.set_row_height_pixel(1, 60),  # the shape's own row
                   lambda: grid.set_row_height_pixel(0, 45),  # a row above it
                   lambda: grid.set_column_width_pixel(0, 100),
                   lambda: grid.set_column_width_pixel(3, 5),  # a column under it
                   lambda: grid.hide_row(2)):
        before = got()
        change()
        assert got() == reach(grid, shape) and got() != before
    assert (shape.width, shape.height) == size  # a shape keeps its size in pixels


def test_setting_where_a_shape_reaches_moves_or_sizes_it(sheet):
    grid = sheet.vevad
    grid.set_column_width_pixel(2, 90)
    shape = sheet.shapes.add_picture(1, 1, io.BytesIO(_png(200, 100)), 100, 100)
    columns = line_sizes(grid, False)
    shape.x = sum(columns[:2]) + 36  # 36 pixels into column C
    assert (shape.upper_left_column, shape.left, shape.x) == (2, 36, sum(columns[:2]) + 36)
    shape.lower_right_column = 6
    assert shape.lower_right_column == 6 and shape.x + shape.width == sum(line_sizes(grid, False)[:6])
    shape.y = 0
    assert (shape.upper_left_row, shape.top, shape.y) == (0, 0, 0)
    shape.lower_right_row = 3
    assert (shape.lower_right_row, shape.height) == (3, sum(line_sizes(grid, True)[:3]))
    before = (shape.width, shape.height, shape.lower_right_row, shape.lower_right_column)
    shape.x = sum(columns[:4]) + 38
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException.*LowerRightColumn stands before its upper-left"):
        shape.lower_right_column = 1
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        shape.x = -1
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException.*LowerRightRow"):
        shape.lower_right_row = 1048576
    assert (shape.width, shape.height, shape.upper_left_column, shape.left) == before[:2] + (4, 38)


# ---- a shape stands on its sheet -----------------------------------------------------------------
# The sheet spans 16384 columns of 64 pixels and 1048576 rows of 20 but
# for those set; a place or size that would take a shape past either end
# is refused, by every road that places or sizes one, with nothing changed.
SHEET_WIDTH, SHEET_HEIGHT = 16384 * 64, 1048576 * 20
M = 2**31 - 1


def place_of(shape):
    return (shape.x, shape.y, shape.upper_left_row, shape.upper_left_column, shape.top, shape.left,
            shape.width, shape.height, shape.lower_right_row, shape.lower_right_column)


@pytest.fixture
def placed(sheet):
    """A rectangle 60 wide and 20 high, 7 and 5 pixels into B2."""
    return sheet.shapes.add_rectangle(1, 5, 1, 7, 20, 60)


OFF_THE_SHEET = {
    "x": (lambda s: setattr(s, "x", M), "X 2147483647", "columns"),
    "y": (lambda s: setattr(s, "y", M), "Y 2147483647", "rows"),
    "left to corner": (lambda s: setattr(s, "left_to_corner", M), "LeftToCorner 2147483647", "columns"),
    "top to corner": (lambda s: setattr(s, "top_to_corner", M), "TopToCorner 2147483647", "rows"),
    "x: the far edge a pixel past": (lambda s: setattr(s, "x", SHEET_WIDTH - 59), "X 1048517", "columns"),
    "left": (lambda s: setattr(s, "left", M), "Left 2147483647", "columns"),
    "top": (lambda s: setattr(s, "top", M), "Top 2147483647", "rows"),
    "left before the first column": (lambda s: setattr(s, "left", -65), "Left -65", "columns"),
    "width": (lambda s: setattr(s, "width", SHEET_WIDTH), "Width 1048576", "columns"),
    "height": (lambda s: setattr(s, "height", M), "Height 2147483647", "rows"),
    "width in inches": (lambda s: setattr(s, "width_inch", 20000.0), "WidthInch 20000", "columns"),
    "height in points": (lambda s: setattr(s, "height_pt", 2e7), "HeightPt 20000000", "rows"),
    "left in centimetres": (lambda s: setattr(s, "left_cm", 30000.0), "LeftCM 30000", "columns"),
    "top in inches": (lambda s: setattr(s, "top_inch", 300000.0), "TopInch 300000", "rows"),
    "the last row, too high for it": (lambda s: setattr(s, "upper_left_row", 1048575), "UpperLeftRow 1048575", "rows"),
    "the last column, too wide for it": (lambda s: setattr(s, "upper_left_column", 16383), "UpperLeftColumn 16383",
                                         "columns"),
    # A size below 0 would put the far edge before the near one.
    "a width below 0": (lambda s: setattr(s, "width", -1), "Width -1", "columns"),
    "the lowest height": (lambda s: setattr(s, "height", -2**31), "Height -2147483648", "rows"),
    "a width below 0 in centimetres": (lambda s: setattr(s, "width_cm", -1.0), "WidthCM -1", "columns"),
    "a width below 0 in inches": (lambda s: setattr(s, "width_inch", -0.5), "WidthInch -0.5", "columns"),
    "a width below 0 in points": (lambda s: setattr(s, "width_pt", -3.0), "WidthPt -3", "columns"),
    "a height below 0 in centimetres": (lambda s: setattr(s, "height_cm", -1.0), "HeightCM -1", "rows"),
    "a height below 0 in inches": (lambda s: setattr(s, "height_inch", -0.25), "HeightInch -0.25", "rows"),
    "a height a pixel below 0 in points": (lambda s: setattr(s, "height_pt", -0.75), "HeightPt -0.75", "rows"),
}


@pytest.mark.parametrize("road, named, lines", list(OFF_THE_SHEET.values()), ids=list(OFF_THE_SHEET))
def test_a_place_off_the_sheet_is_refused_with_the_shape_where_it_was(placed, road, named, lines):
    before = place_of(placed)
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's %s would take it off the "
                                           r"sheet, whose %s span 0 to \d+ pixels" % (named, lines)):
        road(placed)
    assert place_of(placed) == before


NEW_OFF_THE_SHEET = {
    "too high for the last row": (lambda s: s.shapes.add_rectangle(1048575, 0, 0, 0, 21, 30), "Height 21"),
    "an offset past the last column": (lambda s: s.shapes.add_oval(0, 0, 16383, 65, 0, 0), "Left 65"),
    "a text box too wide": (lambda s: s.text_boxes.add(0, 16383, 10, 65), "Width 65"),
    "a check box too high": (lambda s: s.check_boxes.add(1048575, 0, 30, 10), "Height 30"),
    "a copy as wide as its source": (lambda s: s.shapes.add_copy(s.shapes[0], 0, 0, 16383, 10), "Width 60"),
    "a picture as wide as its image": (lambda s: s.pictures.add(0, 16383, io.BytesIO(_png(65, 10))), "Width 65"),
    "a picture scaled past the last row": (lambda s: s.shapes.add_picture(1048575, 0, io.BytesIO(_png(10, 11)), 100, 200),
                                           "Height 22"),
    "a rectangle of a height below 0": (lambda s: s.shapes.add_rectangle(5, 0, 0, 0, -2**31, 10), "Height -2147483648"),
    "a text box of a width below 0": (lambda s: s.shapes.add_text_box(0, 0, 0, 0, 5, -1), "Width -1"),
    "a text box added of a height below 0": (lambda s: s.text_boxes.add(0, 0, -5, 10), "Height -5"),
    "a check box of a width below 0": (lambda s: s.check_boxes.add(0, 0, 5, -10), "Width -10"),
    "a picture scaled below 0": (lambda s: s.shapes.add_picture(0, 0, io.BytesIO(_png(10, 11)), -50, 100), "Width -5"),
    "a picture added scaled below 0": (lambda s: s.pictures.add(0, 0, io.BytesIO(_png(10, 11)), 100, -100), "Height -11"),
}


@pytest.mark.parametrize("road, named", list(NEW_OFF_THE_SHEET.values()), ids=list(NEW_OFF_THE_SHEET))
def test_a_new_shape_off_the_sheet_is_refused_and_not_kept(standin, sheet, placed, road, named):
    def kept():
        gc.collect()
        return standin.live_handles(), standin.stored_values()

    def refused():
        with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's %s would take it off the "
                                               r"sheet" % named):
            road(sheet)

    refused()  # the first refusal makes what any would reuse
    before = kept()
    for _ in range(5):
        refused()
    assert kept() == before and len(sheet.shapes) == 1


def test_a_shape_may_reach_the_sheet_s_far_edges(sheet, placed):
    placed.x, placed.y = SHEET_WIDTH - 60, SHEET_HEIGHT - 20
    assert place_of(placed) == (SHEET_WIDTH - 60, SHEET_HEIGHT - 20, 1048575, 16383, 0, 4, 60, 20, 1048575, 16383)
    last = sheet.shapes.add_rectangle(1048575, 0, 16383, 0, 20, 64)
    assert (last.x + last.width, last.y + last.height) == (SHEET_WIDTH, SHEET_HEIGHT)
    sheet.vevad.set_column_width_pixel(16383, 100)  # a wider last column takes a wider shape
    placed.width = 96
    assert placed.x + placed.width == SHEET_WIDTH + 36


# ---- the grid's edits leave every shape on the sheet ----------------------------------------------
# Row 1048573 is 40 pixels high and column 16381 100 wide: the shape fills
# the sheet's last three rows and columns to their far edges, so that any
# edit that moves or shrinks a line it stands on, or pushes it further,
# would take it off the sheet. Each is refused with nothing changed, the
# cell on its row included.
@pytest.fixture
def in_the_corner(sheet):
    grid = sheet.vevad
    grid.set_row_height_pixel(1048573, 40)
    grid.set_column_width_pixel(16381, 100)
    grid.get(1048573, 0).put_value(7)
    return sheet.shapes.add_rectangle(1048573, 0, 16381, 0, 80, 228)


def pasted(velto, paste_type="COLUMN_WIDTHS"):
    options = velto.PasteOptions()
    options.paste_type = velto.PasteType[paste_type]
    return options


def grid_state(grid):
    return ([grid.get_row_height_pixel(r) for r in range(1048573, 1048576)],
            [grid.get_column_width_pixel(c) for c in range(16381, 16384)],
            grid.standard_width, grid.standard_height, grid.get(1048573, 0).value)


GRID_EDITS_OFF_THE_SHEET = {
    "columns inserted before it": (lambda v, g: g.insert_columns(0, 1), "Inserting 1 column at column index 0"),
    "rows inserted before it": (lambda v, g: g.insert_rows(2, 1), "Inserting 1 row at row index 2"),
    "cells of its row shifted right": (lambda v, g: g.insert_range(v.CellArea.create_cell_area(1048573, 0, 1048573, 0), 1,
                                                                   v.ShiftType.RIGHT), "Inserting 1 column at column index 0"),
    "its wide column deleted": (lambda v, g: g.delete_columns(16381, 1, True), "Deleting 1 column at column index 16381"),
    "its high row deleted": (lambda v, g: g.delete_rows(1048573, 1, True), "Deleting 1 row at row index 1048573"),
    "the last column narrowed": (lambda v, g: g.set_column_width_pixel(16383, 63), "Sizing the columns"),
    "the last row lowered in points": (lambda v, g: g.set_row_height(1048575, 10.0), "Sizing the rows"),
    "the last column hidden": (lambda v, g: g.hide_column(16383), "Sizing the columns"),
    "the last rows folded into a hidden group": (lambda v, g: g.group_rows(1048574, 1048575, True), "Sizing the rows"),
    "a narrower standard width": (lambda v, g: setattr(g, "standard_width", 8.0), "Sizing the columns"),
    "a range's rows lowered": (lambda v, g: setattr(g.create_range("A1048575:A1048576"), "row_height", 5.0),
                               "Sizing the rows"),
    "a column's own width": (lambda v, g: setattr(g.columns.get(16383), "width", 1.0), "Sizing the columns"),
    "a row hidden through its row": (lambda v, g: setattr(g.rows[1048575], "is_hidden", True), "Sizing the rows"),
    "its high row removed from the rows": (lambda v, g: g.rows.remove_at(1048573), "Sizing the rows"),
    "a low row copied over its high one": (lambda v, g: g.copy_rows(g, 0, 1048573, 1), "Sizing the rows"),
    "a column's width pasted over its wide one": (lambda v, g: g.create_range("XFB1").copy(g.create_range("A1"), pasted(v)),
                                                  "Sizing the columns"),
}


@pytest.mark.parametrize("edit, text", list(GRID_EDITS_OFF_THE_SHEET.values()), ids=list(GRID_EDITS_OFF_THE_SHEET))
def test_a_grid_edit_that_would_take_a_shape_off_the_sheet_is_refused(velto, sheet, in_the_corner, edit, text):
    before = place_of(in_the_corner), grid_state(sheet.vevad)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): %s would push the shape at XFB1048574 off the "
                                           r"sheet$" % text):
        edit(velto, sheet.vevad)
    assert (place_of(in_the_corner), grid_state(sheet.vevad)) == before


# A refusal lets go of everything the check held while it looked at the
# shapes: fifty more leave the handles and references as they were.
@pytest.mark.parametrize("edit, text", list(GRID_EDITS_OFF_THE_SHEET.values()), ids=list(GRID_EDITS_OFF_THE_SHEET))
def test_a_refused_grid_edit_keeps_nothing(velto, standin, sheet, in_the_corner, edit, text):
    steady(standin, lambda: pytest.raises(RuntimeError, edit, velto, sheet.vevad), repeat=50)


# A refused change is put back line by line: the columns sized before it
# keep their widths and their hidden one, those it gave a width of their
# own go back to following the standard width, and the shape reads the
# place it had from the lines before it.
@pytest.fixture
def sized_columns(sheet, in_the_corner):
    grid = sheet.vevad
    for column, width in {0: 20.0, 1: 3.5, 2: 0.0, 5: 12.25}.items():
        grid.set_column_width(column, width)
    grid.hide_column(1)
    return grid


REFUSED_OVER_SIZED_COLUMNS = {
    "a narrower standard width": lambda g: setattr(g, "standard_width", 8.0),
    "every column's width through a range": lambda g: setattr(g.create_range("A1:XFD1"), "column_width", 1.0),
    "sized columns copied over its own": lambda g: g.copy_columns(g, 0, 16381, 3),
}


@pytest.mark.parametrize("edit", list(REFUSED_OVER_SIZED_COLUMNS.values()), ids=list(REFUSED_OVER_SIZED_COLUMNS))
def test_a_refused_change_puts_back_every_line_it_touched(sized_columns, in_the_corner, edit):
    grid = sized_columns

    def state():
        return [(grid.get_column_width(c), grid.is_column_hidden(c)) for c in range(7)], place_of(in_the_corner)
    before = state()
    with pytest.raises(RuntimeError, match="Sizing the columns would push the shape at XFB1048574 off the sheet$"):
        edit(grid)
    assert state() == before
    grid.standard_width = 12.0  # wider: the shape stays on the sheet
    assert [grid.get_column_width(c) for c in range(7)] == [20.0, 3.5, 0.0, 12.0, 12.0, 12.25, 12.0]


def test_a_grid_edit_that_leaves_the_shapes_on_the_sheet_is_taken(sheet, in_the_corner):
    grid = sheet.vevad
    grid.set_column_width_pixel(16380, 10)  # before it: it moves with the sheet's edge
    grid.set_column_width_pixel(16382, 90)  # under it: the sheet grows past its far edge
    grid.insert_columns(16383, 1)           # after it
    shape = in_the_corner
    assert (shape.upper_left_column, shape.x, shape.width, shape.lower_right_column) == (16381, 16380 * 64 + 10, 228, 16383)
    sheet.shapes.remove_a_shape(shape)
    grid.set_column_width_pixel(16383, 12)  # a sheet without shapes takes any size
    assert grid.get_column_width_pixel(16383) == 12


# ---- a chart's shape stands on its chart's sheet -----------------------------------------------------
CHART_OFF_THE_SHEET = {
    "x": ("x", M, "X 2147483647", "columns"),
    "x: the far edge a pixel past": ("x", SHEET_WIDTH - 319, "X 1048257", "columns"),
    "left": ("left", M, "Left 2147483647", "columns"),
    "width": ("width", M, "Width 2147483647", "columns"),
    "y": ("y", M, "Y 2147483647", "rows"),
    "height in points": ("height_pt", 2e7, "HeightPt 20000000", "rows"),
}


@pytest.mark.parametrize("name, value, named, lines", list(CHART_OFF_THE_SHEET.values()), ids=list(CHART_OFF_THE_SHEET))
def test_a_chart_s_place_off_the_sheet_is_refused(velto, sheet, name, value, named, lines):
    chart = sheet.charts[sheet.charts.add(velto.charts.ChartType.LINE, 1, 1, 6, 6)]  # 5 columns: 320 pixels wide
    shape = chart.chart_object
    before = place_of(shape)
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's %s would take it off the "
                                           r"sheet, whose %s span 0 to \d+ pixels" % (named, lines)):
        setattr(shape, name, value)
    assert place_of(shape) == before
    shape.x = SHEET_WIDTH - 320
    assert shape.x == SHEET_WIDTH - 320


# ---- a shape coming into a sheet's list stands on that sheet ---------------------------------------
# A removed shape 30 pixels wide in the last column comes back to a sheet
# whose last column is 10 pixels wide, by each road into the list.
@pytest.fixture
def narrowed(sheet):
    """The sheet, its last column 10 pixels wide, a box on it, and a removed
    shape that stood in its last column before it was narrowed."""
    removed = sheet.shapes.add_rectangle(0, 0, 16383, 0, 20, 30)
    sheet.shapes.remove_a_shape(removed)
    sheet.vevad.set_column_width_pixel(16383, 10)
    return sheet, sheet.shapes.add_oval(0, 0, 0, 0, 5, 5), removed


COMING_INTO_THE_LIST = {
    "appended to its own sheet": lambda s, removed: s.shapes.append(removed),
    "inserted": lambda s, removed: s.shapes.insert(0, removed),
    "stored over another": lambda s, removed: s.shapes.__setitem__(0, removed),
    "extended with": lambda s, removed: s.shapes.extend([removed]),
    "appended to another sheet as narrow": lambda s, removed: (lambda other: (
        other.vevad.set_column_width_pixel(16383, 10), other.shapes.append(removed)))(
        s.workbook.worksheets[s.workbook.worksheets.add()]),
}


@pytest.mark.parametrize("road", list(COMING_INTO_THE_LIST.values()), ids=list(COMING_INTO_THE_LIST))
def test_a_shape_coming_into_a_list_off_its_sheet_is_refused(narrowed, road):
    sheet, box, removed = narrowed
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's Width 30 would take it off the sheet"):
        road(sheet, removed)
    assert sheet.shapes[:] == [box] and removed.worksheet is None
    removed.left, removed.upper_left_column = 0, 16382  # placed where it fits, it comes in
    sheet.shapes.append(removed)
    assert sheet.shapes[:] == [box, removed]


# A shape no sheet holds keeps a size below 0, as it keeps any place; it
# comes onto a sheet, or is copied onto one, by no road.
@pytest.mark.parametrize("road", [
    lambda s, removed: s.shapes.append(removed),
    lambda s, removed: s.shapes.insert(0, removed),
    lambda s, removed: s.shapes.add_copy(removed, 1, 0, 1, 0),
], ids=["appended", "inserted", "copied"])
def test_a_shape_sized_below_0_off_its_sheet_comes_onto_none(sheet, road):
    removed = sheet.shapes.add_rectangle(0, 0, 0, 0, 20, 30)
    sheet.shapes.remove_a_shape(removed)
    removed.height = -7
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's Height -7 would take it off the sheet"):
        road(sheet, removed)
    assert len(sheet.shapes) == 0 and removed.worksheet is None


@pytest.mark.parametrize("width", [65, -1], ids=["past the last column", "below 0"])
def test_an_ungrouping_that_would_put_a_member_off_the_sheet_changes_nothing(sheet, width):
    shapes = sheet.shapes
    line, arc = shapes.add_line(0, 0, 0, 0, 1, 1), shapes.add_arc(0, 0, 16383, 0, 1, 1)
    group = shapes.group([line, arc])
    arc.width = width  # a member is placed in its group
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's Width %d would take it off" % width):
        shapes.ungroup(group)
    assert shapes[:] == [group] and list(group.get_grouped_shapes()) == [line, arc] and line.is_in_group
    arc.width = 64
    shapes.ungroup(group)
    assert shapes[:] == [line, arc]
