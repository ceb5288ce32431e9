"""The wrappers generated from the API descriptions, run against the stand-in."""
import enum
import gc
import os
import pickle
import sys

import pytest
from support.handles import HandleCount

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


WORKBOOK = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Workbook_8390C5AB"
SETTINGS = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Workbook_86CA4AD3"


@pytest.fixture
def log(standin):
    standin.clear_log()

    def calls(prefix=WORKBOOK):
        return [(member[len(prefix) + 1:], args) for member, args in standin.call_log() if member.startswith(prefix)]

    return calls


# ---- construction: the six overloads of Workbook ----------------------------------
@pytest.fixture
def in_folder_with_books(tmp_path, monkeypatch):
    """The workbooks the path constructors load: the stand-in reads them."""
    for name in ("book.csv", "b.csv"):
        (tmp_path / name).write_text("1,2\n")
    monkeypatch.chdir(tmp_path)


@pytest.mark.parametrize("call, entry, args", [
    (lambda v: v.Workbook(), "ctor_000_Workbook", []),
    (lambda v: v.Workbook(v.FileFormatType.XLSX), "ctor_001_Workbook", ["6"]),
    (lambda v: v.Workbook(file_format_type=v.FileFormatType.CSV), "ctor_001_Workbook", ["1"]),
    (lambda v: v.Workbook("book.csv"), "ctor_002_Workbook", ["'book.csv'"]),
    (lambda v: v.Workbook(file="book.csv"), "ctor_002_Workbook", ["'book.csv'"]),
    (lambda v: v.Workbook("book.csv", None), "ctor_004_Workbook", ["'book.csv'", "null"]),
    (lambda v: v.Workbook(file="b.csv", load_options=None), "ctor_004_Workbook", ["'b.csv'", "null"]),
])
def test_constructor_overload_is_chosen_by_arguments(velto, log, in_folder_with_books, call, entry, args):
    wb = call(velto)
    assert type(wb) is velto.Workbook
    assert log() == [(entry, args)]


def test_none_reaches_the_path_overload_and_its_refusal_is_final(velto, log):
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.ArgumentNullException\)"):
        velto.Workbook(None)
    assert log() == [("ctor_002_Workbook", ["None"])]


@pytest.mark.parametrize("args, kwargs", [((1, 2), {}), ((6,), {}), ((), {"file_format_type": 6})])
def test_no_overload_fits_reports_all_six_messages_in_order(velto, log, args, kwargs):
    with pytest.raises(TypeError) as info:
        velto.Workbook(*args, **kwargs)
    messages = info.value.args[0]
    assert isinstance(messages, list) and len(messages) == 6
    if kwargs:
        assert messages[1] == "can't build FileFormatType value from 'int'"
    if args == (6,):
        assert messages[1] == "can't build FileFormatType value from 'int'"
        assert messages[2] == "can't build String from 'int'"
    assert log() == []


def test_net_exception_in_the_first_overload_that_parses_ends_the_group(velto, standin, log):
    standin.raise_next(WORKBOOK + ".ctor_002_Workbook", "System.IO.FileNotFoundException", "no such file")
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.IO.FileNotFoundException\): no such file"):
        velto.Workbook("missing.xlsx")
    assert [entry for entry, _ in log()] == ["ctor_002_Workbook"]


def test_second_init_replaces_the_handle_and_a_failed_one_keeps_it(velto, standin, log, in_folder_with_books):
    before = HandleCount(standin)
    wb = velto.Workbook()
    wb.__init__("book.csv")
    assert before.made == 1
    standin.raise_next(WORKBOOK + ".ctor_002_Workbook", "System.Exception", "broken")
    with pytest.raises(RuntimeError):
        wb.__init__("broken.xlsx")
    assert before.made == 1
    assert str(wb) == "Zorvex.Velto.Workbook"  # the kept handle still works
    del wb
    gc.collect()
    assert before.made == 0


