"""Pictures, form controls and pivot tables run through the module against the
stand-in: the roads a script takes, the entry points each step reaches, and
the handles and references it leaves behind."""
import datetime
import io
import uuid

import pytest

from support.refused import refusal, through_refusal

from support.refcounts import steady
from support.startup import check_missing_member

DRAWING = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing."
PIVOT = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Pivot."
OBJECT_HOST = "Zorvex.Skeinor.Interop.ObjectHost"
OWNERS = ("PictureCollection", "PivotTableCollection", "PivotTable", "PivotFieldCollection", "PivotItemCollection",
          "PivotItem")
SOURCE = [["Region", "Item", "Sales"], ["East", "Pen", 3], ["West", "Pen", 4], ["East", "Ink", 5]]


@pytest.fixture
def pivot(velto):
    import zorvex.velto.pivot

    return zorvex.velto.pivot


@pytest.fixture
def drawing(velto):
    return velto.drawing


@pytest.fixture
def sheet(velto):
    sheet = velto.Workbook().worksheets.get(0)
    for r, row in enumerate(SOURCE):
        for c, value in enumerate(row):
            sheet.vevad.get(r, c).put_value(value)
    return sheet


@pytest.fixture
def table(sheet):
    sheet.pivot_tables.add("A1:C4", "E3", "Sales")
    return sheet.pivot_tables[0]


# The ranges a table was built from name cells: they move with them whenever
# formulas do and follow a renamed sheet; an unqualified one names the
# table's own sheet.
@pytest.mark.parametrize("edit, qualified, given", [
    (lambda s, o: s.vevad.insert_rows(0, 2), ["=Sheet1!$A$3:$C$6"], ["A3:C6", "Sheet2!A1:B2"]),
    (lambda s, o: s.vevad.insert_rows(0, 2, False), ["=Sheet1!$A$1:$C$4"], ["A1:C4", "Sheet2!A1:B2"]),
    (lambda s, o: o.vevad.delete_rows(0, 1), ["=Sheet1!$A$1:$C$4"], ["A1:C4", "Sheet2!A1:B1"]),
    (lambda s, o: setattr(s, "name", "Data"), ["=Data!$A$1:$C$4"], ["A1:C4", "Sheet2!A1:B2"]),
], ids=["insert rows", "rows without update", "the other sheet's rows", "rename"])
def test_the_sources_of_tables_move_with_their_cells(sheet, table, edit, qualified, given):
    other = sheet.workbook.worksheets[sheet.workbook.worksheets.add()]
    sheet.pivot_tables.add("=Sheet1!$A$1:$C$4", "K3", "Qualified")
    table.data_source = ["A1:C4", "Sheet2!A1:B2"]
    edit(sheet, other)
    assert (list(sheet.pivot_tables[1].data_source), list(table.data_source)) == (qualified, given)


# A reference to another sheet reads alike on every road that takes one as
# text: a formula, a defined name, a pivot table's source, a chart's series
# and sparklines all read the sheet it names, however its name is quoted, and in
# R1C1 where the road takes that notation. Each road answers what it read.
def read_by_formula(sheet, text, r1c1):
    cell = sheet.vevad.get("H1")
    cell.formula = "=SUM(" + text + ")"
    sheet.workbook.worksheets[1].name = "Renamed"  # the formula follows the sheet it named
    return cell.formula


def read_by_name(sheet, text, r1c1):
    names = sheet.workbook.worksheets.names
    name = names[names.add("Data")]
    setattr(name, "r1c1_refers_to" if r1c1 else "refers_to", "=" + text)
    found = name.get_range()
    return found.worksheet.name, found.address


def read_by_pivot_source(sheet, text, r1c1):
    sheet.pivot_tables.add("=" + text, "E3", "P1")
    return [f.name for f in sheet.pivot_tables[0].base_fields]


def read_by_chart_series(sheet, text, r1c1):
    from zorvex.velto.charts import ChartType
    chart = sheet.charts.get(sheet.charts.add(ChartType.COLUMN, 6, 0, 20, 6))
    if r1c1:
        chart.n_series.add_r1c1(text, True)
    else:
        chart.n_series.add(text, True, True)  # names from the header cells of the sheet named
    return [(s.name, s.points.count) for s in chart.n_series]


def read_by_sparklines(sheet, text, r1c1):
    from zorvex.velto import CellArea
    from zorvex.velto.charts import SparklineType
    group = sheet.sparkline_groups[sheet.sparkline_groups.add(SparklineType.LINE, text, False,
                                                              CellArea.create_cell_area(0, 5, 3, 5))]
    return [(s.data_range, s.row, s.column) for s in group.sparklines]


# What each road reads of the block A1:C4 of SOURCE on the sheet named.
def expected_reading(reader, name, quoted, text, r1c1):
    return {"formula": "=SUM(" + text.replace(quoted, "Renamed") + ")",
            "defined name": (name, "A1:C4"),
            "pivot source": ["Region", "Item", "Sales"],
            "chart series": [(None, 4)] * 3 if r1c1 else [("Item", 3), ("Sales", 3)],
            "sparklines": [(f"{quoted}!A{row + 1}:C{row + 1}", row, 5) for row in range(4)]}[reader]


READERS = {"formula": read_by_formula, "defined name": read_by_name, "pivot source": read_by_pivot_source,
           "chart series": read_by_chart_series, "sparklines": read_by_sparklines}
A1_ONLY = ("formula", "pivot source", "sparklines")
REFERENCES = [  # the sheet's name, as a reference quotes it, the reference, whether in R1C1
    ("apostrophe", "O'Brien", "'O''Brien'", "'O''Brien'!A1:C4", False),
    ("space", "My data", "'My data'", "'My data'!$A$1:$C$4", False),
    ("a bang inside", "It's Q1!", "'It''s Q1!'", "'It''s Q1!'!A1:C4", False),
    ("R1C1", "O'Brien", "'O''Brien'", "'O''Brien'!R1C1:R4C3", True),
]


