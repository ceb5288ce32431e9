"""Equation nodes and ActiveX controls: the descriptions against the host
assembly's contract (identities, bases, binding orders, enumeration
members in build order), and what the two submodules hold after the
import."""
import os

import pytest

from support.binding_orders import ENUM_CAST, check_class, entry_points

EQ = "Drawing.Equations."
AX = "Drawing.ActiveXControls."
NODE = EQ + "EquationNode"
CONTROL = AX + "ActiveXControl"
NODE_METHODS = "AddChild:2 RemoveChild:2 ToLaTeX ToMathML InsertChild InsertAfter InsertBefore GetChild Remove RemoveAllChildren CreateNode"

# name: (H, N, wrapped base, binding order); no interfaces or typed lists here.
TYPES = {
    NODE: ("801793B9", "40AAF1D1", "FontSetting", entry_points(NODE_METHODS, "ParentNode+ Type EquationType")),
    EQ + "EquationNodeParagraph": ("CEED7F6E", "0E944654", "EquationNode", entry_points("", "Justification+")),
    EQ + "EquationComponentNode": ("0F7726C5", "4FF2BA5A", "EquationNode", entry_points()),
    EQ + "MathematicalEquationNode": ("22E15A61", "E286BEF6", "EquationNode", entry_points()),
    EQ + "TextRunEquationNode": ("E4A1BD28", "24675B44", "EquationNode", entry_points("", "Text+")),
    EQ + "UnknowEquationNode": ("8E705788", "4E576F43", "EquationNode", entry_points()),
    EQ + "ArrayEquationNode": ("095EB162", "49DF59A6", "EquationNode", entry_points()),
    EQ + "BoxEquationNode": ("45A6CC4C", "85CF8F1B", "EquationNode", entry_points()),
    EQ + "BorderBoxEquationNode": ("81E52C49", "C17D7E14", "EquationNode", entry_points()),
    EQ + "FunctionEquationNode": ("3AE7CC3F", "FA653989", "EquationNode", entry_points()),
    EQ + "LimLowUppEquationNode": ("B1404C1D", "F1B04722", "EquationNode", entry_points()),
    EQ + "SubSupEquationNode": ("92FEC2F1", "526E1EBB", "EquationNode", entry_points()),
    EQ + "MatrixEquationNode": ("93B00284", "53DB4B37", "EquationNode", entry_points("", "BaseJc+ IsHidePlaceholder+")),
    EQ + "RadicalEquationNode": ("C850A9F9", "08D7F606", "EquationNode", entry_points("", "IsDegHide+")),
    EQ + "FractionEquationNode": ("AAD8D855", "6A0CF113", "EquationNode", entry_points("", "FractionType+")),
    EQ + "AccentEquationNode": ("4E8DFDB2", "0E6D6C6B", "EquationNode", entry_points("", "AccentCharacter+ AccentCharacterType+")),
    EQ + "BarEquationNode": ("01B1BFAD", "4180BBD7", "EquationNode", entry_points("", "BarPosition+")),
    EQ + "GroupCharacterEquationNode": ("B608500D", "76A0B297", "EquationNode",
                                        entry_points("", "GroupChr+ ChrType+ Position+ VertJc+")),
    EQ + "DelimiterEquationNode": ("AB9E59EA", "EBB5C376", "EquationNode",
                                   entry_points("", "BeginChar+ EndChar+ NaryGrow+ SeparatorChar+ DelimiterShape+")),
    EQ + "NaryEquationNode": ("74ADAE88", "345CBBC6", "EquationNode", entry_points("", """IsHideSubscript+ IsHideSuperscript+
                              LimitLocation+ NaryOperator+ NaryOperatorType+ NaryGrow+""")),
    AX + "ActiveXControlBase": ("C5ACA305", "4590C09B", None, entry_points("", """Workbook Type Width+ Height+ MouseIcon+
                                MousePointer+ ForeOleColor+ BackOleColor+ IsVisible+ Shadow+ LinkedCell+ ListFillRange+ Data""")),
    CONTROL: ("805F38FD", "00533AF6", "ActiveXControlBase", entry_points("", """IsEnabled+ IsLocked+ IsTransparent+ IsAutoSize+
              IMEMode+ Font TextAlign+ Data""")),
    AX + "UnknownControl": ("EC4200BD", "6C3602B6", "ActiveXControl", entry_points("GetRelationshipData", "Data Type")),
    AX + "CheckBoxActiveXControl": ("7BF0A0F5", "FBC346BB", "ActiveXControl", entry_points("", """Type GroupName+ Alignment+
                                    IsWordWrapped+ Caption+ PicturePosition+ SpecialEffect+ Picture+ Accelerator+ Value+
                                    IsTripleState+""")),
    AX + "ToggleButtonActiveXControl": ("445CEB76", "C41F481E", "ActiveXControl", entry_points("", """Type Caption+
                                        PicturePosition+ SpecialEffect+ Picture+ Accelerator+ Value+ IsTripleState+""")),
    AX + "RadioButtonActiveXControl": ("3F47DF4E", "BF7EBAC5", "ToggleButtonActiveXControl",
                                       entry_points("", "Type GroupName+ Alignment+ IsWordWrapped+")),
    AX + "ComboBoxActiveXControl": ("017B5F1D", "814E05E3", "ActiveXControl", entry_points("", """Type MaxLength+ ListWidth+
                                    BoundColumn+ TextColumn+ ColumnCount+ ListRows+ MatchEntry+ DropButtonStyle+
                                    ShowDropButtonTypeWhen+ ListStyle+ BorderStyle+ BorderOleColor+ SpecialEffect+
                                    IsEditable+ ShowColumnHeads+ IsDragBehaviorEnabled+ EnterFieldBehavior+
                                    IsAutoWordSelected+ SelectionMargin+ Value+ HideSelection+ ColumnWidths+""")),
    AX + "ListBoxActiveXControl": ("77C7F352", "F78E0DBE", "ActiveXControl", entry_points("", """Type ScrollBars+ ListWidth+
                                   BoundColumn+ TextColumn+ ColumnCount+ MatchEntry+ ListStyle+ SelectionType+ Value+
                                   BorderStyle+ BorderOleColor+ SpecialEffect+ ShowColumnHeads+ IntegralHeight+
                                   ColumnWidths+""")),
    AX + "TextBoxActiveXControl": ("803C786B", "000492D6", "ActiveXControl", entry_points("", """Type BorderStyle+
                                   BorderOleColor+ SpecialEffect+ MaxLength+ ScrollBars+ PasswordChar+ IsEditable+
                                   IntegralHeight+ IsDragBehaviorEnabled+ EnterKeyBehavior+ EnterFieldBehavior+
                                   TabKeyBehavior+ HideSelection+ IsAutoTab+ IsMultiLine+ IsAutoWordSelected+
                                   IsWordWrapped+ Text+ DropButtonStyle+ ShowDropButtonTypeWhen+""")),
    AX + "CommandButtonActiveXControl": ("499C59C9", "C9CB902A", "ActiveXControl", entry_points("", """Type Caption+
                                         PicturePosition+ Picture+ Accelerator+ TakeFocusOnClick+ IsWordWrapped+""")),
    AX + "LabelActiveXControl": ("DED3A994", "5E23EEB1", "ActiveXControl", entry_points("", """Type Caption+ PicturePosition+
                                 BorderOleColor+ BorderStyle+ SpecialEffect+ Picture+ Accelerator+ IsWordWrapped+""")),
    AX + "ImageActiveXControl": ("47F7D6A3", "C7461BC1", "ActiveXControl", entry_points("", """Type IsAutoSize+ BorderOleColor+
                                 BorderStyle+ PictureSizeMode+ SpecialEffect+ Picture+ PictureAlignment+ IsTiled+""")),
    AX + "SpinButtonActiveXControl": ("3A67B321", "BAF2C26A", "ActiveXControl",
                                      entry_points("", "Type Min+ Max+ Position+ SmallChange+ Orientation+")),
    AX + "ScrollBarActiveXControl": ("2C9E6E19", "AC5D3DD8", "SpinButtonActiveXControl", entry_points("", "Type LargeChange+")),
}
# How many entry points the contract counts where it gives a number.
COUNTS = {EQ + "AccentEquationNode": 9, EQ + "BarEquationNode": 7, EQ + "GroupCharacterEquationNode": 13,
          EQ + "DelimiterEquationNode": 15, EQ + "NaryEquationNode": 17, AX + "CheckBoxActiveXControl": 26,
          AX + "ToggleButtonActiveXControl": 20, AX + "RadioButtonActiveXControl": 12, AX + "ComboBoxActiveXControl": 50,
          AX + "ListBoxActiveXControl": 36, AX + "TextBoxActiveXControl": 46, AX + "SpinButtonActiveXControl": 16,
          AX + "ScrollBarActiveXControl": 8}


