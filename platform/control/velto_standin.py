"""Steering and inspecting the stand-in .NET side from tests.

The stand-in host assembly exposes a small C control API; this module wraps
it with ctypes. Switches that only matter at start-up are environment
variables (see ``startup_env``), so tests that use them run a subprocess.
"""
import ctypes
import gc
import json
import os
import sys

ASSEMBLY = "WrpInterop.Zorvex.Velto"
LIBRARY_SUFFIX = ".dylib" if sys.platform == "darwin" else ".so"


def package_folder():
    """The folder of the zorvex package that holds the stand-in folders."""
    import zorvex

    return os.path.dirname(os.path.abspath(zorvex.__file__))


def runtime_folder():
    return os.path.join(package_folder(), "runtime", "netcore8.0")


def assembly_root():
    return os.path.join(package_folder(), "assemblies")


def assembly_path():
    return os.path.join(assembly_root(), "velto", ASSEMBLY + LIBRARY_SUFFIX)


def embedding_library_path(debug=False):
    name = "libzorvex.tavolin" + (".debug" if debug else "") + LIBRARY_SUFFIX
    return os.path.join(runtime_folder(), name)


class _Assembly:
    def __init__(self):
        lib = ctypes.CDLL(assembly_path(), mode=ctypes.RTLD_GLOBAL)
        lib.standin_live_handles.restype = ctypes.c_int64
        lib.standin_stored_values.restype = ctypes.c_int64
        lib.standin_owned_identities.restype = ctypes.c_int64
        lib.standin_tied_identities.restype = ctypes.c_int64
        lib.standin_loose_anchors.restype = ctypes.c_int64
        lib.standin_kept_places.restype = ctypes.c_int64
        lib.standin_table_places.restype = ctypes.c_int64
        lib.standin_call_log.restype = ctypes.c_char_p
        lib.standin_dropped_calls.restype = ctypes.c_uint64
        lib.standin_set_call_log_limit.argtypes = [ctypes.c_uint64]
        lib.standin_raise_next.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]
        lib.standin_hold_py_object.argtypes = [ctypes.py_object]
        lib.standin_new_object.restype = ctypes.c_void_p
        lib.standin_new_object.argtypes = [ctypes.c_char_p]
        lib.standin_new_alias.restype = ctypes.c_void_p
        lib.standin_new_alias.argtypes = [ctypes.c_void_p]
        lib.standin_set_hash.argtypes = [ctypes.c_void_p, ctypes.c_int32]
        lib.standin_set_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.standin_set_int_property.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int64]
        lib.standin_is_live.argtypes = [ctypes.c_void_p]
        lib.standin_free_handle.argtypes = [ctypes.c_void_p]
        lib.standin_new_element_list.restype = ctypes.c_void_p
        lib.standin_new_element_list.argtypes = [ctypes.c_char_p, ctypes.c_int32]
        lib.standin_list_ids.restype = ctypes.c_char_p
        lib.standin_list_ids.argtypes = [ctypes.c_void_p]
        lib.standin_list_rules.restype = ctypes.c_char_p
        lib.standin_object_id.restype = ctypes.c_uint64
        lib.standin_object_id.argtypes = [ctypes.c_void_p]
        lib.standin_set_bulk_done.argtypes = [ctypes.c_int32]
        lib.standin_set_pattern_steps.argtypes = [ctypes.c_int32]
        lib.standin_pattern_grammar.restype = ctypes.c_char_p
        lib.standin_answer_next.argtypes = [ctypes.c_char_p, ctypes.c_int32]
        lib.standin_hand_written.restype = ctypes.c_char_p
        lib.standin_declared_options.restype = ctypes.c_char_p
        self.lib = lib


_assembly = None


def _lib():
    global _assembly
    if _assembly is None:
        _assembly = _Assembly()
    return _assembly.lib


def live_handles():
    """How many .NET handles are alive in the stand-in."""
    return _lib().standin_live_handles()


def stored_values():
    """How many property values the stand-in keeps for its objects."""
    return _lib().standin_stored_values()


def owned_identities():
    """How many objects live only as long as their handles (what Python
    constructed, what factories handed out), before .NET kept them."""
    return _lib().standin_owned_identities()


def tied_identities():
    """How many objects live as long as what they are tied to (what the
    engine or a collection made, with its workbook or its collection)."""
    return _lib().standin_tied_identities()


