"""What is set on a row, a column or a cell reads back through every road to
it, although each read is a new object: the outline of rows and columns,
the grid's grouping, the formulas and copies of cells; and the members the
stand-in does not keep are refused."""
import pytest

from support.refcounts import steady


@pytest.fixture
def book(velto):
    return velto.Workbook()


@pytest.fixture
def grid(book):
    return book.worksheets.get(0).vevad


# ---- row and column settings --------------------------------------------------------------
# Every road to one line; the first is the one the tests set through.
ROADS = {
    "row": [lambda g, i: g.rows[i], lambda g, i: g.get_row(i), lambda g, i: g.rows.get_row_by_index(i),
            lambda g, i: g.check_row(i), lambda g, i: next(r for r in g.rows if r.index == i)],
    "column": [lambda g, i: g.columns.get(i), lambda g, i: g.columns.get_by_index(i),
               lambda g, i: g.columns.get_column_by_index(i), lambda g, i: g.check_column(i),
               lambda g, i: next(c for c in g.columns if c.index == i)],
}
# What inserts and deletes lines of the setting's kind, and of the other kind.
EDITS = {
    "row": (lambda g, at, n: g.insert_rows(at, n), lambda g, at, n: g.delete_rows(at, n),
            lambda g: g.insert_columns(0, 2)),
    "column": (lambda g, at, n: g.insert_columns(at, n), lambda g, at, n: g.delete_columns(at, n, True),
               lambda g: g.insert_rows(0, 2)),
}
SETTINGS = [
    ("row", "group_level", 2, 0),
    ("row", "is_collapsed", True, False),
    ("row", "is_height_matched", True, False),
    ("column", "group_level", 255, 0),
    ("column", "is_collapsed", True, False),
]
settings = pytest.mark.parametrize("kind, name, value, default", SETTINGS, ids=[f"{k}.{n}" for k, n, _, _ in SETTINGS])


def read(grid, kind, name, index):
    return [getattr(road(grid, index), name) for road in ROADS[kind]]


def put(grid, kind, name, index, value):
    setattr(ROADS[kind][0](grid, index), name, value)


@settings
def test_a_line_setting_reads_back_through_every_road(grid, kind, name, value, default):
    put(grid, kind, name, 3, value)
    put(grid, kind, name, 4, default)
    assert read(grid, kind, name, 3) == [value] * 5
    assert read(grid, kind, name, 4) == [default] * 5


@settings
def test_a_line_setting_moves_with_inserted_and_deleted_lines(grid, kind, name, value, default):
    insert, delete, across = EDITS[kind]
    put(grid, kind, name, 3, value)
    insert(grid, 0, 2)
    assert read(grid, kind, name, 5) == [value] * 5 and getattr(ROADS[kind][0](grid, 3), name) == default
    across(grid)  # lines of the other kind leave it in its line
    assert getattr(ROADS[kind][1](grid, 5), name) == value
    delete(grid, 0, 2)
    assert getattr(ROADS[kind][2](grid, 3), name) == value
    delete(grid, 3, 1)
    assert getattr(ROADS[kind][0](grid, 3), name) == default


COPIES = [
    ("add_copy", lambda book: book.worksheets.get(book.worksheets.add_copy(0)).vevad),
    ("worksheet.copy", lambda book: (book.worksheets.get(book.worksheets.add()).copy(book.worksheets.get(0)),
                                     book.worksheets.get(1).vevad)[1]),
    ("workbook.copy", lambda book: (lambda other: (other.copy(book), other.worksheets.get(0).vevad)[1])(
        type(book)())),
]


@settings
@pytest.mark.parametrize("copy", [c[1] for c in COPIES], ids=[c[0] for c in COPIES])
def test_a_line_setting_goes_with_sheet_copies(book, grid, kind, name, value, default, copy):
    put(grid, kind, name, 3, value)
    copied = copy(book)
    assert read(copied, kind, name, 3) == [value] * 5
    setattr(ROADS[kind][0](copied, 3), name, default)  # the copy is its own
    assert getattr(ROADS[kind][0](grid, 3), name) == value


@pytest.mark.parametrize("kind", ["row", "column"])
def test_two_reads_of_a_line_are_equal_and_leave_no_handle(grid, standin, kind):
    first, second = ROADS[kind][0](grid, 2), ROADS[kind][1](grid, 2)
    assert first == second and first != ROADS[kind][0](grid, 3)
    if kind == "row":
        assert first.equals(second) and not first.equals(grid.rows[3])
    steady(standin, lambda: (setattr(ROADS[kind][0](grid, 2), "group_level", 1), ROADS[kind][1](grid, 2).group_level))