def counting(names, start=0):
    return [(name, start + n) for n, name in enumerate(names.split())]


NODE_KINDS = (counting("UN_KNOW TEXT") + counting("""BASE DENOMINATOR NUMERATOR FUNCTION_NAME SUBSCRIPT SUPERSCRIPT
              DEGREE MATRIX_ROW LIMIT""", 100) + counting("""EQUATION_PARAGRAPH MATHEMATICAL_EQUATION FRACTION_EQUATION
              FUNCTION_EQUATION DELIMITER_EQUATION NARY_EQUATION RADICAL_EQUATION SUPERSCRIPT_EQUATION SUBSCRIPT_EQUATION
              SUB_SUP_EQUATION PRE_SUB_SUP_EQUATION ACCENT_EQUATION BAR_EQUATION BORDER_BOX_EQUATION BOX_EQUATION
              GROUP_CHARACTER_EQUATION MATRIX_EQUATION LOWER_LIMIT UPPER_LIMIT""", 200)
              + counting("""MATHEMATICAL FRACTION FUNCTION DELIMITER NARY RADICAL SUP SUB SUB_SUP PRE_SUB_SUP ACCENT BAR
              BORDER_BOX BOX GROUP_CHR MATRIX""", 201) + [("ARRAY_EQUATION", 317)])
