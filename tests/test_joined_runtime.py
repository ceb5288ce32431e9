"""The generated wrappers, the interop types and the value converters working
together on the real runtime: the callback tables .NET indexes, validity
that follows a type's dependencies, and .NET objects coming back as the
wrapper type registered for their runtime type."""
import ctypes
import gc
import itertools

import pytest

DISPOSABLE = "Zorvex.Skeinor.Interop.SiApiDisposable"
NOT_INITIALIZED = "one or more refereced type is not initialized"

READ = ["fn_read_py_string", "fn_read_py_bool", "fn_read_py_vers_long", "fn_read_py_double",
        "fn_read_py_decimal", "fn_read_py_decimal_tuple", "fn_read_py_vers_datetime", "fn_read_py_vers_date",
        "fn_read_py_vers_time", "fn_read_py_datetimedelta", "fn_read_py_guid"]
WRITE = ["fn_write_py_tpo", "fn_write_py_bool", "fn_write_py_long", "fn_write_py_ulong", "fn_write_py_longlong",
         "fn_write_py_ulonglong", "fn_write_py_double", "fn_write_py_decimal", "fn_write_py_date_time",
         "fn_write_py_date_time_offset", "fn_write_py_datetimedelta", "fn_write_py_timezone", "fn_write_py_guid",
         "fn_write_py_char"]
BUFFER = ["fn_get_sizeof_py_byffer", "fn_create_py_byffer", "fn_read_py_buffer_view", "fn_release_py_buffer"]

# Each test uses type identifiers of its own: the registry's caches live for the process.
_ids = itertools.count(0x10E70000)


@pytest.fixture(scope="module")
def module_lib(velto):
    return ctypes.PyDLL(velto.__file__)


def table(lib, index):
    """The slots of one of the nine callback tables, as addresses."""
    get_all = lib.get_all_py_wrapper_callbacks
    get_all.restype = ctypes.POINTER(ctypes.c_void_p)
    tables = get_all()
    return ctypes.cast(tables[index], ctypes.POINTER(ctypes.c_void_p))


def address(lib, name):
    return ctypes.cast(getattr(lib, name), ctypes.c_void_p).value


# ---- the tables .NET indexes ----------------------------------------------------------
@pytest.mark.parametrize("index, names", [
    (0, READ), (1, WRITE), (2, BUFFER), (3, ["fn_try_write_py_tpo"]), (4, ["fn_clbk_iter_next"]),
], ids=["read", "write", "buffer", "tpo", "iter"])
def test_every_slot_holds_its_callback_in_the_agreed_order(module_lib, index, names):
    slots = table(module_lib, index)
    assert [slots[i] for i in range(len(names))] == [address(module_lib, n) for n in names]


def test_the_collection_table_ends_with_the_str_view(module_lib):
    assert table(module_lib, 5)[10] == address(module_lib, "fn_clbk_ucol_get_unicode_bytes")


@pytest.mark.parametrize("slot, argtype, value, expected", [
    (1, ctypes.c_uint32, 1, True),
    (2, ctypes.c_int32, -5, -5),
    (3, ctypes.c_uint32, 2**32 - 1, 2**32 - 1),
    (4, ctypes.c_int64, -2**63, -2**63),
    (5, ctypes.c_uint64, 2**64 - 1, 2**64 - 1),
    (6, ctypes.c_double, 0.1, 0.1),
    (13, ctypes.c_uint16, 0xE9, "\u00e9"),
])
def test_write_slots_build_the_python_value_of_their_kind(module_lib, slot, argtype, value, expected):
    function = ctypes.PYFUNCTYPE(ctypes.py_object, argtype)(table(module_lib, 1)[slot])
    result = function(value)
    assert type(result) is type(expected) and result == expected


# ---- .NET objects wrapped through the write table ------------------------------------
@pytest.fixture
def write_tpo(module_lib):
    return ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_void_p, ctypes.c_int64)(table(module_lib, 1)[0])


@pytest.mark.parametrize("net_name, python_name", [
    ("Zorvex.Velto.Workbook", "Workbook"),
    ("Zorvex.Velto.WorksheetCollection", "WorksheetCollection"),
    ("Zorvex.Velto.PaneCollection", "PaneCollection"),
    ("Zorvex.Velto.IWarningCallback", "IWarningCallback"),
])
def test_object_of_a_registered_type_comes_back_as_that_type(velto, standin, write_tpo, net_name, python_name):
    handle = standin.new_object(net_name)
    obj = write_tpo(handle, next(_ids))
    assert type(obj) is getattr(velto, python_name)
    del obj
    gc.collect()
    assert not standin.is_live(handle)