@pytest.mark.parametrize("reader, name, quoted, text, r1c1", [
    pytest.param(reader, *case, id=f"{kind}-{reader}")
    for kind, *case in REFERENCES for reader in READERS if not (case[-1] and reader in A1_ONLY)])
def test_a_quoted_sheet_name_reads_alike_on_every_road(velto, reader, name, quoted, text, r1c1):
    book = velto.Workbook()
    data = book.worksheets[book.worksheets.add()]
    data.name = name
    for r, row in enumerate(SOURCE):
        for c, value in enumerate(row):
            data.vevad.get(r, c).put_value(value)
    got = READERS[reader](book.worksheets[0], text, r1c1)
    assert got == expected_reading(reader, name, quoted, text, r1c1)


# ---- pictures -------------------------------------------------------------------------------
PNG = b"\x89PNG picture"


@pytest.mark.parametrize("args, kwargs, entry", [
    ((1, 2, "STREAM"), {}, "call_002_Add"),
    ((1, 2, 5, 6, "STREAM"), {}, "call_000_Add"),
    ((1, 2, "STREAM", 50, 60), {}, "call_004_Add"),
    ((1, 2, "FILE"), {}, "call_003_Add"),
    ((1, 2, 5, 6, "FILE"), {}, "call_001_Add"),
    ((1, 2, "FILE", 50, 60), {}, "call_005_Add"),
    ((), {"upper_left_row": 1, "upper_left_column": 2, "file_name": "FILE"}, "call_003_Add"),
    ((), {"upper_left_row": 1, "upper_left_column": 2, "stream": "STREAM"}, "call_002_Add"),
])
def test_picture_add_picks_its_form_by_the_source_and_keeps_the_bytes(sheet, drawing, calls, tmp_path, args, kwargs,
                                                                       entry):
    path = tmp_path / "p.png"
    path.write_bytes(PNG)
    source = {"STREAM": lambda: io.BytesIO(PNG), "FILE": lambda: str(path)}
    args = tuple(source[a]() if a in source else a for a in args)
    kwargs = {k: source[v]() if v in source else v for k, v in kwargs.items()}
    pictures = sheet.pictures
    assert pictures.add(*args, **kwargs) == 0
    assert [c[1] for c in calls("PictureCollection")] == [entry]
    picture = sheet.pictures[0]  # the sheet keeps it, whichever collection object asks
    assert type(picture) is drawing.Picture and picture.data == bytearray(PNG) and type(picture.data) is bytearray
    assert (picture.upper_left_row, picture.upper_left_column) == (1, 2)


def test_picture_add_none_is_a_null_stream_and_a_net_failure_ends_the_group(delegates, sheet, standin, calls):
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        sheet.pictures.add(1, 2, None)
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        sheet.pictures.add(1, 2, None, 1, 1)
    assert [(c[1], c[2][-1] if c[1] == "call_002_Add" else c[2][2]) for c in calls("PictureCollection")] == [
        ("call_002_Add", "variant(0,null)"), ("call_004_Add", "variant(0,null)")]
    standin.raise_next(delegates["PictureCollection"] + ".call_002_Add", "System.IO.IOException", "disk gone")
    with pytest.raises(RuntimeError, match="disk gone"):
        sheet.pictures.add(1, 2, io.BytesIO(PNG))
    assert [c[1] for c in calls("PictureCollection")] == ["call_002_Add"]
    with pytest.raises(RuntimeError, match="FileNotFoundException"):
        sheet.pictures.add(0, 0, "/no/such/picture.png")
    assert len(sheet.pictures) == 0


@pytest.mark.parametrize("args, first", [
    ((1, 2, b"bytes"), "integer argument expected, got 'bytes'"),
    ((1.0, 2, "p.png"), "integer argument expected, got 'float'"),
    ((True, 2, "p.png"), "integer argument expected, got 'bool'"),
    ((2**31, 2, "p.png"), "value '2147483648' is out of the INT32 range"),
    ((1, 2, "TEXT"), None),
])
def test_picture_add_that_fits_no_form_lists_all_six(sheet, calls, tmp_path, args, first):
    if "TEXT" in args:
        # A text stream is refused by every form; closed here, so no
        # warning of an unclosed file outlives the case.
        with open(tmp_path / "t.txt", "w") as text:
            args = (1, 2, text)
            with pytest.raises(TypeError) as refused:
                sheet.pictures.add(*args)
    else:
        with pytest.raises(TypeError) as refused:
            sheet.pictures.add(*args)
    messages = refused.value.args[0]
    assert len(messages) == 6 and all(type(m) is str for m in messages)
    if first:
        assert messages[0] == first
    if args[0] == 2**31:
        assert set(messages) == {first}
    if args[2] == b"bytes":
        assert messages[2] == "can't build Stream from 'bytes'" and messages[3] == "can't build String from 'bytes'"
    assert calls("PictureCollection") == []


@pytest.mark.parametrize("error", [MemoryError, KeyboardInterrupt, RecursionError])
def test_an_error_that_is_no_conversion_failure_ends_the_group_at_once(sheet, calls, error):
    class Source:
        @property
        def __class__(self):  # what the stream converter's isinstance test reads
            raise error("while converting")

    with pytest.raises(error, match="while converting"):
        sheet.pictures.add(1, 2, Source())
    assert calls("PictureCollection") == []