def test_a_line_with_settings_alone_is_one_of_the_grid_s_lines(grid):
    grid.rows[2].group_level = 1
    grid.set_row_height(5, 30.0)
    grid.get("A9").value = 1
    assert [r.index for r in grid.rows] == [2, 5, 8] == [r.index for r in grid.get_row_enumerator()]
    assert grid.rows.count == 3 and grid.check_row(3) is None and grid.check_column(2) is None
    grid.rows.remove_at(2)  # its settings go with it; the rows below stay
    assert [r.index for r in grid.rows] == [5, 8] and grid.rows[2].group_level == 0 and grid.get_row_height(5) == 30.0
    grid.rows.clear()
    assert grid.rows.count == 0 and grid.get_row_height(5) == 15.0 and grid.get("A9").value is None


def test_lines_have_no_style_of_their_own(grid):
    for style_of in (lambda: grid.rows[1].get_style(), lambda: grid.columns.get(1).get_style(),
                     lambda: grid.columns.get(1).style):
        style = style_of()
        style.font.is_bold = True  # a copy, as a cell's style is: the line does not take it
        assert not style_of().font.is_bold
    assert not grid.rows[1].has_custom_style and not grid.columns.get(1).has_custom_style


def test_the_column_collection_finds_a_column_through_any_read(grid):
    grid.columns.get(4).width = 12.0
    grid.get(0, 1).value = 1
    columns = grid.columns
    assert [c.index for c in columns] == [1, 4] and columns.capacity == 2
    assert columns.index_of(grid.columns.get(4), 0) == 1 == columns.last_index_of(grid.columns.get_by_index(4))
    assert columns.index_of(grid.columns.get(2), 0) == -1 and columns.index(grid.columns.get(1)) == 0
    assert grid.columns.get(4) in columns and grid.columns.get(3) not in columns


# ---- the grid's outline groups ---------------------------------------------------------
class Lines:
    """The grouping members of the grid for rows or for columns."""

    def __init__(self, grid, rows):
        self.grid, self.rows = grid, rows

    def group(self, first, last, hidden=False):
        (self.grid.group_rows if self.rows else self.grid.group_columns)(first, last, hidden)

    def ungroup(self, first, last, *every):
        (self.grid.ungroup_rows if self.rows else self.grid.ungroup_columns)(first, last, *every)

    def level(self, i):
        g = self.grid
        return g.get_grouped_row_outline_level(i) if self.rows else g.get_grouped_column_outline_level(i)

    def most(self):
        g = self.grid
        return g.get_max_grouped_row_outline_level() if self.rows else g.get_max_grouped_column_outline_level()

    def line(self, i):
        return self.grid.rows[i] if self.rows else self.grid.columns.get(i)

    def hidden(self, i):
        return self.grid.is_row_hidden(i) if self.rows else self.grid.is_column_hidden(i)

    def levels(self):
        return [self.level(i) for i in range(1, 7)]


@pytest.fixture(params=["rows", "columns"])
def lines(request, grid):
    return Lines(grid, request.param == "rows")


def test_grouping_nests_and_ungrouping_takes_one_level_off(lines):
    lines.group(2, 5)
    lines.group(3, 4)
    assert lines.levels() == [0, 1, 2, 2, 1, 0] and lines.most() == 2
    assert [lines.line(i).group_level for i in range(1, 7)] == lines.levels()
    lines.ungroup(2, 3)
    assert lines.levels() == [0, 0, 1, 2, 1, 0]
    for _ in range(9):
        lines.group(1, 1)
    assert lines.level(1) == 7  # the deepest outline level
    if lines.rows:
        lines.ungroup(1, 6, True)
        assert lines.levels() == [0] * 6 and lines.most() == 0


def test_a_group_folds_and_unfolds_its_detail(lines):
    lines.group(2, 4, True)
    assert [lines.hidden(i) for i in range(1, 6)] == [False, True, True, True, False]
    assert lines.line(5).is_collapsed and not lines.line(4).is_collapsed
    lines.grid.show_group_detail(lines.rows, 3)
    assert not any(lines.hidden(i) for i in range(1, 6)) and not lines.line(5).is_collapsed
    lines.grid.hide_group_detail(lines.rows, 2)
    assert [lines.hidden(i) for i in range(1, 6)] == [False, True, True, True, False] and lines.line(5).is_collapsed
    lines.grid.hide_group_detail(lines.rows, 8)  # in no group: nothing to fold
    assert not lines.hidden(8)


@pytest.mark.parametrize("first, last", [(-1, 2), (4, 2), (0, 1048576), (0, 70000)])
def test_a_refused_grouping_changes_nothing(lines, first, last):
    with pytest.raises(RuntimeError, match="ArgumentOutOfRange|NotSupported"):
        lines.group(first, last, True)
    assert lines.levels() == [0] * 6 and lines.most() == 0 and not lines.hidden(1)


# ---- cells --------------------------------------------------------------------------------------
@pytest.fixture
def options(velto):
    return velto.FormulaParseOptions()