COMBINING = counting("""UNKNOWN DOT_ABOVE DIAERESIS THREE_DOTS_ABOVE CIRCUMFLEX_ACCENT CARON ACUTE_ACCENT GRAVE_ACCENT
                     BREVE TILDE OVERLINE DOUBLE_OVERLINE TOP_CURLY_BRACKET BOTTOM_CURLY_BRACKET LEFT_ARROW_ABOVE
                     RIGHT_ARROW_ABOVE LEFT_RIGHT_ARROW_ABOVE LEFT_HARPOON_ABOVE RIGHT_HARPOON_ABOVE LEFTWARDS_ARROW
                     RIGHTWARDS_ARROW LEFT_RIGHT_ARROW LEFTWARDS_DOUBLE_ARROW RIGHTWARDS_DOUBLE_ARROW
                     LEFT_RIGHT_DOUBLE_ARROW""", -1)
OPERATORS = counting("""UNKNOWN FOR_ALL COMPLEMENT PARTIAL_DIFFERENTIAL EXISTS NOT_EXISTS EMPTY_SET INCREMENT NABLA
                     ELEMENT_OF NOT_AN_ELEMENT_OF SMALL_ELEMENT_OF CONTAIN NOT_CONTAIN SMALL_CONTAIN END_OF_PROOF
                     NARY_PRODUCT NARY_COPRODUCT NARY_SUMMATION LOGICAL_AND LOGICAL_OR INTERSECTION UNION INTEGRAL
                     DOUBLE_INTEGRAL TRIPLE_INTEGRAL CONTOUR_INTEGRAL SURFACE_INTEGRAL VOLUME_INTEGRAL CLOCKWISE
                     CLOCKWISE_CONTOUR_INTEGRAL ANTICLOCKWISE_CONTOUR_INTEGRAL NARY_LOGICAL_AND NARY_LOGICAL_OR
                     NARY_INTERSECTION NARY_UNION""", -1)
POSITIONS = [("LEFT_TOP", 0x20000), ("LEFT_CENTER", 0x50003), ("LEFT_BOTTOM", 0x80006), ("RIGHT_TOP", 0x2),
             ("RIGHT_CENTER", 0x30005), ("RIGHT_BOTTOM", 0x60008), ("ABOVE_LEFT", 0x60000), ("ABOVE_CENTER", 0x70001),
             ("ABOVE_RIGHT", 0x80002), ("BELOW_LEFT", 0x6), ("BELOW_CENTER", 0x10007), ("BELOW_RIGHT", 0x20008),
             ("CENTER", 0x40004)]