def test_picture_properties_of_each_kind_and_its_cast_from_a_shape(sheet, drawing, standin):
    sheet.shapes.add_picture(0, 0, 4, 4, io.BytesIO(PNG))
    shape = sheet.shapes[0]
    cast = drawing.Picture._cast_as(shape)
    picture = cast.value
    assert type(shape) is drawing.Shape and cast.status == 1 and type(picture) is drawing.Picture
    line = drawing.SignatureLine()
    values = [("border_weight", 1.5), ("source_full_name", None), ("formula", "=A1"), ("is_link", True),
              ("data", bytearray(b"\x00\x01")), ("signature_line", line)]
    for name, value in values:
        setattr(picture, name, value)
    for name, value in values:
        got = getattr(picture, name)
        assert got == value and type(got) is type(value), name
    assert picture.image_type is drawing.ImageType.UNKNOWN and picture.original_height_cm == 0.0
    with pytest.raises(TypeError, match="can't build SignatureLine value from 'int'"):
        picture.signature_line = 5
    assert through_refusal(picture.is_same_setting, picture) is None
    with pytest.raises(TypeError, match="type has no available constructor"):
        drawing.Picture()
    steady(standin, lambda: (drawing.Picture._cast_as(sheet.shapes[0]).value.data, sheet.pictures.add(1, 1, io.BytesIO(PNG))))


def test_pictures_ole_objects_and_check_boxes_are_shapes_of_the_sheet(sheet, drawing, standin):
    shapes = sheet.shapes
    shapes.add_rectangle(0, 0, 0, 0, 10, 10)
    assert sheet.pictures.add(1, 1, io.BytesIO(PNG)) == 0
    assert sheet.ole_objects.add(2, 2, 10, 10, b"img") == 0
    assert sheet.check_boxes.add(3, 3, 10, 10) == 0
    shapes.add_check_box(4, 0, 4, 0, 10, 10)
    shapes.add_picture(5, 5, 6, 6, io.BytesIO(b"second"))
    kinds = [drawing.RectangleShape, drawing.Picture, drawing.OleObject, drawing.CheckBox, drawing.CheckBox,
             drawing.Picture]
    assert len(shapes) == len(kinds)
    assert [k._cast_as(shape).status for k, shape in zip(kinds, shapes)] == [1] * len(kinds)
    views = [(sheet.pictures, 2), (sheet.ole_objects, 1), (sheet.check_boxes, 2)]
    assert [len(view) for view, _ in views] == [2, 1, 2]
    assert [p.data for p in sheet.pictures] == [bytearray(PNG), bytearray(b"second")]
    assert (sheet.ole_objects[0].upper_left_row, [b.upper_left_row for b in sheet.check_boxes]) == (2, [3, 4])
    # Taking out of a view takes the shape out of the sheet, and back.
    del sheet.check_boxes[0]
    assert len(shapes) == 5 and [b.upper_left_row for b in sheet.check_boxes] == [4]
    shapes.delete_shape(sheet.pictures[0])
    assert [p.data for p in sheet.pictures] == [bytearray(b"second")] and len(shapes) == 4
    with pytest.raises(TypeError, match="can't build Picture value"):
        sheet.pictures.append(sheet.check_boxes[0])
    assert len(shapes) == 4
    steady(standin, lambda: [len(v) for v, _ in views] + [sheet.check_boxes.add(1, 1, 1, 1)])


def test_signature_line_is_made_with_no_argument_and_keeps_its_identifiers(drawing, standin):
    line = drawing.SignatureLine()
    with pytest.raises(TypeError):
        drawing.SignatureLine("signer")
    ident = uuid.UUID("12345678-1234-5678-1234-567812345678")
    line.id, line.signer, line.signature_line_type = ident, "Ann", drawing.SignatureType.STAMP
    assert (line.id, line.signer, line.signature_line_type) == (ident, "Ann", drawing.SignatureType.STAMP)
    with pytest.raises(TypeError, match="can't build SignatureType value from 'int'"):
        line.signature_line_type = 1

    def again():
        line.__init__()  # a new .NET object; the old handle goes
    steady(standin, again)


# ---- form controls ---------------------------------------------------------------------------
def test_controls_keep_their_state_and_refuse_values_of_other_kinds(sheet, drawing, standin):
    assert sheet.check_boxes.add(1, 1, 10, 20) == 0
    box = sheet.check_boxes[0]
    box.value = True
    assert sheet.check_boxes[0].check_value is drawing.CheckValueType.CHECKED
    box.check_value = drawing.CheckValueType.MIXED  # one state: a mixed box is not checked
    again = sheet.check_boxes[0]
    assert (again.value, again.check_value, again.upper_left_row, again.width) == (
        False, drawing.CheckValueType.MIXED, 1, 20)
    bar = sheet.shapes.add_scroll_bar(0, 0, 0, 0, 10, 100)
    spinner = sheet.shapes.add_spinner(0, 0, 0, 0, 10, 10)
    bar.min, bar.max, bar.is_horizontal = -2**31, 5, True
    assert (bar.min, bar.max, bar.is_horizontal) == (-2**31, 5, True)
    for target, name, value, error in [(bar, "max", 2**31, OverflowError), (bar, "current_value", True, TypeError),
                                       (bar, "is_horizontal", 1, TypeError), (box, "check_value", 1, TypeError)]:
        with pytest.raises(error):
            setattr(target, name, value)
    with pytest.raises(AttributeError):
        spinner.page_change
    with pytest.raises(TypeError):
        del bar.min
    lst = sheet.shapes.add_list_box(0, 0, 0, 0, 10, 10)
    lst.selection_type = drawing.SelectionType.MULTI
    assert lst.selection_type is drawing.SelectionType.MULTI and through_refusal(lst.is_selected, 0) is None
    radio = sheet.shapes.add_radio_button(0, 0, 0, 0, 10, 10)
    assert through_refusal(radio.get_option_index) is None
    with pytest.raises(RuntimeError, match=refusal("RadioButton.GroupBox")):  # in no group box
        radio.group_box
    refused = drawing.DialogBox._cast_as(radio)  # a radio button is no dialog box
    assert (refused.status, refused.value) == (0, None)
    steady(standin, lambda: (sheet.check_boxes[0].value, sheet.shapes.add_spinner(0, 0, 0, 0, 1, 1).max))