@pytest.mark.parametrize("name", ["WorkbookSettings", "Worksheet", "WorksheetCollection", "PaneCollection",
                                  "VevadException", "IWarningCallback", "WarningInfo"])
def test_types_without_constructor_refuse_to_be_called(velto, name):
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        getattr(velto, name)()


# ---- members ---------------------------------------------------------------------
@pytest.fixture
def settings(velto):
    return velto.Workbook().settings


@pytest.mark.parametrize("owner, name, value", [
    ("settings", "window_left", 2.5), ("settings", "window_top_cm", -1.25), ("text load", "separator", ","),
    ("text load", "text_qualifier", "\u00a0"),
])
def test_settings_properties_keep_what_was_set(velto, settings, owner, name, value):
    target = settings if owner == "settings" else velto.TxtLoadOptions()
    setattr(target, name, value)
    assert getattr(target, name) == value
    assert type(getattr(target, name)) is type(value)


@pytest.mark.parametrize("name, value, message", [
    ("window_left", 1, "numeric argument expected, got 'int'"),
    ("number_decimal_separator", "ab", "string must contain one UTF-16 code unit"),
    ("warning_callback", object(), "can't build IWarningCallback value from 'object'"),
    ("globalization_settings", 3, "can't build GlobalizationSettings value from 'int'"),
])
def test_settings_setters_refuse_other_kinds(settings, standin, name, value, message):
    standin.clear_log()
    with pytest.raises(TypeError) as info:
        setattr(settings, name, value)
    assert str(info.value) == message
    assert not [m for m, _ in standin.call_log() if m.endswith(".set_" + name.title().replace("_", ""))]


def test_deleting_a_property_is_refused_before_net_is_called(settings, standin):
    settings.window_top = 3.0
    gc.collect()  # garbage of earlier tests would log its releases below
    standin.clear_log()
    with pytest.raises(TypeError):
        del settings.window_top
    # Releases of other tests' objects may come at any time; no member ran.
    assert [c for c in standin.call_log() if not c[0].endswith(".FreeInstance")] == []
    assert settings.window_top == 3.0


def test_class_valued_getter_returns_the_same_object_with_a_new_handle(velto, standin):
    wb = velto.Workbook()
    before = HandleCount(standin)
    first, second = wb.settings, wb.settings
    assert first is not second and first == second and hash(first) == hash(second)
    assert before.made == 2
    del first, second
    gc.collect()
    assert before.made == 0


def test_interface_property_is_none_until_set(settings):
    assert settings.warning_callback is None
    settings.warning_callback = None
    assert settings.stream_provider is None


def test_null_this_raises_the_net_null_reference_exception(velto):
    panes = velto.PaneCollection.__new__(velto.PaneCollection)
    with pytest.raises(RuntimeError, match="NullReferenceException"):
        panes.acitve_pane_type
    with pytest.raises(RuntimeError, match="NullReferenceException"):
        panes.first_visible_row_of_bottom_pane = 3


def test_workbook_as_context_manager_disposes(velto, standin):
    standin.clear_log()
    with velto.Workbook() as wb:
        assert type(wb) is velto.Workbook
        assert not [m for m, _ in standin.call_log() if m.endswith(".Dispose")]
    assert [m for m, _ in standin.call_log() if m.endswith(".Dispose")] == ["Zorvex.Skeinor.Interop.ObjectHost.Dispose"]


# ---- cast helpers -------------------------------------------------------------------
def test_cast_helpers_of_a_class(velto, standin):
    wb = velto.Workbook()
    result = velto.Workbook._cast_to(wb)
    assert result.status == 1 and type(result.value) is velto.Workbook and result.value == wb
    assert velto.Workbook._cast_to(5).status == 0
    assert velto.Workbook._cast_as(None).status == 0
    assert velto.Workbook._is_assignable(wb) is True
    assert velto.Workbook._is_assignable(None) is False
    assert velto.PaneCollection._is_assignable(wb) is False
    assert velto.PaneCollection._cast_as(wb).value is None
    with pytest.raises(RuntimeError, match="InvalidCastException"):
        velto.PaneCollection._cast_to(wb)
    assert wb._cast_from(3).status == 0