def loose_anchors():
    """How many anchors of objects taken out of what kept them live: the
    handles of such an object hold one, and what is tied below it goes with
    it; one put back lets its handles drop it at their next removal."""
    return _lib().standin_loose_anchors()


def kept_places():
    """For how many engine sheets and workbooks the stand-in keeps something
    beside them (their collections, charts, styles, identities)."""
    return _lib().standin_kept_places()


def table_places():
    """For how many tables and table collections the stand-in keeps the
    place they were made on."""
    return _lib().standin_table_places()


def settled_handles():
    """The same, once the collector has freed what earlier code left in
    cycles: a count to compare a later one with, which a collection of that
    garbage in between would otherwise move."""
    gc.collect()
    return live_handles()


CALL_LOG_LIMIT = 100_000  # the most recent calls the log keeps unless told otherwise


class CallLogOff(RuntimeError):
    """The call log was read while it was off: it would look empty."""


def call_log():
    """The entry points called so far, in order: a list of (member, [args]);
    only the most recent ones while the log is bounded (``dropped_calls``)."""
    if not call_log_on():
        raise CallLogOff("the call log is off: switch it on with set_call_log(True) first")
    return [(member, args) for member, args in json.loads(_lib().standin_call_log().decode("utf-8"))]


def hand_written():
    """The entry points that hand-written behaviour answers, as a set of
    "delegate class.member" names; every other one has the generated
    behaviour."""
    return set(json.loads(_lib().standin_hand_written().decode("utf-8")))




def declared_options():
    """The options properties each behaviour honours, by "delegate
    class.member", for the entry points whose options were declared or held
    so far; any other property set away from its default is refused."""
    return {entry: set(names) for entry, names in json.loads(_lib().standin_declared_options().decode("utf-8")).items()}


def call_log_on():
    return bool(_lib().standin_call_log_on())


def dropped_calls():
    """How many calls the bounded log dropped since it was last cleared."""
    return _lib().standin_dropped_calls()


def clear_log():
    _lib().standin_clear_log()


def raise_next(member, exception_type, message):
    """Makes the next call of ``member`` ("Namespace.Type.Member") raise the
    named .NET exception; ``message`` None gives an exception without one."""
    _lib().standin_raise_next(
        member.encode(), exception_type.encode(), None if message is None else message.encode()
    )


def set_call_log(on, limit=CALL_LOG_LIMIT):
    """Switches the call log on or off; on, it keeps the most recent ``limit``
    calls. It is off unless asked for (here, or by ZVX_STANDIN_CALL_LOG at
    start-up), so that a long run does not grow with every call."""
    _lib().standin_set_call_log_limit(limit)
    _lib().standin_set_call_log(1 if on else 0)


def hold_python_object(obj):
    """Makes .NET keep a reference to ``obj`` until the runtime shuts down."""
    _lib().standin_hold_py_object(obj)


def startup_env(hide=None, fail_load=False, fail_init=None, versions=None, thresholds=None, breaks=None,
                shutdown_log=None, fault_step=None, call_log=False):
    """Environment variables for a subprocess start with the given switches.

    hide: {"Type.Member": status or None}; versions, thresholds:
    {"pycanvas": "24.5.2.9" or "none"}; breaks: {"pymerrow": ["import", "capsule:_C_APIF"]}.
    """
    env = {}
    if hide:
        env["ZVX_STANDIN_HIDE"] = ",".join(
            name if status is None else "%s=%d" % (name, status) for name, status in hide.items()
        )
    if fail_load:
        env["ZVX_STANDIN_FAIL_LOAD"] = "1"
    if fail_init is not None:
        env["ZVX_STANDIN_FAIL_INIT"] = str(fail_init)
    for prefix, table in (("ZVX_STANDIN_VERSION_", versions), ("ZVX_STANDIN_THRESHOLD_", thresholds)):
        for name, value in (table or {}).items():
            env[prefix + name] = value
    for name, items in (breaks or {}).items():
        env["ZVX_STANDIN_BREAK_" + name] = ",".join(items)
    if shutdown_log:
        env["ZVX_STANDIN_SHUTDOWN_LOG"] = shutdown_log
    if fault_step is not None:
        env["ZORVEX_VELTO_FAULT_STEP"] = str(fault_step)
    if call_log:
        env["ZVX_STANDIN_CALL_LOG"] = "1"
    return env


def new_object(type_name):
    """A new stand-in .NET object of the named type; its handle as an int."""
    return _lib().standin_new_object(type_name.encode())