# ---- pivot tables ----------------------------------------------------------------------------
@pytest.mark.parametrize("args, entry", [
    (("A1:C4", "E3", "T"), "call_000_Add"),
    (("A1:C4", "E3", "T", True), "call_001_Add"),
    (("A1:C4", 2, 4, "T"), "call_002_Add"),
    (("A1:C4", 2, 4, "T", False), "call_003_Add"),
    (("A1:C4", 2, 4, "T", False, True), "call_004_Add"),
    (("A1:C4", "E3", "T", False, True), "call_005_Add"),
    (("TABLE", "E9", "T"), "call_006_Add"),
    (("TABLE", 8, 4, "T"), "call_007_Add"),
    ((["A1:C4", "A1:C2"], True, "PAGES", "E9", "T"), "call_008_Add"),
    ((("A1:C4",), False, None, 8, 4, "T"), "call_009_Add"),
])
def test_pivot_add_picks_its_form_and_the_sheet_keeps_the_table(sheet, table, pivot, calls, args, entry):
    given = {"TABLE": table, "PAGES": pivot.PivotPageFields()}
    args = tuple(given.get(a, a) if isinstance(a, str) else a for a in args)
    calls(*OWNERS)
    assert sheet.pivot_tables.add(*args) == 1
    assert [c[1] for c in calls("PivotTableCollection")] == [entry]
    added = sheet.pivot_tables[1]
    assert type(added) is pivot.PivotTable and added.name == "T"
    fields = [f.name for f in added.base_fields]
    assert fields == (["Row", "Column", "Value", "Page1"] if entry in ("call_008_Add", "call_009_Add")
                      else ["Region", "Item", "Sales"])


# A table is laid out from its destination, which must be a cell of the
# sheet, in every form that names one.
@pytest.mark.parametrize("args, error", [
    (("A1:C4", "XFE1", "T"), r"ArgumentException\): Invalid cell name 'XFE1'"),
    (("A1:C4", "$A$1048577", "T", True), r"ArgumentException\): Invalid cell name 'A1048577'"),
    (("A1:C4", 1048576, 4, "T"), r"ArgumentOutOfRangeException\): The destination row 1048576 is outside"),
    (("A1:C4", 2, -1, "T", False, True), r"ArgumentOutOfRangeException\): The destination column -1 is outside"),
    (("A1:C4", "XFE1", "T", False, True), r"ArgumentException\): Invalid cell name 'XFE1'"),
    (("TABLE", "A1048577", "T"), r"ArgumentException\): Invalid cell name 'A1048577'"),
    (("TABLE", 0, 16384, "T"), r"ArgumentOutOfRangeException\): The destination column 16384 is outside"),
    ((["A1:C4"], True, None, "XFE1", "T"), r"ArgumentException\): Invalid cell name 'XFE1'"),
    ((["A1:C4"], False, None, 1048576, 0, "T"), r"ArgumentOutOfRangeException\): The destination row"),
    (("A1:C4", None, "T"), r"ArgumentNullException\)"),
])
def test_a_pivot_table_placed_off_the_sheet_is_refused(sheet, table, args, error):
    args = tuple(table if a == "TABLE" else a for a in args)
    with pytest.raises(RuntimeError, match=error):
        sheet.pivot_tables.add(*args)
    assert [t.name for t in sheet.pivot_tables] == ["Sales"]


def test_pivot_add_that_fits_no_form_lists_all_ten_and_a_net_failure_ends_the_group(delegates, sheet, standin, calls):
    with pytest.raises(TypeError) as refused:
        sheet.pivot_tables.add(1, "E3", "T")
    assert len(refused.value.args[0]) == 10
    assert calls("PivotTableCollection") == []
    with pytest.raises(RuntimeError, match="at least two rows"):
        sheet.pivot_tables.add("A1", "E3", "T")
    standin.raise_next(delegates["PivotTableCollection"] + ".call_000_Add", "System.Exception", "refused")
    with pytest.raises(RuntimeError, match="refused"):
        sheet.pivot_tables.add("A1:C4", "E3", "T")
    assert [c[1] for c in calls("PivotTableCollection")] == ["call_000_Add", "call_000_Add"]
    assert len(sheet.pivot_tables) == 0


# Each removal takes out the table at position 1 of three; what it logs.
TABLE_REMOVALS = {
    "remove_at": (lambda tables: tables.remove_at(1, False), ("call_000_RemoveAt", ["1", "False"])),
    "remove_at, keeping the data": (lambda tables: tables.remove_at(index=1, keep_data=True),
                                    ("call_000_RemoveAt", ["1", "True"])),
    "remove_by_index": (lambda tables: tables.remove_by_index(1), ("call_000_RemoveByIndex", ["1"])),
    "remove_pivot_table": (lambda tables: tables.remove_pivot_table(tables[1]), ("call_000_RemovePivotTable", None)),
    "remove_pivot_table_data": (lambda tables: tables.remove_pivot_table_data(tables[1], True),
                                ("call_000_RemovePivotTableData", None)),
}
OUT_OF_RANGE = (r"ArgumentOutOfRangeException\): Index was out of range\. Must be non-negative and less than the size "
                r"of the collection\. \(Parameter 'index'\)")


