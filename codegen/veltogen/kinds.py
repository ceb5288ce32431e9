"""The value kinds of parameters and results, and their native forms.

Each kind names the runtime converter that turns a Python argument into its
slot, how the slot starts, how it is passed to the entry point, and how a
result comes back. Wrapped types (classes, interfaces, the value type,
enumerations) get their forms from their own converters (model.py).
"""


class Standin:
    """The stand-in's side of a kind: which kind of value of the generated
    behaviour (platform/assembly/core/entry_rows.h, rows::<name>) answers a
    getter (get), a getter where a setter keeps the value (kept: None, as
    get), a method (default) and keeps what a setter is given (store), and
    how a by-reference parameter's outgoing slot is set from the incoming
    value (echo, a letter of row_keys.h: 0 leaves it unset)."""

    def __init__(self, get=None, default=None, store=None, echo="0", kept=None):
        self.get = get
        self.kept = kept
        self.default = default
        self.store = store
        self.echo = echo


def _standin_defaults(kind, standin):
    """Integers and everything else kept as an integer, unless said otherwise."""
    standin = standin or Standin()
    standin.get = standin.get or "Integer"
    standin.default = standin.default or "Integer"
    standin.kept = standin.kept or standin.get
    standin.store = standin.store or ("Integer" if kind.passing == "value" else "Ignored")
    return standin


class Kind:
    def __init__(self, name, slot=None, init=None, converter=None, passing="value", native=None,
                 result=None, result_native=None, out_record=None, out_init=None, header=None, lend=None,
                 discard=None, logged_as_collection=False, fast_accepts=None, standin=None,
                 echoes_argument=False):
        self.name = name
        self.slot = slot              # C++ type of the argument slot
        self.init = init              # its empty value
        self.converter = converter    # O& converter (None: not accepted as an argument)
        self.passing = passing        # 'value' or 'address'
        self.native = native or (slot if passing == "value" else "const %s*" % slot)
        self.result = result          # format of the result conversion, {0} is the returned value / record
        self.result_native = result_native  # C++ return type of the entry point
        self.out_record = out_record  # result written into this record instead of returned
        self.out_init = out_init
        self.discard = discard        # releases a returned value when an error is pending
        self.array = False
        # The stand-in's log shows the record as a collection (stream, list,
        # array), not as a plain object.
        self.logged_as_collection = logged_as_collection
        # The exact built-in types (kPyArg* bits) the converter may accept,
        # where it refuses the others without running any code of the
        # caller's or keeping any state; None where it may (the overload
        # shortcut then never skips it). kPyArgClassTest: the refusal is an
        # instance test against a standard library class.
        self.fast_accepts = fast_accepts
        # How the slot is handed to the entry point when not by value or by
        # its own address ({0} is the slot).
        self.lend = lend or ("{0}" if passing == "value" else "&{0}")
        self.standin = _standin_defaults(self, standin)
        # What the stand-in's kind of value is made of (a C++ string literal:
        # a typed array's element identifier, a wrapped type's .NET name).
        self.standin_of = None
        # A method returning this kind gives back its first argument of the
        # kind, so that tests see the record cross both ways.
        self.echoes_argument = echoes_argument
        # The stand-in's return type, and the record it writes instead.
        if result == "void" or result is None:
            self.standin_returns, self.standin_out = "void", None
        elif result == "finished":
            self.standin_returns, self.standin_out = "ClrPyObject", None
        elif out_record:
            self.standin_returns = "void"
            self.standin_out = "CollectionOutRecord" if out_record == "PyCollectionArg" else out_record
        else:
            self.standin_returns, self.standin_out = result_native, None


BUILTIN = {}


def _add(kind):
    BUILTIN[kind.name] = kind


# The converter writes one byte; the entry point takes a C++ bool.
_add(Kind("bool", "uint8_t", "0", "fn_conv_py_bool_to_clr_bool", native="bool", fast_accepts=["kPyArgBool"], result="PyBool_FromLong({0})",
          result_native="bool",
          standin=Standin(echo="=")))
