"""Equation trees run through the module against the stand-in: a text box's
paragraph and the nodes a script adds, moves and removes, the overload
groups with their lists of refusals, the node kinds reached through their
cast helpers with a property of each value kind, and the handles and
references the roads leave behind."""
import json
import pickle

import pytest

from support.refcounts import steady

EQUATIONS = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing.WrpNs_Equations."
NODE = EQUATIONS + "WrpCs_Equation_40AAF1D1"
MATHML = '<math xmlns="http://www.w3.org/1998/Math/MathML">%s</math>'


@pytest.fixture
def eq(velto):
    return velto.drawing.equations


@pytest.fixture
def paragraph(velto):
    box = velto.Workbook().worksheets.get(0).shapes.add_equation(0, 0, 0, 0, 100, 100)
    return box.get_equation_paragraph()


@pytest.fixture
def node_calls(standin):
    """The EquationNode members called since the last look."""
    standin.clear_log()

    def log():
        out = [m[len(NODE) + 1:] for m, _ in standin.call_log() if m.startswith(NODE + ".")]
        standin.clear_log()
        return out

    return log


def with_text(eq, node, text):
    run = eq.TextRunEquationNode._cast_as(node).value
    run.text = text
    return run


def text_run(eq, parent, text):
    return with_text(eq, parent.add_child(eq.EquationNodeType.TEXT), text)


def test_a_tree_built_under_the_paragraph_renders_as_latex_and_mathml(eq, paragraph):
    T = eq.EquationNodeType
    assert (type(paragraph), paragraph.equation_type, paragraph.type) == (
        eq.EquationNode, T.EQUATION_PARAGRAPH, paragraph.type.EQUATION)
    assert paragraph.parent_node is None and paragraph.to_la_te_x() == "" and paragraph.to_math_ml() == MATHML % ""
    text_run(eq, paragraph, "x=")
    fraction = paragraph.add_child(T.FRACTION)
    text_run(eq, fraction, "a")
    root = fraction.add_child(T.RADICAL)
    text_run(eq, root, "b<c")
    assert type(fraction) is eq.EquationNode and fraction.equation_type is T.FRACTION_EQUATION
    assert fraction.parent_node == paragraph and root.parent_node == fraction
    assert paragraph.to_la_te_x() == "x=\\frac{a}{\\sqrt{b<c}}"
    assert paragraph.to_math_ml() == MATHML % "<mi>x=</mi><mfrac><mi>a</mi><msqrt><mi>b&lt;c</mi></msqrt></mfrac>"
    assert fraction.to_la_te_x() == "\\frac{a}{\\sqrt{b<c}}"


def test_children_are_inserted_read_moved_and_removed_in_place(eq, paragraph):
    T = eq.EquationNodeType
    b = text_run(eq, paragraph, "b")
    with_text(eq, b.insert_after(T.TEXT), "c")
    with_text(eq, b.insert_before(T.TEXT), "a")
    with_text(eq, paragraph.insert_child(3, T.TEXT), "d")
    assert paragraph.to_la_te_x() == "abcd" and paragraph.get_child(1) == b
    paragraph.remove_child(0)
    paragraph.remove_child(b)
    assert paragraph.to_la_te_x() == "cd" and b.parent_node is None
    other = paragraph.add_child(T.BOX)
    other.add_child(paragraph.get_child(0))  # a node moves to its new parent
    assert (paragraph.to_la_te_x(), other.to_la_te_x()) == ("dc", "c")
    b.parent_node = other
    assert other.to_la_te_x() == "cb"
    b.parent_node = None
    paragraph.get_child(0).remove()
    assert paragraph.to_la_te_x() == "c"
    paragraph.remove_all_children()
    assert paragraph.to_la_te_x() == ""
    with pytest.raises(TypeError):
        del b.parent_node
    with pytest.raises(AttributeError):
        b.equation_type = T.TEXT