@pytest.mark.parametrize("removal", list(TABLE_REMOVALS), ids=list(TABLE_REMOVALS))
def test_a_removal_takes_its_table_out_and_leaves_the_others_as_they_were(velto, sheet, pivot, calls, removal):
    remove, (entry, args) = TABLE_REMOVALS[removal]
    tables = sheet.pivot_tables
    for name, cell in (("A", "E3"), ("B", "I3"), ("C", "M3")):
        tables.add("A1:C4", cell, name)
    tables[2].add_field_to_area(pivot.PivotFieldType.ROW, "Item")
    calls(*OWNERS)
    remove(tables)
    logged = calls("PivotTableCollection")
    assert [c[1] for c in logged] == [entry] and (args is None or logged[0][2] == args)
    assert len(tables) == len(sheet.pivot_tables) == 2
    assert [t.name for t in tables] == [t.name for t in sheet.pivot_tables] == ["A", "C"]
    assert [f.name for f in tables[1].row_fields] == ["Item"]
    assert [i.name for i in tables[1].base_fields[0].pivot_items] == ["East", "West"]
    remove(tables)
    assert [t.name for t in tables] == ["A"]
    tables.add("A1:C4", "E3", "D")  # a new table after the removals, at the end
    assert [t.name for t in tables] == ["A", "D"] and tables[1].base_fields.count == 3


def test_a_removal_that_finds_no_table_is_refused_and_changes_nothing(velto, sheet, table):
    tables = sheet.pivot_tables
    other = velto.Workbook().worksheets[0]
    for r, row in enumerate(SOURCE):
        for c, value in enumerate(row):
            other.vevad.get(r, c).put_value(value)
    other.pivot_tables.add("A1:C4", "E3", "Elsewhere")
    refusals = [
        (lambda: tables.remove_at(1, False), OUT_OF_RANGE),
        (lambda: tables.remove_at(-1, True), OUT_OF_RANGE),
        (lambda: tables.remove_by_index(1), OUT_OF_RANGE),
        (lambda: tables.remove_by_index(-1), OUT_OF_RANGE),
        (lambda: tables.remove_pivot_table(None), r"ArgumentNullException\): Value cannot be null\. \(Parameter 'pivotTable'\)"),
        (lambda: tables.remove_pivot_table_data(None, False), r"ArgumentNullException.*'pivotTable'"),
        (lambda: tables.remove_pivot_table(other.pivot_tables[0]), r"ArgumentException\): The pivot table is not in this collection\."),
        (lambda: tables.remove_pivot_table_data(other.pivot_tables[0], True), r"ArgumentException.*not in this collection"),
    ]
    for refused, error in refusals:
        with pytest.raises(RuntimeError, match=error):
            refused()
    assert [t.name for t in tables] == ["Sales"] and [t.name for t in other.pivot_tables] == ["Elsewhere"]
    assert [f.name for f in table.base_fields] == ["Region", "Item", "Sales"]
    with pytest.raises(TypeError):
        tables.remove_at(0, 1)  # keep_data takes True or False only
    tables.remove_pivot_table(table)
    assert len(tables) == 0 and list(tables) == []
    with pytest.raises(RuntimeError, match=OUT_OF_RANGE):
        tables.remove_by_index(0)
    with pytest.raises(RuntimeError, match="not in this collection"):
        tables.remove_pivot_table(table)  # removed once already
    assert [f.name for f in table.base_fields] == ["Region", "Item", "Sales"]  # the handle still reads it


def test_fields_placed_in_areas_show_in_their_collections(table, pivot, calls, standin):
    kind = pivot.PivotFieldType
    assert table.add_field_to_area(kind.ROW, "Region") == 0
    assert table.add_field_to_area(kind.COLUMN, 1) == 0
    sales = table.base_fields[2]
    assert table.add_field_to_area(kind.DATA, sales) == 0 and table.add_field_to_area(kind.DATA, "Sales") == 1
    assert [f.name for f in table.row_fields] == ["Region"] and table.column_fields[0].name == "Item"
    assert [f.name for f in table.get_fields(kind.DATA)] == ["Sales", "Sales"] and table.fields(kind.PAGE).count == 0
    table.add_field_to_area(kind.PAGE, "Region")  # a field stands in one of row, column and page
    assert table.row_fields.count == 0 and table.page_fields[0].base_index == 0
    table.remove_field(kind.DATA, "Sales")
    assert table.data_fields.count == 1
    for call, message in [(lambda: table.add_field_to_area(kind.ROW, "Cost"), "no field named 'Cost'"),
                          (lambda: table.add_field_to_area(kind.ROW, 3), "ArgumentOutOfRangeException"),
                          (lambda: table.add_field_to_area(kind.UNDEFINED, 0), "not an area"),
                          (lambda: table.remove_field(kind.ROW, 1), "not in this area")]:
        with pytest.raises(RuntimeError, match=message):
            call()
    with pytest.raises(TypeError):
        table.add_field_to_area(1, "Region")  # a plain int is no PivotFieldType
    steady(standin, lambda: [f.name for f in table.base_fields] + [table.data_fields[0].name])


