"""Custom geometry through the module against the stand-in: a shape's
geometry and its guides, paths drawn with commands or edited as lists of
segments and points, the members the six list-based collections share with
.NET's generic list, and which types a missing entry point takes down."""
import collections

import pytest

from support.refcounts import steady
from support.handles import HandleCount


# ---- geometry and guides -----------------------------------------------------------------
def test_a_shape_s_geometry_is_declared_plain_and_viewed_custom_through_a_cast(shape, drawing):
    geometry = shape.geometry
    assert type(geometry) is drawing.Geometry and not isinstance(geometry, drawing.CustomGeometry)
    custom = drawing.CustomGeometry._cast_as(geometry).value
    assert type(custom) is drawing.CustomGeometry and custom == geometry
    assert type(custom.shape_adjust_values) is drawing.ShapeGuideCollection
    # The custom geometry's paths are the shape's: a path added to one shows in the other.
    assert shape.paths.add() == 0 and len(custom.paths) == 1 and custom.paths[0] == shape.paths[0]
    assert drawing.ShapePathCollection._cast_as(geometry).status == 0


def test_guides_are_shape_guides_and_other_guide_kinds_must_be_assignable(shape, drawing, standin, probe):
    guides = shape.geometry.shape_adjust_values
    assert guides.add("adj", 0.25) == 0 and guides.add(name=None, val=-1.0) == 1
    first = guides[0]
    assert type(first) is drawing.ShapeGuide and isinstance(first, drawing.BaseShapeGuide)
    assert (first.value, guides[1].value, first is guides[0], first == guides[0]) == (0.25, -1.0, False, True)
    vml = probe.wrap(standin.new_object("Zorvex.Velto.Drawing.VmlShapeGuide"), drawing.VmlShapeGuide)
    with pytest.raises(TypeError, match=r"can't build ShapeGuide value from '.*VmlShapeGuide'"):
        guides.append(vml)
    with pytest.raises(TypeError, match="numeric argument expected, got 'int'"):
        first.value = 2
    assert len(guides) == 2


# ---- constructors ------------------------------------------------------------------------
CONSTRUCTIBLE = ["ShapeGuideCollection", "ShapePath", "ShapeSegmentPathCollection", "ShapePathPointCollection"]
FAULTING = ["ShapePathCollection", "ShapeSegmentPath", "ShapePathPoint", "Geometry", "CustomGeometry",
            "BaseShapeGuide", "ShapeGuide", "VmlShapeGuide"]


@pytest.mark.parametrize("name", CONSTRUCTIBLE)
def test_the_constructible_classes_take_no_arguments_and_a_new_init_frees_the_old_handle(drawing, standin, calls,
                                                                                        name):
    cls = getattr(drawing, name)
    calls.of(name)
    for args, kwargs in [((1,), {}), ((), {"x": 1})]:
        with pytest.raises(TypeError):
            cls(*args, **kwargs)
    made = cls()
    assert calls.of(name) == [("ctor_000_" + name, [])] and type(made) is cls
    live = HandleCount(standin)
    made.__init__()
    assert live.made == 0


@pytest.mark.parametrize("name", FAULTING)
def test_the_other_geometry_classes_have_no_constructor(drawing, name):
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(drawing, name)()


# ---- add members -----------------------------------------------------------------------------
def test_add_makes_readable_elements_and_refuses_arguments_of_a_wrong_kind(drawing):
    segments, points = drawing.ShapeSegmentPathCollection(), drawing.ShapePathPointCollection()
    assert segments.add(type=drawing.ShapePathType.ARC_TO) == 0 and segments.add(drawing.ShapePathType.UNKNOWN) == 1
    assert [s.type for s in segments] == [drawing.ShapePathType.ARC_TO, drawing.ShapePathType.UNKNOWN]
    assert points.add(3, 4) == 0 and points.add(y=-1, x=2 ** 31 - 1) == 1
    assert [(p.x, p.y) for p in points] == [(3, 4), (2 ** 31 - 1, -1)]
    point = points[0]
    point.x = -1
    assert points[0].x == -1
    refusals = [
        (lambda: segments.add(0), TypeError, "can't build ShapePathType value from 'int'"),
        (lambda: points.add(3.0, 4), TypeError, "integer argument expected, got 'float'"),
        (lambda: points.add(True, 4), TypeError, "integer argument expected, got 'bool'"),
        (lambda: points.add(2 ** 31, 0), OverflowError, "value '2147483648' is out of the INT32 range"),
        (lambda: setattr(point, "y", 5.0), TypeError, "integer argument expected, got 'float'"),
        (lambda: drawing.ShapePath().path_segement_list.add(), TypeError, "argument"),
        (lambda: drawing.ShapeGuideCollection().add("g", 2), TypeError, "numeric argument expected, got 'int'"),
        (lambda: drawing.ShapeGuideCollection().add(5, 2.0), TypeError, "can't build String from 'int'"),
    ]
    for call, error, message in refusals:
        with pytest.raises(error, match=message):
            call()
    with pytest.raises(TypeError):
        del point.x
    assert (len(segments), len(points)) == (2, 2)


