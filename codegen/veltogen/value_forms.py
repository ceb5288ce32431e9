"""How the values of the module's wrappers are parsed, passed and given back:
the argument, result and by-reference forms of every value kind, and the
shapes the overload trial reads."""
from . import kinds


def c_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


# ---- value forms ----------------------------------------------------------------
class ArgForm:
    """How one parameter is parsed and passed."""

    def __init__(self, slot, init, converter, passing, native, lend=None):
        self.slot, self.init, self.converter, self.passing, self.native = slot, init, converter, passing, native
        self.lend = lend or ("{0}" if passing == "value" else "&{0}")


class ResultForm:
    """How one result comes back: returned (native) or written into a record."""

    def __init__(self, native, record, record_init, convert, discard):
        self.native = native          # C++ return type of the entry point
        self.record = record          # out-record type, or None
        self.record_init = record_init
        self.convert = convert        # format of the conversion, {0} the value or record
        self.discard = discard        # format that releases it when an error is pending


def arg_form(kind):
    if isinstance(kind, kinds.Kind):
        return ArgForm(kind.slot, kind.init, kind.converter, kind.passing, kind.native, kind.lend)
    if kind.kind == "enum":
        return ArgForm("int32_t", "0", kind.arg_converter, "value", "int32_t")
    if kind.kind == "class":
        return ArgForm("ClrHandle", "nullptr", kind.arg_converter, "value", "ClrHandle")
    # interfaces and the value type travel as a VariantArg
    return ArgForm("VariantArg", "{0, 0, nullptr}", kind.arg_converter, "address", "const VariantArg*")


def result_form(kind, operation):
    op = c_string(operation)
    if isinstance(kind, kinds.Kind):
        if kind.name == "void":
            return ResultForm("void", None, None, "(Py_INCREF(Py_None), Py_None)", None)
        if kind.result == "finished":
            return ResultForm("ClrPyObject", None, None, "fn_take_finished_result({0}, %s)" % op, None)
        if kind.out_record:
            discard = "fn_discard_collection_record({0})" if kind.out_record == "PyCollectionArg" else None
            return ResultForm("void", kind.out_record, kind.out_init, kind.result, discard)
        return ResultForm(kind.result_native, None, None, kind.result, kind.discard)
    if kind.kind == "enum":
        return ResultForm("uint8_t" if kind.unsigned8 else "int32_t", None, None, kind.result_converter + "({0})", None)
    if kind.kind == "interface":
        return ResultForm("void", "PyObjectOutArg", "{}", kind.result_converter + "(&{0})", "fn_discard_out_record({0})")
    value_type = "true" if kind.kind == "struct" else "false"
    return ResultForm("ClrHandle", None, None, kind.result_converter + "({0})",
                      "fn_release_clr_handle({0}, %s)" % value_type)


class OutForm:
    """The outgoing value of a by-reference parameter: written by .NET into a
    slot of the kind's result form, then converted like a result."""

    def __init__(self, slot, convert, discard):
        self.slot, self.convert, self.discard = slot, convert, discard


def out_form(kind):
    form = result_form(kind, "")
    if form.record:
        return OutForm(form.record, form.convert, form.discard)
    if form.native == "ClrPyObject":
        # A finished object; .NET leaving the out-value unset gives None.
        return OutForm("ClrPyObject", "fn_take_finished_out({0})", "Py_XDECREF(static_cast<PyObject*>({0}))")
    return OutForm(form.native, form.convert, form.discard)


def native_params(member, with_self):
    params = ["ClrHandle self"] if with_self else []
    for i, p in enumerate(member.params):
        form = arg_form(p.kind)
        params.append("%s a%d" % (form.native, i))
        if p.ref:
            params.append("%s* r%d" % (out_form(p.kind).slot, i))
    return params


def pass_args(member, prefix="a"):
    out = []
    for i, p in enumerate(member.params):
        form = arg_form(p.kind)
        out.append(form.lend.format("%s%d" % (prefix, i)))
        if p.ref:
            out.append("&r%d" % i)
    return out


def overload_shape(member):
    """The arity and the per-parameter accepted exact types of an overload,
    as fn_pick_overload reads them."""
    if len(member.params) > 7:
        return "kPyOverloadUnshaped, {}"
    masks = []
    for p in member.params:
        accepts = p.kind.fast_accepts if isinstance(p.kind, kinds.Kind) and not p.ref else None
        masks.append(" | ".join(accepts) if accepts else "kPyArgOpaque")
    return "%d, {%s}" % (len(member.params), ", ".join(masks))


INTEGER_KINDS = ("int", "short", "long", "byte")


def enum_guards(group, k):
    """(position, enumeration) where overload k's integer parameter leaves
    the enumeration's members to a later overload of the same arity that
    takes the enumeration at that position: without it, an integer
    converter would take every member before the trial reached the
    overload written for them."""
    guards = []
    member = group[k]
    for i, p in enumerate(member.params):
        if p.ref or not isinstance(p.kind, kinds.Kind) or p.kind.name not in INTEGER_KINDS:
            continue
        for later in group[k + 1:]:
            if len(later.params) != len(member.params):
                continue
            q = later.params[i]
            if not q.ref and getattr(q.kind, "kind", None) == "enum" and (i, q.kind) not in guards:
                guards.append((i, q.kind))
    return guards