def test_each_data_field_is_a_field_of_its_own(table, pivot, velto):
    kind, functions = pivot.PivotFieldType, velto.ConsolidationFunction
    sales = table.base_fields[2]
    table.add_field_to_area(kind.DATA, sales)
    table.add_field_to_area(kind.DATA, "Sales")
    first, second = table.data_fields[0], table.data_fields[1]
    assert first != second and first != sales and (first.base_index, second.base_index) == (2, 2)
    first.function, second.function = functions.SUM, functions.AVERAGE
    first.name, second.name = "Total", "Mean"
    first.number_format, second.number_format = "0.00", "0%"
    got = [(f.function, f.name, f.number_format) for f in table.data_fields]
    assert got == [(functions.SUM, "Total", "0.00"), (functions.AVERAGE, "Mean", "0%")]
    assert sales.name == "Sales" and [f.name for f in table.base_fields] == ["Region", "Item", "Sales"]
    assert (first.position, second.position) == (0, 1) and second.item_count == sales.item_count
    table.data_fields.move(1, 0)
    assert [f.name for f in table.data_fields] == ["Mean", "Total"] and first.position == 1
    table.remove_field(kind.DATA, first)  # that summary goes, not the first of its base field
    assert [f.name for f in table.data_fields] == ["Mean"] and first.name == "Total"  # the handle still reads it
    table.add_field_to_area(kind.DATA, second)  # a data field stands for its base field
    assert [f.name for f in table.data_fields] == ["Mean", "Sales"]
    table.data_fields.clear()
    assert table.data_fields.count == 0 and second.function is functions.AVERAGE


@pytest.mark.parametrize("function, shown", [
    ("SUM", "Sum of Sales"), ("COUNT", "Count of Sales"), ("AVERAGE", "Average of Sales"), ("MAX", "Max of Sales"),
    ("MIN", "Min of Sales"), ("PRODUCT", "Product of Sales"), ("STD_DEV", "StdDev of Sales"),
    ("STD_DEVP", "StdDevp of Sales"), ("VAR", "Var of Sales"), ("VARP", "Varp of Sales"),
    ("DISTINCT_COUNT", "Distinct Count of Sales"),
])
def test_a_data_field_shows_its_summary_of_its_field(table, pivot, velto, function, shown):
    table.add_field_to_area(pivot.PivotFieldType.DATA, "Sales")
    field = table.data_fields[0]
    assert field.display_name == "Sum of Sales"  # a new data field sums
    field.function = getattr(velto.ConsolidationFunction, function)
    assert field.display_name == shown


def test_a_data_field_caption_follows_its_field_until_one_is_set(table, pivot, velto):
    table.add_field_to_area(pivot.PivotFieldType.DATA, "Sales")
    field, base = table.data_fields[0], table.base_fields[2]
    base.name = "Amount"
    assert field.display_name == "Sum of Amount"
    field.display_name = "Takings"
    field.function = velto.ConsolidationFunction.MAX
    assert field.display_name == "Takings" and base.display_name is None


def test_summaries_of_one_field_are_numbered_apart_by_the_next_free_caption(table, pivot, velto):
    data = pivot.PivotFieldType.DATA
    for _ in range(3):
        table.add_field_to_area(data, "Sales")
    fields = table.data_fields
    assert [f.display_name for f in fields] == ["Sum of Sales", "Sum of Sales2", "Sum of Sales3"]
    table.remove_field(data, fields[1])
    table.add_field_to_area(data, "Sales")
    fields[0].function = velto.ConsolidationFunction.AVERAGE
    table.add_field_to_area(data, "Sales")
    assert [f.display_name for f in table.data_fields] == [
        "Average of Sales", "Sum of Sales3", "Sum of Sales2", "Sum of Sales"]
    table.base_fields[2].name = "Amount"  # each follows, and they stay apart
    fields[1].display_name = "SUM OF AMOUNT3"  # its own, in another case
    assert [f.display_name for f in table.data_fields] == [
        "Average of Amount", "SUM OF AMOUNT3", "Sum of Amount2", "Sum of Amount"]


# Every road that puts a summary of the base field Item into the data area.
@pytest.mark.parametrize("road", [
    lambda t, kind: t.add_field_to_area(kind.DATA, 1),
    lambda t, kind: t.add_field_to_area(kind.DATA, "Item"),
    lambda t, kind: t.add_field_to_area(kind.DATA, t.base_fields[1]),
    lambda t, kind: t.data_fields.add_by_base_index(1),
    lambda t, kind: t.data_fields.add(t.base_fields[1]),
], ids=["by index", "by name", "by field", "area by index", "area by field"])
def test_a_base_field_s_own_caption_is_numbered_to_the_next_free_one(table, pivot, road):
    kind = pivot.PivotFieldType
    table.base_fields[1].display_name = "Amount"
    table.add_field_to_area(kind.DATA, "Sales")
    table.data_fields[0].display_name = "AMOUNT2"  # taken, in another case
    for _ in range(3):
        road(table, kind)
    assert [f.display_name for f in table.data_fields] == ["AMOUNT2", "Amount", "Amount3", "Amount4"]
    table.remove_field(kind.DATA, table.data_fields[2])
    road(table, kind)
    assert [f.display_name for f in table.data_fields] == ["AMOUNT2", "Amount", "Amount4", "Amount3"]
    assert table.base_fields[1].display_name == "Amount"


@pytest.fixture
def summaries(table, pivot):
    """Two summaries of Sales and one of Item in the data area."""
    for name in ("Sales", "Sales", "Item"):
        table.add_field_to_area(pivot.PivotFieldType.DATA, name)
    return table, list(table.data_fields)


# Each: what is set first, and the change after which two data fields would
# show one caption.
@pytest.mark.parametrize("given, change", [
    ([], lambda t, f, v: setattr(f[1], "display_name", "sum of SALES")),
    ([(0, "Takings")], lambda t, f, v: setattr(f[1], "display_name", "TAKINGS")),
    ([(0, "Average of Sales2")], lambda t, f, v: setattr(f[1], "function", v.ConsolidationFunction.AVERAGE)),
    ([(0, "Sum of Goods")], lambda t, f, v: setattr(t.base_fields[1], "name", "Goods")),
    ([(0, "Total"), (1, "Sum of Sales")], lambda t, f, v: setattr(f[0], "display_name", None)),
], ids=["a caption another shows", "a caption another was given", "another summary", "a base field renamed",
        "a caption taken away"])