@pytest.mark.parametrize("call, error", [
    (lambda p: p.get_child(0), "ArgumentOutOfRangeException"),
    (lambda p: p.remove_child(-1), "ArgumentOutOfRangeException"),
    (lambda p: p.insert_child(1, p.equation_type.TEXT), "ArgumentOutOfRangeException"),
    (lambda p: p.insert_after(p.equation_type.TEXT), "InvalidOperationException"),
    (lambda p: p.add_child(p), "ArgumentException"),
    (lambda p: (lambda box: box.add_child(p))(p.add_child(p.equation_type.BOX)), "ArgumentException"),
    (lambda p: p.remove_child(p.create_node(p.equation_type.TEXT, None, None)), "ArgumentException"),
    (lambda p: p.add_child(None), "ArgumentNullException"),
])
def test_net_refuses_edits_that_do_not_fit_the_tree(paragraph, call, error):
    with pytest.raises(RuntimeError, match=error):
        call(paragraph)


def test_create_node_is_static_and_hangs_the_node_under_its_parent(eq, paragraph, velto, node_calls):
    T = eq.EquationNodeType
    loose = eq.EquationNode.create_node(T.TEXT, velto.Workbook(), None)
    assert loose.parent_node is None and type(loose) is eq.EquationNode
    child = paragraph.create_node(equation_type=T.NARY, workbook=None, parent=paragraph)
    assert child.parent_node == paragraph and child.equation_type is T.NARY_EQUATION
    assert type(eq.FractionEquationNode.create_node(T.FRACTION, None, paragraph)) is eq.EquationNode
    assert node_calls().count("call_000_CreateNode") == 3
    with pytest.raises(TypeError, match="can't build Workbook value from 'zorvex.velto.drawing.equations.EquationNode'"):
        eq.EquationNode.create_node(T.TEXT, paragraph, None)


@pytest.mark.parametrize("args, kwargs, entry", [
    (("FRACTION",), {}, "call_000_AddChild"),
    ((), {"equation_type": "FRACTION"}, "call_000_AddChild"),
    (("NODE",), {}, "call_001_AddChild"),
    ((), {"node": "NODE"}, "call_001_AddChild"),
    (("KIND",), {}, "call_001_AddChild"),  # a node kind is an EquationNode
])
def test_add_child_takes_a_node_type_or_a_node(eq, paragraph, node_calls, args, kwargs, entry):
    values = {"FRACTION": eq.EquationNodeType.FRACTION,
              "NODE": paragraph.create_node(eq.EquationNodeType.TEXT, None, None),
              "KIND": eq.TextRunEquationNode._cast_as(paragraph.create_node(eq.EquationNodeType.TEXT, None, None)).value}
    node_calls()
    result = paragraph.add_child(*[values[a] for a in args], **{k: values[v] for k, v in kwargs.items()})
    assert node_calls() == [entry]
    assert (result is None) == (entry == "call_001_AddChild")


@pytest.mark.parametrize("method, value, messages", [
    ("add_child", 202, ["can't build EquationNodeType value from 'int'", "can't build EquationNode value from 'int'"]),
    ("add_child", "TEXT_NODE", ["can't build EquationNodeType value from 'TextNodeType'",
                                "can't build EquationNode value from 'TextNodeType'"]),
    ("remove_child", True, ["can't build EquationNode value from 'bool'", "integer argument expected, got 'bool'"]),
    ("remove_child", 2**31, ["can't build EquationNode value from 'int'", "value '2147483648' is out of the INT32 range"]),
    ("remove_child", 1.0, ["can't build EquationNode value from 'float'", "integer argument expected, got 'float'"]),
])
def test_a_group_that_no_overload_takes_lists_every_refusal(velto, paragraph, node_calls, method, value, messages):
    if value == "TEXT_NODE":
        value = velto.drawing.texts.TextNodeType.EQUATION
    node_calls()
    with pytest.raises(TypeError) as refused:
        getattr(paragraph, method)(value)
    assert refused.value.args == (messages,)
    assert node_calls() == []


def test_a_net_failure_ends_the_group_without_trying_the_next_overload(eq, paragraph, standin, node_calls):
    standin.raise_next(NODE + ".call_000_AddChild", "System.InvalidOperationException", "locked")
    with pytest.raises(RuntimeError, match="locked"):
        paragraph.add_child(eq.EquationNodeType.TEXT)
    assert node_calls() == ["call_000_AddChild"]
    paragraph.add_child(eq.EquationNodeType.TEXT)
    paragraph.remove_child(0)
    assert node_calls() == ["call_000_AddChild", "call_001_RemoveChild"]