# Each write of a formula, and the value the cell then holds (5: the value it had).
@pytest.mark.parametrize("write, value", [
    (lambda c, o: setattr(c, "formula_local", "=A1*2"), 5),
    (lambda c, o: c.set_formula("=A1*2", 10), 10),
    (lambda c, o: c.set_formula("=A1*2", options=o), 5),
    (lambda c, o: c.set_formula("=A1*2", False, True, "ten"), "ten"),
    (lambda c, o: c.set_formula("=A1*2", o, None), None),
])
def test_a_formula_reads_back_through_every_road(grid, options, write, value):
    grid.get("B2").value = 5
    write(grid.get(1, 1), options)
    cell = grid.get("B2")
    assert cell.formula == cell.formula_local == cell.get_formula(False, True) == "=A1*2"
    assert cell.value == value and cell.is_formula
    grid.insert_rows(0, 1, True)
    assert grid.get("B3").formula_local == "=A2*2"


def test_a_refused_formula_leaves_the_cell_as_it_was(grid):
    cell = grid.get("B2")
    cell.value = 5
    with pytest.raises(RuntimeError, match="ArgumentException"):
        cell.set_formula("A1", 7)
    assert (grid.get("B2").value, grid.get("B2").formula) == (5, "")


def test_a_cell_copies_another_and_compares_by_its_place(book, grid):
    other = book.worksheets.get(book.worksheets.add()).vevad
    other.get("C3").set_formula("=E5", 4)
    grid.get("A1").copy(other.get("C3"))
    assert (grid.get("A1").value, grid.get("A1").formula) == (4, "=C3")
    assert grid.get("A1").equals(grid.get(0, 0)) and grid.get("A1") == grid.get(0, 0)
    assert not grid.get("A1").equals(other.get("A1")) and not grid.get("A1").equals(grid.get("A2"))
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        grid.get("A1").copy(None)


def test_plain_texts_and_styles_read_from_the_engine(velto, grid):
    grid.get("A1").value = 2.5
    style = velto.Workbook().create_style()
    style.font.is_italic = True
    grid.create_range("A1:B1").set_style(style)
    for cell in (grid.get("A1"), grid.get(0, 0)):
        assert cell.string_value_without_format == cell.get_string_value(velto.CellValueFormatStrategy.NONE) == "2.5"
        assert cell.has_custom_style and cell.is_style_set and cell.get_display_style().font.is_italic
        assert cell.get_display_style(True).font.is_italic
    assert not grid.get("C1").has_custom_style and not grid.get("C1").is_style_set


# ---- what the stand-in does not keep ---------------------------------------------------------
@pytest.mark.parametrize("call, text", [
    (lambda c, o: c.set_array_formula("=A1", 2, 2), "no array, shared, dynamic array or table formulas"),
    (lambda c, o: c.set_shared_formula("=A1", 2, 2), "no array, shared"),
    (lambda c, o: c.set_dynamic_array_formula("=A1", o, False), "no array, shared"),
    (lambda c, o: c.set_table_formula(1, 1, "A1", True, [[1]]), "no array, shared"),
    (lambda c, o: c.remove_array_formula(True), "no array, shared"),
    (lambda c, o: c.get_formula(True, False), "A1 notation only"),
    (lambda c, o: c.r1c1_formula, "A1 notation only"),
    (lambda c, o: setattr(c, "r1c1_formula", "=R1C1"), "A1 notation only"),
    (lambda c, o: (setattr(o, "r1c1_style", True), c.set_formula("=R1C1", o, 3)), "A1 notation only"),
    (lambda c, o: setattr(c, "html_string", "<b>x</b>"), "not rich text"),
    (lambda c, o: c.insert_text(0, "x"), "not rich text"),
    (lambda c, o: c.set_characters([]), "not rich text"),
    (lambda c, o: c.characters(0, 1), "not rich text"),
    (lambda c, o: c.calculate(None), "does not calculate"),
    (lambda c, o: c.get_precedents(), "does not calculate"),
    (lambda c, o: c.get_dependents(True), "does not calculate"),
    (lambda c, o: c.get_width_of_value(), "does not lay out"),
    (lambda c, o: c.get_validation(), "validations or tables"),
    (lambda c, o: c.is_in_table, "validations or tables"),
    (lambda c, o: c.to_json(), "HTML or JSON"),
    (lambda c, o: c.replace("a", "b", None), "not in one cell"),
    (lambda c, o: c.contains_external_link, "other workbooks"),
    (lambda c, o: setattr(c, "is_check_box_style", True), "no check boxes"),
    (lambda c, o: setattr(c, "embedded_image", b"\x89PNG"), "embedded images"),
    (lambda c, o: c.shared_style_index, "shared style indexes"),
    (lambda c, o: setattr(c.worksheet.vevad.columns, "capacity", 10), "no capacity for a sheet's columns"),
])
def test_what_is_not_kept_is_refused_and_changes_nothing(grid, options, call, text):
    grid.get("A1").value = "a"
    with pytest.raises(RuntimeError, match="NotSupportedException") as info:
        call(grid.get("A1"), options)
    assert text in str(info.value) and "The stand-in" in str(info.value)
    assert (grid.get("A1").value, grid.get("A1").formula) == ("a", "")