def test_a_change_into_another_data_field_s_caption_is_refused_with_nothing_changed(summaries, velto, given, change):
    table, fields = summaries
    for at, caption in given:
        fields[at].display_name = caption
    def state():
        return ([(f.display_name, f.function) for f in table.data_fields], [f.name for f in table.base_fields])
    before = state()
    with pytest.raises(RuntimeError, match="ArgumentException.*already has a data field named"):
        change(table, fields, velto)
    assert state() == before


def test_a_caption_the_stand_in_cannot_vouch_for_is_refused(table, pivot, velto):
    table.add_field_to_area(pivot.PivotFieldType.DATA, "Sales")
    field = table.data_fields[0]
    field.function = velto.ConsolidationFunction.COUNT_NUMS
    with pytest.raises(RuntimeError, match="NotSupportedException.*PivotField.DisplayName"):
        field.display_name
    assert field.function is velto.ConsolidationFunction.COUNT_NUMS


def test_an_area_collection_places_and_clears_its_own_fields(table, pivot):
    kind = pivot.PivotFieldType
    rows = table.row_fields
    assert [rows.add_by_base_index(2), rows.add_by_base_index(0)] == [0, 1]
    assert [f.name for f in table.get_fields(kind.ROW)] == ["Sales", "Region"]
    table.column_fields.add_by_base_index(0)  # moves out of the row area
    assert [f.name for f in table.row_fields] == ["Sales"] and table.column_fields[0].name == "Region"
    rows.clear()
    assert table.row_fields.count == 0 and table.column_fields.count == 1
    for call, message in [(lambda: rows.add_by_base_index(3), "ArgumentOutOfRangeException"),
                          (lambda: table.base_fields.add_by_base_index(0), "NotSupportedException"),
                          (lambda: table.base_fields.clear(), "NotSupportedException")]:
        with pytest.raises(RuntimeError, match=message):
            call()
    assert table.base_fields.count == 3


def test_field_and_item_collections_index_only(table, calls):
    fields, items = table.base_fields, table.base_fields[0].pivot_items
    for collection, owner, names in [(fields, "PivotFieldCollection", ["Region", "Item", "Sales"]),
                                     (items, "PivotItemCollection", ["East", "West"])]:
        calls(*OWNERS)
        assert [x.name for x in collection] == names and collection[1].name == names[1]
        with pytest.raises(IndexError, match="list index out of range"):
            collection[-1]  # no length slot: the index reaches .NET as it is
        with pytest.raises(OverflowError, match="the index \\(2147483648\\) is out of the INT32 range"):
            collection[2**31]
        assert [c[2] for c in calls(owner) if c[1] == "btp_SqGetItem"] == [["1"], ["-1"]]
        with pytest.raises(TypeError):
            len(collection)
    assert list(table.base_fields[1].items) == ["Pen", "Ink"]


UTC_KIND, LOCAL_KIND = 1 << 62, 2 << 62
TICKS_2024_05_06_0708 = 638505760800000000  # 2024-05-06 07:08 as .NET ticks


@pytest.mark.parametrize("word, expected", [
    (TICKS_2024_05_06_0708, datetime.datetime(2024, 5, 6, 7, 8)),
    (TICKS_2024_05_06_0708 | UTC_KIND, datetime.datetime(2024, 5, 6, 7, 8, tzinfo=datetime.timezone.utc)),
    # No offset crosses beside the word: a local date takes this machine's.
    (TICKS_2024_05_06_0708 | LOCAL_KIND, datetime.datetime(2024, 5, 6, 7, 8).astimezone()),
    (0, datetime.datetime(1, 1, 1)),
])
def test_item_date_time_value_is_the_word_net_writes(sheet, probe, standin, calls, word, expected):
    sheet.vevad.get(1, 1).put_value(datetime.datetime(2024, 5, 6, 7, 8))
    sheet.pivot_tables.add("A1:C4", "E3", "Dates")
    item = sheet.pivot_tables[0].base_fields[1].pivot_items[0]
    assert item.get_date_time_value() == datetime.datetime(2024, 5, 6, 7, 8)  # from the date cell
    # The word the item was made from is kept beside its properties, under its private name.
    assert standin.set_int_property(probe.handle_of(item), "#DateTimeValue", word - (1 << 64) if word >> 63 else word)
    calls(*OWNERS)
    value = item.get_date_time_value()
    assert (value, value.utcoffset()) == (expected, expected.utcoffset())
    assert calls("PivotItem") == [("PivotItem", "call_000_GetDateTimeValue", [])]
    assert sheet.pivot_tables[0].base_fields[1].pivot_items[1].get_date_time_value() == datetime.datetime(1, 1, 1)


def test_pivot_table_properties_of_each_kind_read_back(velto, table, pivot):
    values = [("column_grand", True), ("indent", 3), ("name", "Totals"), ("null_string", None),
              ("pivot_table_style_type", pivot.PivotTableStyleType.PIVOT_TABLE_STYLE_DARK28),
              ("auto_format_type", pivot.PivotTableAutoFormatType(1)), ("page_field_order", velto.PrintOrderType.OVER_THEN_DOWN),
              ("missing_items_limit", pivot.PivotMissingItemLimitType(1))]
    for name, value in values:
        setattr(table, name, value)
    for name, value in values:
        got = getattr(table, name)
        assert got == value and type(got) is type(value), name
    assert table.refresh_date == datetime.datetime(1, 1, 1)
    assert table.source_type is pivot.PivotTableSourceType.SHEET  # the byte .NET answers, as its member
    for name, value, error in [("column_grand", 1, TypeError), ("indent", 2**31, OverflowError),
                               ("pivot_table_style_type", 0, TypeError), ("name", b"x", TypeError)]:
        with pytest.raises(error):
            setattr(table, name, value)
    field = table.base_fields[0]
    field.current_page_item = 32767
    assert field.current_page_item == 32767
    with pytest.raises(OverflowError, match="INT16"):
        field.current_page_item = 40000


