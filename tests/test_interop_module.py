"""The _skeinor package and the layout of its _interop module."""
import pytest

TYPES = [
    ("_IDisposableWrapper", []),
    ("_IterWrapper", []),
    ("_IterableWrapper", []),
    ("_IColWrapper", ["_IterableWrapper"]),
    ("_IListWrapper", ["_IterableWrapper", "_IColWrapper"]),
    ("_RoColBaseWrapper", ["_IterableWrapper", "_IColWrapper"]),
    ("_ColBaseWrapper", ["_IterableWrapper", "_IColWrapper", "_IListWrapper"]),
    ("_ArrayWrapper", ["_IterableWrapper", "_IColWrapper", "_IListWrapper"]),
    ("_ArrListWrapper", ["_IterableWrapper", "_IColWrapper", "_IListWrapper"]),
    ("_StreamWrapper", ["_IDisposableWrapper"]),
]


def test_package_holds_exactly_the_two_modules(velto):
    package = velto._skeinor
    own = {name for name in vars(package) if not name.startswith("__")}
    assert own == {"_interop", "_generic"}
    assert not hasattr(package, "__path__")
    assert package._interop.__name__ == "zorvex.velto._skeinor._interop"
    assert package._generic.__name__ == "zorvex.velto._skeinor._generic"


@pytest.mark.parametrize("name, interfaces", TYPES)
def test_interop_type_markers(velto, name, interfaces):
    module = velto._skeinor._interop
    cls = getattr(module, name)
    assert cls.__module__ + "." + cls.__qualname__ == "zorvex.velto._skeinor._interop." + name
    assert vars(cls)["_zorvex_clr_host"] is None
    assert vars(cls)["_zorvex_clr_castable_obj"] is None
    expected = {getattr(module, i) for i in interfaces}
    if interfaces:
        assert vars(cls)["_additional_interfaces"] == expected
        assert vars(cls)["_implicit_interfaces"] == expected
    else:
        assert "_additional_interfaces" not in vars(cls)
    assert cls.__bases__ == (object,)


def test_buffer_view_carries_no_markers(velto):
    view = velto._skeinor._interop._ShlBufferView
    assert not {"_zorvex_clr_host", "_zorvex_clr_castable_obj", "_additional_interfaces"} & set(vars(view))


@pytest.mark.parametrize("name", [name for name, _ in TYPES])
def test_construction_from_python_is_refused(velto, name):
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(velto._skeinor._interop, name)()


def test_missing_list_member_makes_dependants_invalid_in_chain(run):
    result = run(
        """
        import zorvex.velto as v
        I = v._skeinor._interop
        for name in ("_ColBaseWrapper", "_IListWrapper", "_RoColBaseWrapper"):
            try:
                getattr(I, name)._type_of()
            except TypeError as e:
                print(name, "|", e, "|", e.__cause__)
            else:
                print(name, "| valid")
        """,
        env={"ZVX_STANDIN_HIDE": "Zorvex.Skeinor.Interop.SiApiCntList.Sort"},
    )
    lines = dict(line.split(" | ", 1) for line in result.lines)
    assert lines["_ColBaseWrapper"].startswith("one or more refereced type is not initialized | ")
    assert "Sort" in lines["_ColBaseWrapper"]
    assert "Sort" in lines["_IListWrapper"] and "refereced" not in lines["_IListWrapper"]
    # the read-only base does not rely on the list facade
    assert not lines["_RoColBaseWrapper"].startswith("one or more")