_add(Kind("int", "int32_t", "0", "fn_conv_py_long_to_clr_int32", fast_accepts=["kPyArgInt"], result="PyLong_FromLong({0})",
          result_native="int32_t",
          standin=Standin(echo="=")))
_add(Kind("short", "int16_t", "0", "fn_conv_py_long_to_clr_int16", fast_accepts=["kPyArgInt"], result="PyLong_FromLong({0})",
          result_native="int16_t",
          standin=Standin(echo="=")))
_add(Kind("long", "int64_t", "0", "fn_conv_py_long_to_clr_int64", fast_accepts=["kPyArgInt"], result="PyLong_FromLongLong({0})",
          result_native="int64_t",
          standin=Standin(echo="=")))
_add(Kind("byte", "uint8_t", "0", "fn_conv_py_ulong_to_clr_uint8", fast_accepts=["kPyArgInt"], result="PyLong_FromUnsignedLong({0})",
          result_native="uint8_t",
          standin=Standin(echo="=")))
_add(Kind("double", "double", "0.0", "fn_conv_py_float_to_clr_double", fast_accepts=["kPyArgFloat"], result="PyFloat_FromDouble({0})",
          result_native="double",
          standin=Standin(get="Real", default="Real", store="Real", echo="=")))
_add(Kind("float", "float", "0.0f", "fn_conv_py_float_to_clr_float", fast_accepts=["kPyArgFloat"], result="PyFloat_FromDouble({0})",
          result_native="float",
          standin=Standin(get="Real", default="Real", store="Real", echo="=")))
_add(Kind("char", "char16_t", "0", "fn_conv_py_string_to_clr_char", fast_accepts=["kPyArgStr"], result="fn_conv_clr_char_to_py_string({0})",
          result_native="char16_t",
          standin=Standin(echo="=")))
# Dates, spans, GUIDs, decimals and versions: native records, converted on
# this side both ways. A DateTime result carries the UTC offset of a local
# value beside the word, so it comes back in a record.
_add(Kind("DateTime", "ClrDateTimeArg", "0", "fn_conv_py_datetime_to_clr_datetime",
          fast_accepts=["kPyArgDateTime", "kPyArgDate", "kPyArgTime"],
          result="fn_conv_clr_datetime_to_py_datetime(&{0})", out_record="ClrDateTimeValue", out_init="{0, 0}",
          standin=Standin(get="DateTime", default="Nothing", echo="t")))
# A DateTime handed back as the bare word through an out-parameter, with no
# offset beside it ([ticks] on the member).
_add(Kind("DateTimeTicks", result="fn_conv_clr_datetime_word_to_py_datetime({0})", out_record="int64_t", out_init="0",
          standin=Standin(get="Ticks", default="Nothing")))
_add(Kind("TimeSpan", "ClrTimeSpanArg", "0", "fn_conv_py_datetimedelta_to_clr_timespan", fast_accepts=["kPyArgTimeDelta"],
          result="fn_conv_clr_timespan_to_py_datetimedelta({0})", result_native="ClrTimeSpanArg",
          standin=Standin(echo="=")))
_add(Kind("Guid", "ClrGuidValue", "{}", "fn_conv_py_uuid_to_clr_guid", fast_accepts=["kPyArgUuid", "kPyArgClassTest"],
          result="fn_conv_clr_guid_to_py_uuid(&{0})", out_record="ClrGuidValue", out_init="{}",
          standin=Standin(get="Record", default="Nothing", store="Record", echo="=")))
_add(Kind("decimal", "ClrDecimalValue", "{0, 0, 0, 0}", "fn_conv_py_decimal_to_clr_decimal", "address",
          fast_accepts=["kPyArgDecimal", "kPyArgClassTest"],
          result="fn_conv_clr_decimal_to_py_decimal(&{0})", out_record="ClrDecimalValue", out_init="{0, 0, 0, 0}",
          standin=Standin(get="Record", default="Nothing", store="Record", echo="*")))