# ---- drawing commands ---------------------------------------------------------------------
def test_drawing_commands_send_singles_and_add_the_segments_they_draw(drawing, calls):
    path = drawing.ShapePath()
    calls.of("ShapePath")
    path.move_to(10.0, y=20.0)
    path.line_to(0.1, 0.2)
    path.cubic_bezier_to(ctr_x1=1.0, ctr_y1=2.0, ctr_x2=3.0, ctr_y2=4.0, end_x=5.0, end_y=6.0)
    path.arc_to(w_r=7.0, h_r=8.0, st_ang=90.0, sw_ang=180.0)
    path.close()
    assert calls.of("ShapePath")[:2] == [("call_000_MoveTo", ["10", "20"]),
                                      ("call_000_LineTo", ["0.10000000149011612", "0.20000000298023224"])]
    kinds = drawing.ShapePathType
    assert [(s.type, [(p.x, p.y) for p in s.points]) for s in path.path_segement_list] == [
        (kinds.MOVE_TO, [(10, 20)]), (kinds.LINE_TO, [(0, 0)]),
        (kinds.CUBIC_BEZIER_CURVE_TO, [(1, 2), (3, 4), (5, 6)]), (kinds.ARC_TO, [(7, 8), (90, 180)]),
        (kinds.CLOSE, [])]
    for args, error, message in [((10, 20), TypeError, "numeric argument expected, got 'int'"),
                                 ((1.0,), TypeError, "argument"),
                                 ((1e300, 0.0), OverflowError, "SINGLE range"),
                                 ((3e9, 0.0), RuntimeError, "OverflowException")]:
        with pytest.raises(error, match=message):
            path.move_to(*args)
    assert len(path.path_segement_list) == 5  # the refused commands drew nothing


# ---- what the six collections share with the generic list ------------------------------------
def filled(velto, drawing, texts, name):
    """A collection of the kind with two elements, and a third element of
    the kind that it does not hold."""
    if name == "FontSettingCollection":
        sheets = velto.Workbook().worksheets
        coll = velto.Workbook().worksheets.get(0).shapes.add_rectangle(1, 0, 1, 0, 9, 9).text_body
        runs = [velto.FontSetting(i, 1, sheets) for i in range(3)]
        coll.extend(runs[:2])
        return coll, runs[2]
    adds = {"ShapeGuideCollection": ("g", 1.0), "ShapePathCollection": (),
            "ShapeSegmentPathCollection": (drawing.ShapePathType.LINE_TO,), "ShapePathPointCollection": (1, 2),
            "TextTabStopCollection": (texts.TextTabAlignmentType.LEFT, 1.0)}
    module = texts if name.startswith("Text") else drawing
    make = (lambda: velto.Workbook().worksheets.get(0).shapes.add_rectangle(1, 0, 1, 0, 9, 9).paths) \
        if name == "ShapePathCollection" else getattr(module, name)
    coll, spare = make(), make()
    for _ in range(2):
        coll.add(*adds[name])
    spare.add(*adds[name])
    return coll, spare[0]


LISTS = ["ShapeGuideCollection", "ShapePathCollection", "ShapeSegmentPathCollection", "ShapePathPointCollection",
         "TextTabStopCollection", "FontSettingCollection"]


