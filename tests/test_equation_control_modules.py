"""The equations and ActiveX controls submodules as Python sees them: what each
holds and in which order, the names the naming rule bends, where the shared
enumerations live and how the kinds derive. Each type's identity, binding
order and Python names are in tests/manifests/equations_controls.txt."""
import pytest

from support.contract_manifest import manifest_names


def test_python_names_of_the_members_that_the_naming_rule_bends(velto):
    from zorvex.velto.drawing import activexcontrols as ax, equations as eq

    node = eq.EquationNode
    assert all(hasattr(node, n) for n in ("to_la_te_x", "to_math_ml", "add_child", "remove_all_children",
                                          "create_node", "parent_node", "equation_type"))
    assert hasattr(ax.ActiveXControl, "ime_mode") and hasattr(ax.TextBoxActiveXControl, "show_drop_button_type_when")
    assert hasattr(ax.UnknownControl, "get_relationship_data")


def own_types(namespace, kind):
    prefix = "Zorvex.Velto.Drawing.%s." % namespace
    return sorted(n[len(prefix):] for n in manifest_names("equations_controls", kind) if n.startswith(prefix))


MODULES = {module: (own_types(namespace, "enum"), own_types(namespace, "class"))
           for module, namespace in (("equations", "Equations"), ("activexcontrols", "ActiveXControls"))}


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