# kind to make, class, property, a value it keeps, a refused value, the refusal
KIND_PROPERTIES = [
    ("EQUATION_PARAGRAPH", "EquationNodeParagraph", "justification", ("EquationHorizontalJustificationType", "LEFT"),
     2, "can't build EquationHorizontalJustificationType value from 'int'"),
    ("TEXT", "TextRunEquationNode", "text", "x²", 5, "can't build String from 'int'"),
    ("TEXT", "TextRunEquationNode", "text", None, b"x", "can't build String from 'bytes'"),
    ("MATRIX", "MatrixEquationNode", "base_jc", ("EquationVerticalJustificationType", "BOTTOM"),
     True, "can't build EquationVerticalJustificationType value from 'bool'"),
    ("MATRIX", "MatrixEquationNode", "is_hide_placeholder", True, 1, "can't build bool from 'int'"),
    ("RADICAL", "RadicalEquationNode", "is_deg_hide", False, None, "can't build bool from 'NoneType'"),
    ("FRACTION", "FractionEquationNode", "fraction_type", ("EquationFractionType", "SKEWED"),
     ("EquationVerticalJustificationType", "CENTER"), "can't build EquationFractionType value from 'EquationVerticalJustificationType'"),
    ("ACCENT", "AccentEquationNode", "accent_character", "", 5, "can't build String from 'int'"),
    ("ACCENT", "AccentEquationNode", "accent_character_type", ("EquationCombiningCharacterType", "UNKNOWN"),
     -1, "can't build EquationCombiningCharacterType value from 'int'"),
    ("BAR", "BarEquationNode", "bar_position", ("EquationCharacterPositionType", "BOTTOM"),
     ("EquationFractionType", "BAR"), "can't build EquationCharacterPositionType value from 'EquationFractionType'"),
    ("GROUP_CHR", "GroupCharacterEquationNode", "group_chr", "abc", b"", "can't build String from 'bytes'"),
    ("GROUP_CHR", "GroupCharacterEquationNode", "vert_jc", ("EquationCharacterPositionType", "TOP"),
     ("EquationVerticalJustificationType", "TOP"), "can't build EquationCharacterPositionType value from 'EquationVerticalJustificationType'"),
    ("DELIMITER", "DelimiterEquationNode", "separator_char", "||", 41, "can't build String from 'int'"),
    ("DELIMITER", "DelimiterEquationNode", "delimiter_shape", ("EquationDelimiterShapeType", "MATCH"),
     ("EquationLimitLocationType", "UND_OVR"), "can't build EquationDelimiterShapeType value from 'EquationLimitLocationType'"),
    ("DELIMITER", "DelimiterEquationNode", "nary_grow", True, 1, "can't build bool from 'int'"),
    ("NARY", "NaryEquationNode", "nary_grow", False, 0, "can't build bool from 'int'"),
    ("NARY", "NaryEquationNode", "limit_location", ("EquationLimitLocationType", "SUB_SUP"),
     1, "can't build EquationLimitLocationType value from 'int'"),
    ("NARY", "NaryEquationNode", "nary_operator_type", ("EquationMathematicalOperatorType", "NARY_UNION"),
     None, "can't build EquationMathematicalOperatorType value from 'NoneType'"),
]


@pytest.mark.parametrize("kind, cls, name, good, bad, message", KIND_PROPERTIES)
def test_a_node_kind_keeps_its_settings_and_refuses_other_kinds_of_value(eq, paragraph, kind, cls, name, good, bad,
                                                                         message):
    def value(v):
        return getattr(getattr(eq, v[0]), v[1]) if type(v) is tuple else v

    node = paragraph.add_child(eq.EquationNodeType[kind])
    typed = getattr(eq, cls)._cast_as(node).value
    assert type(typed) is getattr(eq, cls)
    setattr(typed, name, value(good))
    got = getattr(typed, name)
    assert got == value(good) and type(got) is type(value(good))
    with pytest.raises(TypeError) as refused:
        setattr(typed, name, value(bad))
    assert str(refused.value) == message
    assert getattr(typed, name) == value(good)
    with pytest.raises(TypeError):
        delattr(typed, name)