def test_interface_reinterpret_is_refused_without_net(velto, standin):
    standin.clear_log()
    with pytest.raises(TypeError) as info:
        velto.IWarningCallback._reinterpret_obj(3)
    assert str(info.value) == "cannot convert from  'int' to 'zorvex.velto.IWarningCallback'"
    assert standin.call_log() == []


# ---- enumerations ------------------------------------------------------------------
def test_enumerations_are_enum_classes_that_pickle(velto):
    cls = velto.FileFormatType
    assert isinstance(cls, enum.EnumMeta) and issubclass(cls, enum.IntEnum)
    assert issubclass(velto.AccessCacheOptions, enum.IntFlag)
    assert cls.__module__ == "zorvex.velto"
    assert pickle.loads(pickle.dumps(cls.TSV)) is cls.TSV
    assert cls.TAB_DELIMITED is cls.TSV and cls(11) is cls.TSV


def test_enumeration_class_outlives_its_module_attribute(run):
    result = run("""
        import gc, zorvex.velto as v
        cls = v.FileFormatType
        del v.FileFormatType, cls
        gc.collect()
        try:
            v.Workbook(6)
        except TypeError as e:
            print(e.args[0][1])
    """)
    assert result.returncode == 0, result
    assert result.lines == ["can't build FileFormatType value from 'int'"]


def test_enumeration_helpers_fail_but_class_converts_without_its_host(run):
    delegate = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_SheetTyp_245466BC"
    result = run("""
        import velto_standin, zorvex.velto as v
        print(v.SheetType.VB == 0, v.SheetType.VB._cast_from(1).status)
        for call in (lambda: v.SheetType.VB.get_type(), lambda: v.SheetType._type_of()):
            try:
                call()
            except TypeError as e:
                print(e)
    """, env=__import__("velto_standin").startup_env(hide={delegate + ".btp_TypeOf": None}))
    assert result.returncode == 0, result
    text = ("While initializing the host for the '%s (Assembly=WrpInterop.Zorvex.Velto)' type, an error occurred"
            " - Method 'btp_TypeOf' not found (error=-2146233069)" % delegate)
    assert result.lines == ["True 0", text, text]


# ---- validity -------------------------------------------------------------------------
def test_missing_member_makes_the_type_not_valid_and_others_stay_usable(run):
    result = run("""
        import velto_standin, zorvex.velto as v
        for attempt in range(2):
            try:
                v.Workbook()
            except TypeError as e:
                print(e)
        print(v.Workbook._cast_from is not None, int(v.FileFormatType.XLSX))
        log = [m.rsplit('.', 1)[1] for m, _ in velto_standin.call_log() if 'Workbook_8390C5AB' in m]
        print(len(log))
    """, env=__import__("velto_standin").startup_env(hide={WORKBOOK + ".call_003_Save": None}))
    assert result.returncode == 0, result
    text = ("While initializing the host for the '%s (Assembly=WrpInterop.Zorvex.Velto)' type, an error occurred"
            " - Method 'call_003_Save' not found (error=-2146233069)" % WORKBOOK)
    assert result.lines == [text, text, "True 6", "0"]


# A type's own entry points bind first, then its cast entry points: the
# first one missing in that order is the one the text names.
@pytest.mark.parametrize("hidden, named", [
    (["btp_IsAssignable"], "btp_IsAssignable"),
    (["btp_IsAssignable", "call_003_Save"], "call_003_Save"),
    (["btp_CastTo", "btp_IsAssignable"], "btp_CastTo"),
])
def test_binding_stops_at_the_first_missing_entry_point_in_binding_order(run, hidden, named):
    result = run("""
        import zorvex.velto as v
        try:
            v.Workbook()
        except TypeError as e:
            print(e)
    """, env=__import__("velto_standin").startup_env(hide={WORKBOOK + "." + m: None for m in hidden}))
    assert result.returncode == 0, result
    assert result.lines == ["While initializing the host for the '%s (Assembly=WrpInterop.Zorvex.Velto)' type, an error"
                            " occurred - Method '%s' not found (error=-2146233069)" % (WORKBOOK, named)]