@pytest.mark.parametrize("name", LISTS)
def test_the_generic_list_members_search_and_copy_the_elements_held(velto, drawing, texts, calls, name):
    coll, stranger = filled(velto, drawing, texts, name)
    first, second = coll[0], coll[1]
    calls.of(name)
    assert [coll.index_of(second, 0), coll.index_of(item=first, index=1, count=1), coll.index_of(stranger, 0),
            coll.last_index_of(first), coll.last_index_of(second, 0), coll.last_index_of(first, 1, 2)] == [
        1, -1, -1, 0, -1, 0]
    assert [c[0] for c in calls.of(name)] == ["call_000_IndexOf", "call_001_IndexOf", "call_000_IndexOf",
                                           "call_000_LastIndexOf", "call_001_LastIndexOf", "call_002_LastIndexOf"]
    with pytest.raises(TypeError) as none_fit:
        coll.index_of(first)
    assert len(none_fit.value.args[0]) == 2 and calls.of(name) == []
    target = [None, None, None]
    coll.copy_to(target)
    assert target[:2] == [first, second] and target[2] is None
    coll.copy_to(index=1, array=target, array_index=2, count=1)
    assert target[2] == second
    assert [c[0] for c in calls.of(name)] == ["call_000_CopyTo", "call_001_CopyTo"]
    with pytest.raises(TypeError, match="can't build Array value from 'dict'"):
        coll.copy_to({})
    with pytest.raises(RuntimeError, match="ArgumentException"):
        coll.copy_to([None])  # too short: nothing is written
    with pytest.raises(RuntimeError, match="binary search"):
        coll.binary_search(first)
    coll.capacity = 8
    for value, error in [(True, TypeError), (7.0, TypeError), (2 ** 31, OverflowError)]:
        with pytest.raises(error):
            coll.capacity = value
    assert coll.capacity == 8 and len(coll) == coll.length == 2


@pytest.mark.parametrize("array, shown, error", [
    ([None], "variant(2,<python object>)", None),
    ((None,), "variant(3,<python object>)", "Collection is read-only"),
    ("a", "variant(3,<python object>)", "Collection is read-only"),
    (None, "variant(0,null)", "ArgumentNullException"),
])
def test_copy_to_hands_lists_and_other_sequences_over_as_they_are(drawing, calls, array, shown, error):
    points = drawing.ShapePathPointCollection()
    points.add(1, 2)
    calls.of("ShapePathPointCollection")
    if error:
        with pytest.raises(RuntimeError, match=error):
            points.copy_to(array)
    else:
        points.copy_to(array)
        assert (array[0].x, array[0].y) == (1, 2)
    assert calls.of("ShapePathPointCollection") == [("call_000_CopyTo", [shown])]


@pytest.mark.parametrize("name", LISTS)
def test_the_list_protocol_departs_from_python_s_where_net_s_list_does(velto, drawing, texts, name):
    coll, stranger = filled(velto, drawing, texts, name)
    first = coll[0]
    for call, error, message in [
        (lambda: coll.__setitem__(slice(0, 1), [first, stranger]), ValueError, "sequence of size 2"),
        (lambda: 5 in coll, TypeError, "can't build"),
        (lambda: coll.extend(5), ValueError, "argument must be iterable or sequence"),
        (lambda: coll.sort(key=len), ValueError, "custom sorting key is not supported"),
        (lambda: coll.remove(stranger), ValueError, "x not in list"),
    ]:
        with pytest.raises(error, match=message):
            call()
    assert coll[0] == first and len(coll) == 2 and stranger not in coll  # the refusals changed nothing
    del coll[:]
    with pytest.raises(IndexError, match="pop from empty list"):
        coll.pop()


@pytest.mark.parametrize("name", LISTS)
def test_a_slice_store_with_a_refused_item_changes_nothing(velto, drawing, texts, name):
    coll, stranger = filled(velto, drawing, texts, name)
    first, second = coll[0], coll[1]
    for source in ([stranger, 5], (stranger, 5), collections.UserList([stranger, 5])):
        with pytest.raises(TypeError, match="can't build"):
            coll[0:2] = source
    assert coll[0] == first and coll[1] == second and stranger not in coll


def test_a_point_list_keeps_its_points_when_a_slice_store_fails_half_way(drawing):
    points = drawing.ShapePathPointCollection()
    for x in (1, 2, 3):
        points.add(x, 10 * x)
    a = points[0]
    with pytest.raises(TypeError, match="^can't build ShapePathPoint value from 'int'$"):
        points[0:3] = [a, a, 5]
    assert [(p.x, p.y) for p in points] == [(1, 10), (2, 20), (3, 30)]
    points[1:3] = [a, a]
    assert [(p.x, p.y) for p in points] == [(1, 10), (1, 10), (1, 10)]


def _pop(points, held):
    held.append(points.pop())


def _reverse_store(points, held):
    points[::-1] = list(held)


def _remove(points, held):
    points.remove(held[1])


# Every road by which an element leaves the list; the points still in it after
# the road, by x.
REMOVALS = {
    "pop": (_pop, [1, 2]),
    "del at an index": (lambda points, held: points.__delitem__(0), [2, 3]),
    "del a slice": (lambda points, held: points.__delitem__(slice(0, 2)), [3]),
    "a slice store": (_reverse_store, [3, 2, 1]),
    "a store at an index": (lambda points, held: points.__setitem__(0, held[2]), [3, 2, 3]),
    "clear": (lambda points, held: points.clear(), []),
    "remove": (_remove, [1, 3]),
}