def test_each_nary_grow_calls_its_own_class(eq, paragraph, standin):
    delimiter = eq.DelimiterEquationNode._cast_as(paragraph.add_child(eq.EquationNodeType.DELIMITER)).value
    nary = eq.NaryEquationNode._cast_as(paragraph.add_child(eq.EquationNodeType.NARY)).value
    standin.clear_log()
    delimiter.nary_grow, nary.nary_grow
    assert [m.rpartition(".")[0].rpartition(".")[2] for m, _ in standin.call_log()] == [
        "WrpCs_Delimite_EBB5C376", "WrpCs_NaryEqua_345CBBC6"]
    assert not hasattr(delimiter, "is_hide_subscript")
    # The inherited members call EquationNode's entry points with the kind's handle.
    standin.clear_log()
    assert nary.to_la_te_x() == "" and nary.parent_node == paragraph
    assert [m for m, _ in standin.call_log()][:2] == [NODE + ".call_000_ToLaTeX", NODE + ".get_ParentNode"]


KINDS = [("FRACTION", "FractionEquationNode"), ("TEXT", "TextRunEquationNode"), ("SUP", "SubSupEquationNode"),
         ("PRE_SUB_SUP", "SubSupEquationNode"), ("LOWER_LIMIT", "LimLowUppEquationNode"),
         ("NUMERATOR", "EquationComponentNode"), ("UN_KNOW", "UnknowEquationNode"), ("ARRAY_EQUATION", "ArrayEquationNode"),
         ("MATHEMATICAL", "MathematicalEquationNode"), ("BORDER_BOX", "BorderBoxEquationNode"), ("BOX", "BoxEquationNode"),
         ("FUNCTION", "FunctionEquationNode"), ("GROUP_CHR", "GroupCharacterEquationNode")]


@pytest.mark.parametrize("kind, cls", KINDS)
def test_a_node_narrows_to_its_own_kind_only(eq, paragraph, kind, cls):
    node = paragraph.add_child(eq.EquationNodeType[kind])
    assert type(node) is eq.EquationNode
    own = getattr(eq, cls)
    cast = own._cast_as(node)
    assert cast.status == 1 and type(cast.value) is own and cast.value == node
    assert own._cast_to(node).value == node and own._is_assignable(node) is True
    other = eq.RadicalEquationNode
    assert other._cast_as(node).status == 0 and other._cast_as(node).value is None and other._is_assignable(node) is False
    assert eq.EquationNode._cast_as(cast.value).status == 1


def test_cast_helpers_of_the_node_family_with_values_that_are_no_nodes(eq, paragraph):
    assert eq.EquationNode._cast_as(5).status == 0 and eq.EquationNode._is_assignable("x") is False
    assert eq.FractionEquationNode._cast_to(None).value is None
    with pytest.raises(TypeError) as refused:
        eq.EquationNode._reinterpret_obj(5)
    assert str(refused.value) == "_reinterpret_obj() expects a .Net Object argument, got a int object"
    assert paragraph._cast_from(paragraph).status == 0 and paragraph._cast_from(5).value is None
    assert type(paragraph._type_of()).__name__ == type(eq.FractionEquationNode._type_of()).__name__ == "Type"
    for cls in (eq.EquationNode, eq.EquationNodeParagraph, eq.NaryEquationNode):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()
    blank = eq.EquationNode.__new__(eq.EquationNode)  # no .NET object behind it
    for call in (blank.to_la_te_x, lambda: blank.add_child(eq.EquationNodeType.TEXT), lambda: blank.parent_node):
        with pytest.raises(RuntimeError, match="NullReferenceException"):
            call()
    again = paragraph.add_child(eq.EquationNodeType.TEXT).parent_node  # a new wrapper of the same node
    assert again is not paragraph and again == paragraph and hash(again) == hash(paragraph) and paragraph != 5
    with pytest.raises(TypeError):
        paragraph < paragraph


def test_node_type_members_aliases_and_strict_conversion(eq, paragraph, standin, probe):
    T = eq.EquationNodeType
    assert len(T) == 31 and T.MATHEMATICAL is T.MATHEMATICAL_EQUATION and T(201).name == "MATHEMATICAL_EQUATION"
    assert T.ARRAY_EQUATION == 317 and T.TEXT == 1 and pickle.loads(pickle.dumps(T.GROUP_CHR)) is T.GROUP_CHARACTER_EQUATION
    node = paragraph.add_child(T.TEXT)
    assert standin.set_int_property(probe.handle_of(node), "EquationType", 219)
    with pytest.raises(ValueError, match="219"):
        node.equation_type
    assert T.TEXT._cast_from(node).status == 0 and T._cast_as(T.TEXT).status == 0
    with pytest.raises(TypeError):
        T.get_type()
    assert type(T.TEXT.get_type()).__name__ == "Type"