def test_string_arrays_are_read_through_the_element_readers(table, pivot):
    table.data_source = ["A1:C4", "Sheet2!A1:B2"]
    assert list(table.data_source) == ["A1:C4", "Sheet2!A1:B2"]
    table.data_source = None
    assert table.data_source is None
    table.data_source = "AB"  # a str is a sequence of one-character strings
    assert list(table.data_source) == ["A", "B"]
    pages = pivot.PivotPageFields()
    pages.add_page_field(("East", "West"))
    with pytest.raises(TypeError, match="can't build String from 'int'"):
        pages.add_page_field(["East", 1])
    with pytest.raises(TypeError):
        pages.add_page_field(5)
    assert pages.page_field_count == 1


DISPOSED = "ObjectDisposedException"


def _set_name(obj):
    obj.name = "T2"


# What a disposed wrapper refuses before .NET sees the call, for each kind
# of member: properties read and written, overload groups, the list protocol.
AFTER_DISPOSE = {
    "table": [lambda t: t.name, _set_name, lambda t: t.refresh_data(), lambda t: t.move(1, 1),
              lambda t: t.get_fields(0)],
    "tables": [len, lambda c: c[0], iter, lambda c: c.add("A1:C4", "E3", "T"), lambda c: 0 in c,
               lambda c: c.clear()],
}


def test_with_disposes_once_and_later_calls_are_refused(sheet, table, pivot, calls, standin):
    calls(*OWNERS)
    with pytest.raises(KeyError):
        with table as entered:
            assert entered is table
            raise KeyError("body")
    assert [c[1] for c in calls(OBJECT_HOST)] == ["Dispose"]
    with sheet.pivot_tables as tables:
        assert len(tables) == 1
    assert [c[1] for c in calls(OBJECT_HOST)] == ["Dispose"]
    for target, steps in (("table", AFTER_DISPOSE["table"]), ("tables", AFTER_DISPOSE["tables"])):
        obj = table if target == "table" else tables
        for step in steps:
            with pytest.raises(RuntimeError, match=DISPOSED):
                step(obj)
    assert calls(*OWNERS) == []  # none of them reached .NET
    with table:  # leaving again does not dispose twice
        pass
    assert calls(OBJECT_HOST) == []
    assert repr(table).startswith("Zorvex.Velto.Pivot.PivotTable")  # what System.Object answers still works
    assert table == table and isinstance(hash(table), int)
    assert len(sheet.pivot_tables) == 1  # another collection object of the same sheet

    def road():
        with sheet.pivot_tables[0]:
            pass
    steady(standin, road)


def test_a_freed_disposed_wrapper_leaves_no_mark_behind(sheet, pivot):
    # New wrappers take the memory of freed ones; none of them may inherit
    # the refusal of a disposed wrapper that lived there before.
    sheet.pivot_tables.add("A1:C4", "E3", "Gone")
    sheet.pivot_tables.add("A1:C4", "H3", "Live")
    for _ in range(20):
        with sheet.pivot_tables[0]:
            pass
        live = sheet.pivot_tables[1]
        assert live.name == "Live"
        del live


def test_caption_texts_are_asked_of_net(velto, calls, standin):
    import zorvex.velto.settings as settings

    texts = settings.PivotGlobalizationSettings()
    assert through_refusal(texts.get_text_of_total) is None
    assert through_refusal(texts.get_text_of_protected_name, "x") is None
    assert through_refusal(texts.get_short_text_of_12_months) is None and through_refusal(texts.get_text_of_4_quaters) is None
    with pytest.raises(TypeError):
        settings.PivotGlobalizationSettings(1)
    steady(standin, lambda: through_refusal(settings.PivotGlobalizationSettings().get_text_of_all))


# ---- validity chains -------------------------------------------------------------------------
SHAPE_SPID = DRAWING + "WrpCs_Shape_225A181B.get_Spid"
DISPOSABLE = "Zorvex.Skeinor.Interop.SiApiDisposable.btp_TypeOf"
TABLE_LIST = "Zorvex.Skeinor.Generic.SiApiCntList_1344F7D2.SqGetItem"


@pytest.mark.parametrize("hidden, attempt, outcome", [
    (SHAPE_SPID, "d.Picture", "chained"),
    (SHAPE_SPID, "d.OleObject", "chained"),
    (SHAPE_SPID, "d.CheckBox", "chained"),
    (DRAWING + "WrpCs_Picture_A16A6E7D.call_000_Copy", "d.Picture", "own"),
    (DRAWING + "WrpCs_Picture_A16A6E7D.call_000_Copy", "d.Shape", "valid"),
    (PIVOT + "WrpCs_PivotTab_1344F7D2.get_Name", "p.PivotTable", "own"),
    (DISPOSABLE, "p.PivotTable", "chained"),
    (DISPOSABLE, "p.PivotTableCollection", "chained"),
    (TABLE_LIST, "p.PivotTableCollection", "chained"),
    (TABLE_LIST, "p.PivotTable", "valid"),  # the element type is never part of a chain
])
def test_a_missing_member_fails_its_type_and_the_types_built_on_it(run, standin, hidden, attempt, outcome):
    check_missing_member(run, standin, "import zorvex.velto.drawing as d, zorvex.velto.pivot as p", hidden, attempt,
                         outcome)