# A null version (None) has count -1, which is also where the record starts.
_add(Kind("Version", "PySysVersionArg", "{}", "fn_conv_py_tuple_to_clr_version", "address",
          result="fn_conv_clr_version_to_py_tuple(&{0})", out_record="PySysVersionArg", out_init="{}",
          standin=Standin(get="Record", default="Nothing", store="Record", echo="*")))
# Results of these kinds are finished Python objects that .NET built through
# the callbacks handed over at start-up.
_add(Kind("string", "PyStringArg", "{-1, 0, nullptr}", "fn_conv_py_string_to_clr_string", "address",
          result="finished", result_native="ClrPyObject", fast_accepts=["kPyArgStr", "kPyArgNone"],
          standin=Standin(get="Text", default="Text", store="Text")))
# A file name that must be given: a str only, never a null string.
_add(Kind("path", "PyStringArg", "{-1, 0, nullptr}", "fn_conv_py_path_to_clr_string", "address",
          fast_accepts=["kPyArgStr"]))
_add(Kind("object", "VariantArg", "{0, 0, nullptr}", "fn_conv_py_variant_to_clr_variant", "address",
          result="finished", result_native="ClrPyObject",
          fast_accepts=["kPyArgNone", "kPyArgBool", "kPyArgInt", "kPyArgFloat", "kPyArgStr", "kPyArgDateTime",
                        "kPyArgDate", "kPyArgTime", "kPyArgTimeDelta", "kPyArgDecimal", "kPyArgUuid"],
          standin=Standin(get="Variant", default="Variant", store="Variant")))
# The holder keeps the buffer view of the argument until the wrapper returns;
# .NET sees only the record inside it.
_add(Kind("byte[]", "PyBytesArgBuilder", None, "fn_conv_py_bytes_to_clr_bytes", "address",
          native="const PyBytesArg*", lend="{0}.get_info()", result="finished", result_native="ClrPyObject",
          standin=Standin(get="Bytes", default="Bytes", store="Bytes")))
_add(Kind("Stream", "VariantArg", "{0, 0, nullptr}", "wrpPye_conv_py_to_clr_stream", "address",
          result="fn_conv_clr_absobj_to_py_absobj(&{0}, &wrpPye_tyds_stream)",
          out_record="PyCollectionArg", out_init="{}", logged_as_collection=True,
          standin=Standin(get="Nothing", default="Nothing", kept="Stream", store="Stream")))
_add(Kind("ArrayList", "VariantArg", "{0, 0, nullptr}", "wrpPye_conv_py_to_clr_arrlist", "address",
          result="fn_conv_clr_btpobj_to_py_btpobj(&{0}, &wrpPye_tyds_arrlist)",
          out_record="PyCollectionArg", out_init="{}", logged_as_collection=True,
          standin=Standin(get="Listing", default="Listing")))
_add(Kind("ICollection", "VariantArg", "{0, 0, nullptr}", "wrpPye_conv_py_to_clr_icollection", "address",
          logged_as_collection=True))
_add(Kind("IEnumerator", "VariantArg", "{0, 0, nullptr}", "wrpPye_conv_py_to_clr_iter", "address",
          result="fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(&{0}, &wrpPye_tyds_iter)",
          out_record="PyCollectionArg", out_init="{}", logged_as_collection=True,
          standin=Standin(get="Enumerator", default="Enumerator")))
_add(Kind("Color", "ShlColorObject", "{}", "fn_conv_py_color_to_clr_color",
          "address", result="fn_conv_clr_color_to_py_color(&{0})", out_record="ShlColorObject",
          out_init="{}",
          standin=Standin(get="Colour", default="Nothing", store="Colour", echo="*"), echoes_argument=True))
# The sibling's size function speaks the opaque object type of the records
# header; the wrappers hand on a PyObject*.
_add(Kind("Size", result="static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_9AEB81BC_Size(&{0}))", out_record="ShlSizeObject",
          out_init="{}",
          standin=Standin(get="Nothing", default="Nothing")))
_add(Kind("void", result="void", result_native="void",
          standin=Standin(default="Nothing")))