# name: (H, N, converters, members in build order)
ENUMS = {
    EQ + "EquationNodeType": ("080F8200", "C8F91627", "arg+result", NODE_KINDS),
    EQ + "EquationHorizontalJustificationType": ("C6EB5858", "0618ED71", "arg+result",
                                                 counting("CENTER CENTER_GROUP LEFT RIGHT")),
    EQ + "EquationVerticalJustificationType": ("D2626239", "12C3CA5A", "arg+result", counting("TOP CENTER BOTTOM")),
    EQ + "EquationFractionType": ("D2428ED2", "928BFFF7", "arg+result", counting("BAR NO_BAR LINEAR SKEWED")),
    EQ + "EquationCombiningCharacterType": ("659BE231", "25E4F469", "arg+result", COMBINING),
    EQ + "EquationCharacterPositionType": ("F8508ECD", "388CA5C8", "arg+result", counting("TOP BOTTOM")),
    EQ + "EquationDelimiterShapeType": ("ECB45A7E", "AC6C1ADC", "arg+result", counting("CENTERED MATCH")),
    EQ + "EquationLimitLocationType": ("10C3E2A9", "50738545", "arg+result", counting("UND_OVR SUB_SUP")),
    EQ + "EquationMathematicalOperatorType": ("2A887C5C", "EADB1BE8", "arg+result", OPERATORS),
    "Drawing.Texts.TextNodeType": ("D8490568", "9843B50D", "result", counting("TEXT_RUN TEXT_PARAGRAPH EQUATION")),
    AX + "ControlType": ("EC2E410E", "6C9E0ACC", "arg+result", counting("""COMMAND_BUTTON COMBO_BOX CHECK_BOX LIST_BOX
                         TEXT_BOX SPIN_BUTTON RADIO_BUTTON LABEL IMAGE TOGGLE_BUTTON SCROLL_BAR BAR_CODE UNKNOWN""")),
    AX + "ControlMousePointerType": ("EECE9AA5", "6E8E6964", "arg+result", counting("DEFAULT ARROW CROSS I_BEAM")
                                     + counting("""SIZE_NESW SIZE_NS SIZE_NWSE SIZE_WE UP_ARROW HOUR_GLASS NO_DROP
                                     APP_STARTING HELP SIZE_ALL""", 6) + [("CUSTOM", 99)]),
    AX + "InputMethodEditorMode": ("B091920F", "3059AC7A", "arg+result", counting("""NO_CONTROL ON OFF DISABLE HIRAGANA
                                   KATAKANA KATAKANA_HALF ALPHA_FULL ALPHA HANGUL_FULL HANGUL HANZI_FULL HANZI""")),
    AX + "ActiveXPersistenceType": ("B03AB371", "300E5937", "none", counting("PROPERTY_BAG STORAGE STREAM STREAM_INIT")),
    AX + "ControlBorderType": ("486545FF", "C8BC9BED", "arg+result", counting("NONE SINGLE")),
    AX + "ControlSpecialEffectType": ("1AFB4A0D", "9A865A56", "arg+result",
                                      counting("FLAT RAISED SUNKEN ETCHED") + [("BUMP", 6)]),
    AX + "ControlCaptionAlignmentType": ("05CDD8EC", "85FC0F4E", "arg+result", counting("LEFT RIGHT")),
    AX + "ControlPicturePositionType": ("59DDEA4D", "D9A047F5", "arg+result", POSITIONS),
    AX + "ControlScrollBarType": ("4862490E", "C8FD303C", "arg+result",
                                  counting("NONE HORIZONTAL BARS_VERTICAL BARS_BOTH")),
    AX + "ControlListStyle": ("1114533B", "91BF6019", "arg+result", counting("PLAIN OPTION")),
    AX + "ControlMatchEntryType": ("6BF04641", "EBB760AC", "arg+result", counting("FIRST_LETTER COMPLETE NONE")),
    AX + "DropButtonStyle": ("2B43E6D5", "AB22BECC", "arg+result", counting("PLAIN ARROW ELLIPSIS REDUCE")),
    AX + "ShowDropButtonType": ("97585490", "173C7126", "arg+result", counting("NEVER FOCUS ALWAYS")),
    AX + "ControlPictureAlignmentType": ("3FD244B2", "BF017C13", "arg+result",
                                         counting("TOP_LEFT TOP_RIGHT CENTER BOTTOM_LEFT BOTTOM_RIGHT")),
    AX + "ControlPictureSizeMode": ("26FAB9C4", "A6CD5F8A", "arg+result", counting("CLIP STRETCH") + [("ZOOM", 3)]),
    AX + "ControlScrollOrientation": ("87AB848E", "073794D7", "arg+result", [("AUTO", 3)] + counting("VERTICAL HORIZONTAL")),
    "Drawing.CheckValueType": ("28835105", "C811B142", "arg+result", counting("UN_CHECKED CHECKED MIXED")),
    "Drawing.SelectionType": ("15AF4B95", "3548391E", "arg+result", counting("SINGLE MULTI EXTEND")),
}