# ---- registration ---------------------------------------------------------------------
def test_modules_hold_exactly_the_described_types_and_enumerations(velto, api):
    import importlib

    for module in api.modules:
        py = importlib.import_module(module.name)
        described = [t.name for t in module.enums] + [t.name for t in module.types]
        registered = [name for name, value in vars(py).items()
                      if isinstance(value, type) and (isinstance(value, enum.EnumMeta) or "_zorvex_clr_host" in vars(value))]
        assert registered == described, module.name


def test_root_registers_in_the_listed_order(velto, api):
    names = list(vars(velto))
    types = [t.name for t in api.root().types]
    # listed before the G.. names, against plain sorting
    assert types.index("VevadException") < types.index("GlobalizationSettings")
    positions = [names.index(n) for n in types]
    assert positions == sorted(positions)
    last_enum = max(names.index(e.name) for e in api.root().enums)
    assert last_enum < min(positions)


@pytest.mark.parametrize("name, host, interfaces", [
    ("Workbook", None, {"_IDisposableWrapper"}),
    ("WorksheetCollection", None, {"_IterableWrapper", "_IColWrapper"}),
    ("PaneCollection", None, None),
])
def test_markers(velto, name, host, interfaces):
    cls = getattr(velto, name)
    assert vars(cls)["_zorvex_clr_host"] is host
    assert vars(cls)["_zorvex_clr_castable_obj"] is None
    if interfaces is None:
        assert "_additional_interfaces" not in vars(cls)
    else:
        names = {t.__name__.rsplit(".", 1)[-1] for t in vars(cls)["_additional_interfaces"]}
        assert names == interfaces
        assert vars(cls)["_implicit_interfaces"] == vars(cls)["_additional_interfaces"]
    assert vars(velto.SheetType)["_zorvex_clr_castable_obj"] is Ellipsis


def test_submodules_are_importable_by_their_dotted_names(run):
    result = run("""
        import zorvex.velto.charts
        from zorvex.velto.drawing.texts import __package__ as texts_package
        import zorvex.velto as v
        print(zorvex.velto.charts is v.charts, texts_package, v.drawing.__package__)
        print(hasattr(v.charts, '__path__'), v.drawing.__path__, v.rendering.pdfsecurity.__package__)
    """)
    assert result.returncode == 0, result
    assert result.lines == ["True zorvex.velto.drawing zorvex.velto.drawing",
                            "False [] zorvex.velto.rendering"]


def test_root_module_attributes(velto):
    assert velto.__package__ == "zorvex.velto" and velto.__path__ == []
    assert [n for n, f in vars(velto).items() if type(f).__name__ == "builtin_function_or_method"] == \
        ["get_pyinstaller_hook_dirs"]


# ---- lifetimes ------------------------------------------------------------------------
@pytest.mark.parametrize("action", [
    lambda v: v.Workbook(),
    lambda v: v.Workbook().settings,
    lambda v: v.Workbook().worksheets,
    lambda v: v.Workbook._cast_to(v.Workbook()),
    lambda v: v.Workbook._type_of(),
    lambda v: [v.Workbook(v.FileFormatType.XLSX) for _ in range(3)],
])
def test_every_handle_is_released_once_and_refcounts_stay(velto, standin, action):
    handles = HandleCount(standin)
    refs = sys.getrefcount(velto.Workbook), sys.getrefcount(velto.FileFormatType)
    for _ in range(3):
        action(velto)
    gc.collect()
    assert handles.made == 0
    assert (sys.getrefcount(velto.Workbook), sys.getrefcount(velto.FileFormatType)) == refs