def typed_array(name, element_id, converter, result):
    """The kind of a typed array of one element identifier; converter and
    result are None where the element has no readers or no array type."""
    kind = Kind(name, "VariantArg", "{0, 0, nullptr}", converter, "address", native="const VariantArg*",
                result=result, result_native="ClrHandle", discard="fn_release_clr_handle({0})",
                logged_as_collection=True,
                standin=Standin(get="EmptyArray", default="EmptyArray", kept="Array", store="Array", echo="y"))
    kind.standin_of = '"%s"' % element_id
    kind.array = True
    kind.element_id = element_id
    return kind

# The untyped interfaces whose interop wrapper types make up interface sets,
# in the order the sets are written and the module readies them.
INTERFACES = {
    "IEnumerable": "IterableWrapper",
    "ICollection": "IColWrapper",
    "IDisposable": "IDisposableWrapper",
    "IList": "IListWrapper",
}
INTERFACE_ORDER = ["IEnumerable", "ICollection", "IDisposable", "IList"]

# Bases that are interop wrapper types rather than wrapped .NET classes.
INTEROP_BASES = {"CollectionBase": "ColBaseWrapper"}

# The runtime's type objects of the interop wrapper types named above.
INTEROP_TYPE_OBJECTS = {
    "IterableWrapper": "wrpPye_tyds_iterable",
    "IColWrapper": "wrpPye_tyds_icollection",
    "IDisposableWrapper": "wrpPye_tyds_idisposable",
    "IListWrapper": "wrpPye_tyds_ilist",
    "ColBaseWrapper": "wrpPye_tyds_colbase",
}


class Wrapped:
    """The stand-in's side of a wrapped type's values, by the kind of the
    type: its native argument and result, and a Standin record as a value
    kind has; the kinds of value are made of the type ({of})."""

    def __init__(self, native, returns, standin, cast_keys, out=None):
        self.native = native
        self.returns = returns
        self.out = out
        self.standin = standin
        # The base of the type's keys that declares and registers its cast
        # entry points (platform/assembly/rows/cast_keys.h); which they are
        # is the table of casts.py.
        self.cast_keys = cast_keys

    def bound(self, net, value):
        """The record of one type, in the attributes a value kind has."""
        kind = Kind(None, standin=Standin(self.standin.get, self.standin.default, self.standin.store,
                                          self.standin.echo))
        kind.native = self.native
        kind.standin_returns, kind.standin_out = self.returns.replace("{value}", value), self.out
        kind.standin_of = net
        return kind


WRAPPED = {
    "enum": Wrapped("int32_t", "{value}", Standin("Integer", "Integer", "Integer", "="),
                    "EnumCastKeys<{keys}, {value}>"),
    # A class's objects travel as handles; a new alias goes out, since the
    # module owns every handle it receives.
    "class": Wrapped("ClrHandle", "ClrHandle", Standin("Child", "Child", "Child", "h"),
                     "ClassCastKeys<{keys}>"),
    # A value type's values come as variants and go back as handles.
    "struct": Wrapped("const VariantArg*", "ClrHandle", Standin("Boxed", "Child", "Boxed", "w"),
                      "ValueCastKeys<{keys}>"),
    # An interface's results are object records; a method answers none.
    "interface": Wrapped("const VariantArg*", "void", Standin("ChildRecord", "Nothing", "Child", "i"),
                         "InterfaceCastKeys<{keys}>",
                         out="ObjectOutRecord"),
}
WRAPPED["static"] = WRAPPED["class"]


def of(kind, c_string):
    """The record of a parameter's or result's kind: a value kind's own, or
    that of the wrapped type's kind."""
    if isinstance(kind, Kind):
        return kind
    value = "uint8_t" if getattr(kind, "unsigned8", False) else "int32_t"
    return WRAPPED[kind.kind].bound(c_string(kind.net_name), value)


def _cast_form(t, form, keys):
    value = "uint8_t" if getattr(t, "unsigned8", False) else "int32_t"
    return form.format(keys=keys, value=value)


def cast_keys(t, keys):
    """The base of a type's keys that declares its cast entry points."""
    return "standin::" + _cast_form(t, WRAPPED[t.kind].cast_keys, keys)