def test_the_roads_leave_no_handle_and_no_reference_behind(eq, paragraph, standin):
    T = eq.EquationNodeType

    def road():
        fraction = paragraph.add_child(T.FRACTION)
        run = eq.TextRunEquationNode._cast_as(fraction.add_child(T.TEXT)).value
        run.text = "a"
        fraction.insert_child(0, T.TEXT).parent_node = None
        paragraph.to_la_te_x(), paragraph.to_math_ml(), fraction.get_child(0).parent_node
        with pytest.raises(TypeError):
            paragraph.add_child(5)
        with pytest.raises(RuntimeError):
            paragraph.get_child(99)
        paragraph.remove_child(fraction)

    steady(standin, road)


CHAIN = """
import zorvex.velto as v
from zorvex.velto.drawing import equations as eq
box = v.Workbook().worksheets.get(0).shapes.add_equation(0, 0, 0, 0, 9, 9)
def show(name, f):
    try:
        f()
        print(name, "ok")
    except TypeError as error:
        print(name, str(error), "|", str(error.__cause__))
show("paragraph", lambda: box.get_equation_paragraph())
show("node", lambda: eq.EquationNode._type_of())
show("fraction", lambda: eq.FractionEquationNode._type_of())
show("enum", lambda: eq.EquationFractionType._type_of())
show("member", lambda: eq.EquationFractionType.BAR._cast_from(1))
"""


@pytest.mark.parametrize("hidden, lines", [
    ("WrpCs_Equation_40AAF1D1.call_000_ToMathML", {"paragraph": "missing:call_000_ToMathML", "node": "missing:call_000_ToMathML",
                                                    "fraction": "chained:call_000_ToMathML", "enum": "ok", "member": "ok"}),
    ("WrpCs_Fraction_6A0CF113.get_FractionType", {"paragraph": "ok", "node": "ok", "fraction": "missing:get_FractionType",
                                                   "enum": "ok", "member": "ok"}),
    ("WrpCs_Equation_928BFFF7.btp_TypeOf", {"paragraph": "ok", "node": "ok", "fraction": "ok",
                                             "enum": "missing:btp_TypeOf", "member": "ok"}),
])
def test_a_missing_entry_point_breaks_its_type_and_the_kinds_below_it(run, standin, hidden, lines):
    result = run(CHAIN, env=standin.startup_env(hide={EQUATIONS + hidden: None}))
    got = dict(line.split(" ", 1) for line in result.lines)
    member = hidden.rpartition(".")[2]
    for name, want in lines.items():
        if want == "ok":
            assert got[name] == "ok", result
        elif want.startswith("missing"):
            assert got[name].startswith("While initializing the host for the '" + EQUATIONS + hidden.partition(".")[0])
            assert "Method '%s' not found" % member in got[name] and got[name].endswith("| None"), result
        else:
            text, _, cause = got[name].partition(" | ")
            assert text == "one or more refereced type is not initialized" and "Method '%s'" % member in cause, result


def test_an_enumeration_whose_host_is_missing_still_serves_its_properties(run, standin):
    result = run("""
        import zorvex.velto as v
        from zorvex.velto.drawing import equations as eq
        p = v.Workbook().worksheets.get(0).shapes.add_equation(0, 0, 0, 0, 9, 9).get_equation_paragraph()
        f = eq.FractionEquationNode._cast_as(p.add_child(eq.EquationNodeType.FRACTION)).value
        f.fraction_type = eq.EquationFractionType.LINEAR
        print(f.fraction_type is eq.EquationFractionType.LINEAR, p.add_child(eq.EquationNodeType.BAR) is not None)
    """, env=standin.startup_env(hide={EQUATIONS + "WrpCs_Equation_928BFFF7.btp_TypeOf": None,
                                       EQUATIONS + "WrpCs_Equation_C8F91627.btp_CastTo": None}))
    assert result.lines == ["True True"], result