def test_wrapped_result_works_as_the_generated_type(velto, standin, write_tpo):
    book = write_tpo(standin.new_object("Zorvex.Velto.Workbook"), next(_ids))
    settings = book.settings
    assert settings == book.settings  # two handles of one .NET object
    settings.author = "Ann"
    settings.window_left = 1.5
    assert (book.settings.author, book.settings.window_left) == ("Ann", 1.5)


def test_interface_result_comes_back_as_the_interface(velto, standin, write_tpo):
    settings = velto.Workbook().settings
    assert settings.warning_callback is None
    callback = write_tpo(standin.new_object("Zorvex.Velto.IWarningCallback"), next(_ids))
    settings.warning_callback = callback
    again = settings.warning_callback
    assert type(again) is velto.IWarningCallback and again == callback


@pytest.mark.parametrize("net_name", ["Zorvex.Velto.NotDescribed", "zorvex.velto.Workbook", "Workbook"])
def test_object_without_wrapper_type_is_refused_and_released(standin, write_tpo, net_name):
    handle = standin.new_object(net_name)
    with pytest.raises(TypeError, match="^unknown wrapper type$"):
        write_tpo(handle, next(_ids))
    assert not standin.is_live(handle)


# ---- validity through a failing dependency -------------------------------------------
GATES = """
    import zorvex.velto as v
    interop = v._skeinor._interop
    for name in ("Workbook", "WorkbookSettings", "Worksheet", "WorksheetCollection", "PaneCollection"):
        for attempt in range(2):
            try:
                getattr(v, name)()
            except TypeError as e:
                cause = e.__cause__
                print(name, "|", e, "|", cause if cause is None else cause.args[0])
    try:
        interop._IDisposableWrapper()
    except TypeError as e:
        print("_IDisposableWrapper", "|", e, "|", e.__cause__)
    print(int(v.FileFormatType.XLSX))
"""


@pytest.mark.parametrize("member", ["btp_IsAssignable", "btp_CastAs"])
def test_hidden_interop_member_fails_the_types_that_rely_on_it(run, standin, member):
    result = run(GATES, env=standin.startup_env(hide={DISPOSABLE + "." + member: None}))
    assert result.returncode == 0, result
    text = ("While initializing the host for the '%s (Assembly=WrpInterop.Zorvex.Velto)' type, an error occurred"
            " - Method '%s' not found (error=-2146233069)" % (DISPOSABLE, member))
    chained = "%s | %s" % (NOT_INITIALIZED, text)
    no_constructor = "type has no available constructor | None"
    assert result.lines == [
        "Workbook | " + chained, "Workbook | " + chained,
        "WorkbookSettings | " + chained, "WorkbookSettings | " + chained,
        "Worksheet | " + chained, "Worksheet | " + chained,
        "WorksheetCollection | " + no_constructor, "WorksheetCollection | " + no_constructor,
        "PaneCollection | " + no_constructor, "PaneCollection | " + no_constructor,
        "_IDisposableWrapper | %s | None" % text,
        "6",
    ]


def test_result_of_a_type_that_failed_is_released_and_others_still_wrap(run, standin):
    result = run("""
        import os, sys
        sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
        import zorvex.velto as v, velto_standin, _velto_probe as probe
        pane = probe.write_tpo(velto_standin.new_object("Zorvex.Velto.PaneCollection"), 1)
        pane.first_visible_row_of_bottom_pane = 4
        print(pane.first_visible_row_of_bottom_pane)
        handle = velto_standin.new_object("Zorvex.Velto.Workbook")
        try:
            probe.write_tpo(handle, 2)
        except TypeError as e:
            print(e, "|", e.__cause__.args[0].split(" - ")[1], "|", velto_standin.is_live(handle))
    """, env=standin.startup_env(hide={DISPOSABLE + ".btp_TypeOf": None}))
    assert result.returncode == 0, result
    assert result.lines == ["4", "%s | Method 'btp_TypeOf' not found (error=-2146233069) | False" % NOT_INITIALIZED]