def full_name(name):
    return "Zorvex.Velto." + name


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_identity_base_and_binding_order(api, name):
    H, N, base, entries = TYPES[name]
    check_class(api.by_full[full_name(name)], full_name(name), (H, N, base, [], None, entries))
    if name in COUNTS:
        assert len(entries) == COUNTS[name]


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_converters_and_members(api, name):
    H, N, converters, members = ENUMS[name]
    e = api.by_full[full_name(name)]
    assert (e.H, e.N, e.base, e.members) == (H, N, "IntEnum", members)
    assert (e.has_arg, e.has_result) == ("arg" in converters, "result" in converters)
    assert e.result_function is (converters != "none")
    assert [x.name for x in e.entries] == ENUM_CAST


def test_python_names_of_the_members_that_the_naming_rule_bends(velto):
    from zorvex.velto.drawing import activexcontrols as ax, equations as eq

    node = eq.EquationNode
    assert all(hasattr(node, n) for n in ("to_la_te_x", "to_math_ml", "add_child", "remove_all_children",
                                          "create_node", "parent_node", "equation_type"))
    assert hasattr(ax.ActiveXControl, "ime_mode") and hasattr(ax.TextBoxActiveXControl, "show_drop_button_type_when")
    assert hasattr(ax.UnknownControl, "get_relationship_data")


MODULES = {
    "equations": (sorted(n.rpartition(".")[2] for n in ENUMS if n.startswith(EQ)),
                  sorted(n.rpartition(".")[2] for n in TYPES if n.startswith(EQ))),
    "activexcontrols": (sorted(n.rpartition(".")[2] for n in ENUMS if n.startswith(AX)),
                        sorted(n.rpartition(".")[2] for n in TYPES if n.startswith(AX))),
}


@pytest.mark.parametrize("module", sorted(MODULES))
def test_a_submodule_holds_its_enumerations_then_its_classes(velto, module):
    mod = getattr(velto.drawing, module)
    enums, classes = MODULES[module]
    own = [k for k in vars(mod) if not k.startswith("__")]
    assert own == enums + classes
    assert mod.__package__ == "zorvex.velto.drawing"
    assert not hasattr(mod, "__path__") and mod.__doc__ is None
    for name in classes:
        t = getattr(mod, name)
        assert (t.__module__, t.__name__) == (mod.__name__, name)
        assert vars(t)["_zorvex_clr_host"] is None and vars(t)["_zorvex_clr_castable_obj"] is None
    for name in enums:
        e = getattr(mod, name)
        assert vars(e)["_zorvex_clr_castable_obj"] is Ellipsis and "_zorvex_clr_host" not in vars(e)
        assert e.__module__ == mod.__name__


def test_the_shared_enumerations_live_in_their_own_namespaces(velto):
    d = velto.drawing
    assert d.texts.TextNodeType.__module__ == "zorvex.velto.drawing.texts"
    assert d.CheckValueType.__module__ == d.SelectionType.__module__ == "zorvex.velto.drawing"
    for module, name in ((d.equations, "TextNodeType"), (d.activexcontrols, "CheckValueType"),
                         (d.activexcontrols, "SelectionType")):
        assert not hasattr(module, name)


def test_bases_and_method_resolution_of_the_control_kinds(velto):
    from zorvex.velto.drawing import activexcontrols as ax, equations as eq

    names = [t.__name__ for t in ax.ScrollBarActiveXControl.__mro__]
    assert names == ["ScrollBarActiveXControl", "SpinButtonActiveXControl", "ActiveXControl", "ActiveXControlBase",
                     "object"]
    assert issubclass(ax.RadioButtonActiveXControl, ax.ToggleButtonActiveXControl)
    assert not issubclass(ax.CheckBoxActiveXControl, ax.ToggleButtonActiveXControl)
    assert eq.FractionEquationNode.__mro__[1:3] == (eq.EquationNode, velto.FontSetting)
    # Each kind reads its type through its own descriptor; the others are inherited.
    assert "type" in vars(ax.RadioButtonActiveXControl) and "caption" not in vars(ax.RadioButtonActiveXControl)
    assert "is_auto_size" in vars(ax.ImageActiveXControl) and "position" not in vars(ax.ScrollBarActiveXControl)