def test_the_node_kinds_outlive_their_name_in_the_module(run):
    # The converters hold the enumeration class themselves: taking it out of
    # the module and collecting leaves the accessors working.
    result = run("""
        import gc
        import zorvex.velto as v
        from zorvex.velto.drawing import equations as eq
        p = v.Workbook().worksheets.get(0).shapes.add_equation(0, 0, 0, 0, 9, 9).get_equation_paragraph()
        kinds = type(p.equation_type)
        kinds_name, fraction = kinds.__name__, kinds.FRACTION.value
        del eq.EquationNodeType, kinds
        gc.collect()
        node = p.add_child(type(p.equation_type)(fraction))
        print(kinds_name, node.equation_type.name, type(node.equation_type).__module__)
    """)
    assert result.lines == ["EquationNodeType FRACTION_EQUATION zorvex.velto.drawing.equations"], result


def grown(eq, parent, spec):
    """The node that `spec` describes, added under `parent`: a text is a text
    run, (kind, children) a node of the kind over its children, and
    (kind, children, text) a text run that holds children of its own."""
    if isinstance(spec, str):
        return text_run(eq, parent, spec)
    node = parent.add_child(eq.EquationNodeType[spec[0]])
    if len(spec) > 2:
        with_text(eq, node, spec[2])
    for child in spec[1]:
        grown(eq, node, child)
    return node


# A kind of two places writes its first two children, an empty place for
# one missing, none past them; the other kinds write all theirs.
@pytest.mark.parametrize("spec, latex, mathml", [
    (("FRACTION", []), "\\frac{}{}", "<mfrac><mrow/><mrow/></mfrac>"),
    (("FRACTION", ["a"]), "\\frac{a}{}", "<mfrac><mi>a</mi><mrow/></mfrac>"),
    (("FRACTION", ["a", "b", "c"]), "\\frac{a}{b}", "<mfrac><mi>a</mi><mi>b</mi></mfrac>"),
    (("SUP", ["a", "b"]), "{a}^{b}", "<msup><mi>a</mi><mi>b</mi></msup>"),
    (("SUB", ["a"]), "{a}_{}", "<msub><mi>a</mi><mrow/></msub>"),
    (("RADICAL", ["a", "b"]), "\\sqrt{ab}", "<msqrt><mi>a</mi><mi>b</mi></msqrt>"),
    (("RADICAL", []), "\\sqrt{}", "<msqrt></msqrt>"),
    (("BOX", ["a", ("BOX", [])]), "a", "<mrow><mi>a</mi><mrow></mrow></mrow>"),
    (("TEXT", ["c"], "a&b>"), "a&b>", "<mi>a&amp;b&gt;</mi>"),
    (("SUP", [("FRACTION", ["a", ("SUB", ["b", "c"])]), ("RADICAL", ["d"]), "e"]),
     "{\\frac{a}{{b}_{c}}}^{\\sqrt{d}}",
     "<msup><mfrac><mi>a</mi><msub><mi>b</mi><mi>c</mi></msub></mfrac><msqrt><mi>d</mi></msqrt></msup>"),
])
def test_each_kind_renders_its_places_as_latex_and_mathml(eq, paragraph, spec, latex, mathml):
    node = grown(eq, paragraph, spec)
    assert (node.to_la_te_x(), node.to_math_ml()) == (latex, mathml)
    assert (paragraph.to_la_te_x(), paragraph.to_math_ml()) == (latex, MATHML % mathml)


# p holds a, a holds the chain b > c > d and e, which holds f, g and h; a
# loose node o holds o1. Each is a radical over its letter.
SHAPE = {"a": "p", "b": "a", "c": "b", "d": "c", "e": "a", "f": "e", "g": "e", "h": "e", "o1": "o"}


@pytest.fixture
def shaped(eq, paragraph):
    nodes = {"p": paragraph, "o": paragraph.create_node(eq.EquationNodeType.RADICAL, None, None)}
    text_run(eq, nodes["o"], "o")
    for name, parent in SHAPE.items():
        nodes[name] = nodes[parent].add_child(eq.EquationNodeType.RADICAL)
        text_run(eq, nodes[name], name)
    return nodes