def new_alias(handle):
    """A second handle of the same .NET object: equal to it and hashed alike."""
    return _lib().standin_new_alias(handle)


def set_hash(handle, value):
    """Makes .NET GetHashCode of the object return ``value``."""
    _lib().standin_set_hash(handle, value)


def set_text(handle, text):
    """Makes .NET ToString of the object return ``text``; None: no text."""
    _lib().standin_set_text(handle, None if text is None else text.encode())


def set_int_property(handle, name, value):
    """Stores ``value`` in the integer property ``name`` (the .NET name) of the
    object, as its setter would; False for a handle that is not live."""
    return bool(_lib().standin_set_int_property(handle, name.encode(), value))


def is_live(handle):
    """Whether the handle is still held, i.e. not released yet."""
    return bool(_lib().standin_is_live(handle))


def free_handle(handle):
    """Releases a handle the test still owns; False when it was not live."""
    return bool(_lib().standin_free_handle(handle))


# ---- typed lists and collections --------------------------------------------
def new_element_list(collection_type, count):
    """A new .NET collection of a described collection class (its full .NET
    name) holding ``count`` fresh elements; its handle."""
    return _lib().standin_new_element_list(collection_type.encode(), count)


def list_ids(handle):
    """The identities of the collection's elements in order, 0 for a null one."""
    return json.loads(_lib().standin_list_ids(handle).decode("utf-8"))


def list_rules():
    """The declared rules of the lists whose elements the stand-in holds, by
    collection type: why one keeps .NET's own rule ("twins"), why one is a
    view ("view"), and its elements' key properties ("key")."""
    return json.loads(_lib().standin_list_rules().decode("utf-8"))


def object_id(handle):
    """The identity of the .NET object behind a handle (aliases share it)."""
    return _lib().standin_object_id(handle)


def set_bulk_done(done):
    """Whether MpSetItems and SqInplaceConcat do the work (answer 1) or
    decline and leave the list untouched."""
    _lib().standin_set_bulk_done(1 if done else 0)


def set_pattern_steps(counted):
    """Whether the patterns of the replaces from now on count their steps
    against the budget of a search (on by default); off, a runaway is never
    refused."""
    _lib().standin_set_pattern_steps(1 if counted else 0)


def pattern_grammar():
    """What a replace's pattern reader takes, from its own tables: the
    letters of its escapes of one unit (each with its unit) and of those
    whose hexadecimal digits give one (each with their count), of its set
    escapes (each with whether it is a negation), its anchor and boundary
    escapes, the units an option turns (each with that option's letter),
    the option letters, what (?x) passes over and the general categories."""
    return json.loads(_lib().standin_pattern_grammar().decode("utf-8"))


def answer_next(member, value):
    """The next call of the facade member ("Type.Member") answers ``value``
    and does nothing else."""
    _lib().standin_answer_next(member.encode(), value)


# ---- interop collections and streams -------------------------------------
_python_lib = None


def _pylib():
    """The assembly through ctypes.PyDLL: calls keep the interpreter lock, as
    .NET code called from a wrapper does, and a Python error left by a
    callback is raised after the call."""
    global _python_lib
    if _python_lib is None:
        _lib()
        lib = ctypes.PyDLL(assembly_path(), mode=ctypes.RTLD_GLOBAL)
        for name, restype, argtypes in (
            ("standin_new_collection", ctypes.c_void_p, [ctypes.c_char_p, ctypes.py_object, ctypes.c_int32]),
            ("standin_read_python", ctypes.py_object, [ctypes.py_object, ctypes.c_int32]),
            ("standin_fast_list", ctypes.py_object, [ctypes.c_int32, ctypes.c_int32]),
            ("standin_call_callback", ctypes.c_int64,
             [ctypes.c_char_p, ctypes.py_object, ctypes.c_int64, ctypes.py_object]),
            ("standin_last_kind", ctypes.c_int32, []),
            ("standin_new_stream", ctypes.c_void_p, [ctypes.c_char_p, ctypes.c_int32, ctypes.c_int32]),
            ("standin_stream_contents", ctypes.py_object, [ctypes.c_void_p]),
            ("standin_stream_position", ctypes.c_int64, [ctypes.c_void_p]),
            ("standin_rawio_set_buffer", None, [ctypes.c_char_p, ctypes.c_int32]),
            ("standin_rawio_buffer", ctypes.py_object, []),
            ("standin_rawio", ctypes.c_int64, [ctypes.c_char_p, ctypes.py_object, ctypes.c_int64, ctypes.c_int32]),
            ("standin_copy_python_stream", ctypes.py_object, [ctypes.py_object, ctypes.c_int32]),
            ("standin_typed_array", ctypes.c_void_p, [ctypes.c_char_p, ctypes.py_object, ctypes.c_int32]),
            ("standin_generic_read", ctypes.c_int64, [ctypes.c_int32, ctypes.c_int32, ctypes.py_object, ctypes.c_int64]),
            ("standin_generic_last_read", ctypes.c_char_p, []),
            ("standin_generic_readers", ctypes.c_int32, []),
            ("standin_generic_set_items_answer", None, [ctypes.c_int32]),
        ):
            function = getattr(lib, name)
            function.restype = restype
            function.argtypes = argtypes
        _python_lib = lib
    return _python_lib