@pytest.mark.parametrize("road", list(REMOVALS), ids=list(REMOVALS))
def test_a_point_taken_out_keeps_its_values_while_a_handle_holds_it(drawing, standin, road):
    remove, left = REMOVALS[road]

    def run():
        points = drawing.ShapePathPointCollection()
        for x in (1, 2, 3):
            points.add(x, 10 * x)
        held = [points[0], points[1], points[2]]
        remove(points, held)
        assert [p.x for p in points] == left
        # Every handle taken before, the popped one beside them, reads its own point.
        return [(p.x, p.y) for p in held]

    popped = [(3, 30)] if road == "pop" else []
    assert run() == [(1, 10), (2, 20), (3, 30)] + popped
    steady(standin, run)


def test_a_geometry_road_leaves_handles_and_references_as_it_found_them(shape, drawing, standin):
    def road():
        custom = drawing.CustomGeometry._cast_as(shape.geometry).value
        path = custom.paths[custom.paths.add()]
        path.line_to(1.0, 2.0)
        segment = path.path_segement_list[0]
        found = segment.points.index_of(segment.points[0], 0)
        guides = custom.shape_adjust_values
        guides.add("g", 1.0)
        return [found, list(guides), guides.last_index_of(guides[0]), [s.type for s in path.path_segement_list]]

    steady(standin, road)


# ---- validity ----------------------------------------------------------------------------
CHECKS = """
import gc, os, sys
sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
import zorvex.velto as v, zorvex.velto.drawing as d, _velto_probe as probe
t = d.texts
def attempt(call):
    try:
        call()
        return "ok"
    except TypeError as e:
        short = lambda error: str(error).split("Method ")[-1].split(" not found")[0] if error else "-"
        return "%s | %s" % (short(e), short(e.__cause__))
shape = v.Workbook().worksheets.get(0).shapes.add_rectangle(1, 0, 1, 0, 9, 9)
guides = d.ShapeGuideCollection(); guides.add("g", 1.0)
body = shape.text_body; body.text = "a"
import velto_standin
bullet = probe.wrap(velto_standin.new_object("Zorvex.Velto.Drawing.Texts.Bullet"), t.Bullet)
gc.collect(); before = velto_standin.live_handles()
for call in [
    lambda: d.CustomGeometry._type_of(), lambda: d.Geometry._type_of(), lambda: shape.geometry,
    lambda: d.ShapeGuide._type_of(), lambda: d.VmlShapeGuide._type_of(), lambda: guides[0], lambda: len(guides),
    lambda: d.ShapeSegmentPathCollection(), lambda: d.ShapeSegmentPath._type_of(),
    lambda: t.CharacterBulletValue(), lambda: t.Bullet._type_of(), lambda: bullet.bullet_value,
    lambda: bullet.font_name, lambda: shape.text_body.text_paragraphs.count,
    lambda: t.TextParagraph._type_of(), lambda: list(shape.text_body.text_paragraphs),
    lambda: shape.text_options, lambda: t.TextOptions._type_of(), lambda: v.FontSetting._type_of(),
    lambda: d.BevelType._type_of(), lambda: setattr(shape.three_d_format, "top_bevel_type", d.BevelType.ANGLE),
]:
    print(attempt(call))
gc.collect(); print(velto_standin.live_handles() - before)
"""


def test_a_missing_member_fails_its_type_and_the_types_built_on_it_only(run, standin, delegates):
    hidden = [("Geometry", "get_ShapeAdjustValues"), ("BaseShapeGuide", "btp_CastAs"),
              ("BulletValue", "get_Type"), ("FontSetting", "get_Length"), ("Font", "get_Name"),
              ("BevelType", "btp_GetType")]
    hide = {delegates[owner] + "." + member: None for owner, member in hidden}
    hide["Zorvex.Skeinor.Generic.SiApiCntCollection_7C33D5A5.SqLength"] = None
    result = run(CHECKS, env=standin.startup_env(hide=hide))
    assert result.returncode == 0, result
    own, chained = "'%s' | -", "one or more refereced type is not initialized | '%s'"
    assert result.lines == [
        chained % "get_ShapeAdjustValues", own % "get_ShapeAdjustValues", own % "get_ShapeAdjustValues",
        chained % "btp_CastAs", chained % "btp_CastAs", chained % "btp_CastAs", "ok",
        chained % "SqLength", "ok",
        chained % "get_Type", "ok", own % "get_Type", "ok", "ok",
        chained % "get_Length", chained % "get_Length",
        chained % "get_Name", chained % "get_Name", own % "get_Length",
        own % "btp_GetType", "ok",
        "0",
    ]