@pytest.mark.parametrize("parent, child, refused", [
    ("d", "a", True),   # the child's deepest descendant
    ("h", "a", True),   # the last of a wide branch
    ("c", "b", True),
    ("b", "b", True),
    ("o1", "o", True),
    ("a", "d", False),  # a leaf up to an ancestor
    ("d", "e", False),  # a branch under a cousin's leaf
    ("h", "b", False),  # a chain under its sibling's child
    ("o1", "a", False),  # into another tree
    ("d", "o", False),
])
def test_a_node_never_comes_to_hold_an_ancestor(shaped, parent, child, refused):
    tree = shaped["p"].to_la_te_x(), shaped["o"].to_la_te_x()
    held_by = shaped[child].parent_node
    if refused:
        with pytest.raises(RuntimeError, match=r"ArgumentException\): A node cannot hold itself or one of its ancestors"):
            shaped[parent].add_child(shaped[child])
        assert (shaped["p"].to_la_te_x(), shaped["o"].to_la_te_x()) == tree
        assert shaped[child].parent_node == held_by
        return
    shaped[parent].add_child(shaped[child])
    assert shaped[child].parent_node == shaped[parent]
    assert shaped[parent].to_la_te_x().endswith(shaped[child].to_la_te_x() + "}")  # its last child now


# ---- trees deeper than any stack ----------------------------------------------------------
# In a child, on a thread of a small stack: a walk that recursed once a level
# ends the process. Built from the bottom (each new node over the chain so
# far) and from the top (each new node under the last), rendered both ways,
# refused an ancestor at its deepest node, and let go of.
DEEP = """
import gc, json, threading
import zorvex.velto as velto, velto_standin
from zorvex.velto.drawing import equations as eq
T = eq.EquationNodeType
DEPTH = 100000

def bottom_up(paragraph):
    below = eq.EquationNode.create_node(T.TEXT, None, None)
    eq.TextRunEquationNode._cast_as(below).value.text = "x<"
    deepest = below
    for _ in range(DEPTH):
        node = eq.EquationNode.create_node(T.RADICAL, None, None)
        node.add_child(below)
        below = node
    paragraph.add_child(below)
    return deepest

def top_down(paragraph):
    node = paragraph
    for _ in range(DEPTH):
        node = node.add_child(T.RADICAL)
    deepest = node.add_child(T.TEXT)
    eq.TextRunEquationNode._cast_as(deepest).value.text = "x<"
    return deepest

outcome = {}
def road():
    held = velto_standin.tied_identities(), velto_standin.live_handles()
    box = velto.Workbook().worksheets.get(0).shapes.add_equation(0, 0, 0, 0, 9, 9)
    paragraph = box.get_equation_paragraph()
    deepest = %(build)s(paragraph)
    latex, mathml = paragraph.to_la_te_x(), paragraph.to_math_ml()
    outcome["latex"] = latex == "\\\\sqrt{" * DEPTH + "x<" + "}" * DEPTH or latex[:40] + " ... " + latex[-40:]
    outcome["mathml"] = mathml == ('<math xmlns="http://www.w3.org/1998/Math/MathML">' + "<msqrt>" * DEPTH +
                                   "<mi>x&lt;</mi>" + "</msqrt>" * DEPTH + "</math>") or mathml[:80] + " ... " + mathml[-80:]
    try:
        deepest.add_child(paragraph.get_child(0))
        outcome["refused"] = None
    except RuntimeError as error:
        outcome["refused"] = str(error)
    outcome["kept"] = paragraph.to_la_te_x() == latex
    del box, paragraph, deepest, latex, mathml
    gc.collect()
    outcome["let go"] = (velto_standin.tied_identities(), velto_standin.live_handles()) == held

threading.stack_size(256 * 1024)
worker = threading.Thread(target=road)
worker.start()
worker.join()
print(json.dumps(outcome))
"""


@pytest.mark.parametrize("build", ["bottom_up", "top_down"])
def test_a_tree_a_hundred_thousand_deep_renders_and_goes_on_a_small_stack(run, build):
    done = run(DEEP % {"build": build}, timeout=300)
    assert done.returncode == 0, done
    outcome = json.loads(done.lines[-1])
    assert outcome == {"latex": True, "mathml": True,
                       "refused": "Proxy error(System.ArgumentException): A node cannot hold itself or one of its "
                                  "ancestors.",
                       "kept": True, "let go": True}, outcome