READ_BY = {"list": 0, "sequence": 1, "iterable": 2}


def new_collection(flavour, items=(), read_by="list"):
    """A .NET collection ("list", "arraylist", "array", "collection",
    "colbase", "rocolbase", "enumerable", "disposable") whose elements .NET
    reads from ``items`` through the list, sequence or iterator callbacks.
    Returns its handle as an int."""
    return _pylib().standin_new_collection(flavour.encode(), items, READ_BY[read_by])








def read_python(obj, read_by="list"):
    """What .NET reads from a Python list, sequence or iterable, handed back."""
    return _pylib().standin_read_python(obj, READ_BY[read_by])


def fast_list(count, filled):
    """A list of ``count`` slots that .NET fills only ``filled`` of."""
    return _pylib().standin_fast_list(count, filled)


def call_callback(name, obj, index=0, value=None, release_lock=False):
    """The result code of one collection, list, sequence or iterator
    callback. ``release_lock`` calls it without the interpreter lock."""
    if release_lock:
        function = _lib().standin_call_callback
        function.restype = ctypes.c_int64
        function.argtypes = [ctypes.c_char_p, ctypes.py_object, ctypes.c_int64, ctypes.py_object]
        return function(name.encode(), obj, index, value)
    return _pylib().standin_call_callback(name.encode(), obj, index, value)


def last_kind():
    """The variant kind of the record that the last item callback filled."""
    return _pylib().standin_last_kind()


STREAM_NOT_READABLE, STREAM_NOT_SEEKABLE, STREAM_NOT_WRITABLE = 1, 2, 4


def new_stream(data=b"", flags=0):
    """A .NET memory stream holding ``data``; returns its handle."""
    return _pylib().standin_new_stream(data, len(data), flags)


def stream_contents(handle):
    return bytes(_pylib().standin_stream_contents(handle))


def stream_position(handle):
    return _pylib().standin_stream_position(handle)


def rawio(name, stream, a=0, b=0, data=None):
    """The result code of one raw I/O callback on a Python stream; ``data``
    is what "write" writes, and after "read" ``rawio_buffer()`` holds what
    was read."""
    if data is not None:
        _pylib().standin_rawio_set_buffer(data, len(data))
    return _pylib().standin_rawio(name.encode(), stream, a, b)


def rawio_buffer():
    return bytes(_pylib().standin_rawio_buffer())


def copy_python_stream(stream, chunk=7):
    """The whole content of a Python stream as .NET copies it."""
    return bytes(_pylib().standin_copy_python_stream(stream, chunk))


# ---- typed arrays and element readers ----------------------------------------
def typed_array(element, items=(), count=0):
    """A new .NET array of the element identifier ``element``: its elements
    read from the list ``items`` through the module's element readers, or
    without items ``count`` default elements. Returns its handle as an int."""
    return _pylib().standin_typed_array(element.encode(), list(items), count)




def generic_read(position, obj, index, sequence=False):
    """(status, out record) of the list reader at ``position`` of the generic
    callback table, or of its sequence reader; a kept reference is given
    back at once."""
    status = _pylib().standin_generic_read(position, 1 if sequence else 0, obj, index)
    return status, _pylib().standin_generic_last_read().decode()


def generic_readers():
    """How many entries of the generic callback table lead to a reader."""
    return _pylib().standin_generic_readers()


def set_items_answer(answer=None):
    """What MpSetItems answers from now on without assigning; None: assign
    the slice for real and answer 1."""
    _pylib().standin_generic_set_items_answer(-2 ** 31 if answer is None else answer)
