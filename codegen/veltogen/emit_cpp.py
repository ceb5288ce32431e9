"""The module's C++: host classes and validity, class wrappers, cast helpers
and converters, enumerations and namespace module-inits, one file per module."""
from . import emit_generic, kinds
from .model import ClassType, EnumType

METH_VARARGS_KW = "METH_VARARGS | METH_KEYWORDS"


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


# ---- one class-like type -----------------------------------------------------------
class TypeEmitter:
    def __init__(self, t, out):
        self.t = t
        self.out = out
        self.op_prefix = t.name

    def w(self, text=""):
        self.out.append(text)

    # -- host class --
    def entry_signature(self, entry):
        """(return type, parameter list) of an entry point's native form."""
        t, m = self.t, entry.member
        if entry.role == "btp":
            return btp_signature(t, entry.name)
        if m.pending:
            return None
        if entry.role == "ctor":
            return "ClrHandle", native_params(m, False)
        if entry.role == "call":
            form = result_form(m.result, "")
            params = native_params(m, not m.static)
            if form.record:
                params.append("%s* out" % form.record)
            return form.native, params
        if entry.role in ("get", "getsa"):
            form = result_form(m.result, "")
            params = [] if entry.role == "getsa" else ["ClrHandle self"]
            if form.record:
                params.append("%s* out" % form.record)
            return form.native, params
        if entry.role in ("set", "setsa"):
            form = arg_form(m.setter_kind)
            params = [] if entry.role == "setsa" else ["ClrHandle self"]
            return "void", params + ["%s value" % form.native]
        if entry.role == "sq_item":
            return "int32_t", ["ClrHandle self", "int32_t index", "%s* element" % out_form(m.result).slot]
        raise AssertionError(entry.role)

    def host_class(self):
        t = self.t
        w = self.w
        emit_host_class_head(w, t.host)
        slots = []
        for entry in t.entries:
            sig = self.entry_signature(entry)
            forward = "sq_item" if entry.role == "sq_item" else entry.name
            if sig is None:
                slots.append("    void* m_%s = nullptr;  // bound now, wrapped later" % entry.name)
                continue
            ret, params = sig
            names = [p.rsplit(" ", 1)[1].lstrip("*") for p in params]
            w("    %s %s(%s) const { return m_%s(%s); }" % (ret, forward, ", ".join(params), entry.name, ", ".join(names)))
            types = ", ".join(p.rsplit(" ", 1)[0] for p in params)
            slots.append("    %s (*m_%s)(%s) = nullptr;" % (ret, entry.name, types))
        w("private:")
        w("    %s() : PyHostClassBase(%s) {" % (t.host, c_string(t.delegate)))
        binds = ["set_method_ptr(%s, m_%s)" % (c_string(e.name), e.name) for e in t.entries]
        w("        (void)(" + "\n            && ".join(binds) + ");")
        w("    }")
        w("\n".join(slots))
        w("};")
        w()

    # -- validity --
    def dependencies(self):
        t = self.t
        deps = []
        if isinstance(t.base, ClassType):
            deps.append(t.base.query)
        if t.list_element:
            n = t.list_element
            deps += ["wrpPygn_bltp_%s_ilist_is_not_valid" % n, "wrpPygn_bltp_%s_icol_is_not_valid" % n,
                     "wrpPygn_bltp_%s_iterable_is_not_valid" % n]
        if t.colbase:
            deps += ["wrpPye_bltp_colbase_is_not_valid", "wrpPye_bltp_ilist_is_not_valid",
                     "wrpPye_bltp_icollection_is_not_valid", "wrpPye_bltp_iterable_is_not_valid"]
        elif t.iterable_only:
            deps.append("wrpPye_bltp_iterable_is_not_valid")
        if t.disposable:
            deps.append("wrpPye_bltp_idisposable_is_not_valid")
        return deps

    def validity(self):
        t, w = self.t, self.w
        state = t.fn("hsst", t.H)
        if t.kind == "interface":
            w("bool %s(std::string& text) {" % t.query)
            w("    const %s& host = %s::get_instance();" % (t.host, t.host))
            w("    if (host.is_not_valid()) text = host.error_msg();")
            w("    return host.is_not_valid();")
            w("}")
            w()
            w("static const PyHostState& %s() {" % state)
            w("    static const PyHostState state = [] {")
            w("        PyHostState s;")
            w("        s.not_valid = %s(s.text);" % t.query)
            w("        return s;")
            w("    }();")
            w("    return state;")
            w("}")
        else:
            create = t.fn("uafn", "create_aggregate_host_state_" + t.H)
            w("PyHostState %s() {" % create)
            w("    PyHostState state;")
            w("    const %s& host = %s::get_instance();" % (t.host, t.host))
            w("    if (host.is_not_valid()) {")
            w("        state.not_valid = true;")
            w("        state.text = host.error_msg();")
            w("        return state;")
            w("    }")
            deps = self.dependencies()
            if deps:
                w("    if (" + "\n        || ".join("%s(state.text)" % d for d in deps) + ")")
                w("        state.not_valid = state.referenced_type_not_initialized = true;")
            w("    return state;")
            w("}")
            w()
            w("static const PyHostState& %s() {" % state)
            w("    static const PyHostState state = %s();" % create)
            w("    return state;")
            w("}")
            w()
            w("bool %s(std::string& text) {" % t.query)
            w("    const PyHostState& state = %s();" % state)
            w("    if (state.not_valid) text = state.text;")
            w("    return state.not_valid;")
            w("}")
        w()
        w("bool %s() {" % t.gate)
        w("    const PyHostState& state = %s();" % state)
        w("    if (state.not_valid) fn_raise_host_state(state);")
        w("    return state.not_valid;")
        w("}")
        w()

    # -- converters --
    def converters(self):
        t, w = self.t, self.w
        name = c_string(t.name)
        w("int %s(PyObject* obj, void* out) {" % t.arg_converter)
        if t.kind in ("class", "static"):
            w("    ClrHandle* handle = static_cast<ClrHandle*>(out);")
            w("    if (obj == Py_None) return *handle = nullptr, 1;")
            w("    if (PyObject_TypeCheck(obj, &%s)) return *handle = fn_handle_of(obj), 1;" % t.tyds)
            w("    ClrHandle other = nullptr;")
            w("    if (fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &other)) {")
            w("        if (%s()) return 0;" % t.gate)
            w("        int32_t assignable = %s::get_instance().btp_IsAssignable(other);" % t.host)
            w("        if (assignable && !PyErr_Occurred()) return *handle = other, 1;")
            w("    }")
        else:
            w("    VariantArg* arg = static_cast<VariantArg*>(out);")
            if t.kind == "interface":
                w("    if (obj == Py_None) return arg->kind = 0, arg->value = nullptr, 1;")
                w("    if (Py_TYPE(obj) == &%s) return arg->kind = 0, arg->value = fn_handle_of(obj), 1;" % t.tyds)
                w("    int kind = 0;")
                w("    if (fn_is_this_module_clr_instance(obj, &kind) && fn_contains_additional_ifc_markattr(obj, &%s))" % t.tyds)
                w("        return arg->kind = kind, arg->value = fn_handle_of(obj), 1;")
            else:
                w("    if (Py_TYPE(obj) == &%s) return arg->kind = 1, arg->value = fn_handle_of(obj), 1;" % t.tyds)
            w("    VariantArg other{0, 0, nullptr};")
            w("    if (fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &other)) {")
            w("        if (%s()) return 0;" % t.gate)
            w("        int32_t assignable = %s::get_instance().btp_IsAssignable(&other);" % t.host)
            w("        if (assignable && !PyErr_Occurred()) return *arg = other, 1;")
            w("    }")
        w("    return fn_refuse_argument(%s, obj);" % name)
        w("}")
        w()
        if t.kind == "interface":
            w("PyObject* %s(const PyObjectOutArg* result) {" % t.result_converter)
            w("    return fn_wrap_interface_result(result->handle, result->type_id, 0, &%s);" % t.tyds)
        else:
            w("PyObject* %s(ClrHandle handle) {" % t.result_converter)
            w("    return fn_conv_clr_clsobj_to_py_clsobj(handle, &%s);" % t.tyds)
        w("}")
        w()

    # -- calls --
    def slots_and_parse(self, member, indent, on_fail):
        """Declares the argument slots and parses into them."""
        w = self.w
        pad = " " * indent
        for i, p in enumerate(member.params):
            form = arg_form(p.kind)
            w("%s%s a%d%s;" % (pad, form.slot, i, (" = " + form.init) if form.init else ""))
            if p.ref:
                w("%s%s r%d{};" % (pad, out_form(p.kind).slot, i))
        if not member.params and member.overloads == 1 and member.kind != "ctor":
            return None  # METH_NOARGS: nothing to parse
        keywords = ", ".join(c_string(p.keyword) for p in member.params)
        w("%sstatic const char* keywords[] = {%s};" % (pad, (keywords + ", nullptr") if keywords else "nullptr"))
        converters = []
        for i, p in enumerate(member.params):
            form = arg_form(p.kind)
            if p.ref:
                w("%sPyParamByRef b%d; b%d.converter = reinterpret_cast<PyArgConverter>(%s); b%d.data = &a%d;"
                  % (pad, i, i, form.converter, i, i))
                converters.append("fn_conv_py_parbyref_to_clr_parbyref, &b%d" % i)
            else:
                converters.append("%s, &a%d" % (form.converter, i))
        fmt = c_string("O&" * len(member.params))
        call = "PyArg_ParseTupleAndKeywords(args, kwargs, %s, const_cast<char**>(keywords)%s)" % (
            fmt, "".join(", " + c for c in converters))
        return call

    def call_and_finish(self, member, indent, handle_expr, static):
        """The entry point call and the Python result (return statements)."""
        w = self.w
        pad = " " * indent
        t = self.t
        op = "%s.%s" % (t.name, member.entries[0])
        w("%sconst %s& host = %s::get_instance();" % (pad, t.host, t.host))
        args = ([] if static or member.kind == "ctor" else [handle_expr]) + pass_args(member)
        if member.kind == "ctor":
            w("%sClrHandle handle = host.%s(%s);" % (pad, member.entries[0], ", ".join(args)))
            w("%sreturn fn_store_constructed(self, handle, %s, %s);" % (pad, c_string(op),
                                                                          "true" if t.kind == "struct" else "false"))
            return
        form = result_form(member.result, op)
        if form.record:
            w("%s%s out = %s;" % (pad, form.record, form.record_init))
            args.append("&out")
        call = "host.%s(%s)" % (member.entries[0], ", ".join(args))
        value = "out" if form.record else "result"
        if form.native == "void":
            w("%s%s;" % (pad, call))
        else:
            w("%s%s result = %s;" % (pad, form.native, call))
        refs = [i for i, p in enumerate(member.params) if p.ref]
        outs = [(i, out_form(member.params[i].kind)) for i in refs]
        if form.native == "ClrPyObject" and not form.record and not refs:
            pass  # fn_take_finished_result does the error test
        else:
            w("%sif (fn_clr_error_pending()) {" % pad)
            if form.discard:
                w("%s    %s;" % (pad, form.discard.format(value)))
            for i, out in outs:
                if out.discard:
                    w("%s    %s;" % (pad, out.discard.format("r%d" % i)))
            if form.native == "ClrPyObject" and not form.record:
                w("%s    Py_XDECREF(static_cast<PyObject*>(%s));" % (pad, value))
            w("%s    return nullptr;" % pad)
            w("%s}" % pad)
        if not refs:
            w("%sreturn %s;" % (pad, form.convert.format(value)))
            return
        # The out-values fill the stack from the bottom and the result sits on
        # top: each hand-over to a list raises the count past exactly the value
        # it gave away, so a failure releases only what is still held.
        k = len(refs)
        w("%sPyTrPyObjStack<%d> values;" % (pad, k + 1))
        self.convert_or_discard(pad, "values[%d]" % k, form.convert.format(value), outs)
        for n, (i, out) in enumerate(outs):
            self.convert_or_discard(pad, "values[%d]" % n, out.convert.format("r%d" % i), outs[n + 1:])
        for n, i in enumerate(refs):
            w("%sif (fn_push_parbyref_outvalue(b%d.list, values[%d]) < 0) return nullptr;" % (pad, i, n))
            w("%s++values;" % pad)
        w("%s++values;" % pad)
        w("%sreturn values[%d];" % (pad, k))

    def convert_or_discard(self, pad, target, conversion, later):
        """Converts into a stack slot; on failure the raw out-values not yet
        converted are released before returning."""
        discards = [out.discard.format("r%d" % i) for i, out in later if out.discard]
        if not discards:
            self.w("%sif (!(%s = %s)) return nullptr;" % (pad, target, conversion))
            return
        self.w("%sif (!(%s = %s)) {" % (pad, target, conversion))
        for d in discards:
            self.w("%s    %s;" % (pad, d))
        self.w("%s    return nullptr;" % pad)
        self.w("%s}" % pad)

    def method_name(self, member):
        family = "mgfn" if member.overloads > 1 else "mtfn"
        return self.t.fn(family, "000_%s_%s" % (member.python, self.t.H))

    def method(self, group):
        t, w = self.t, self.w
        first = group[0]
        name = self.method_name(first)
        if first.handwritten:
            return
        noargs = len(group) == 1 and not first.params
        if noargs:
            w("PyObject* %s(PyObject* self, PyObject*) {" % name)
        else:
            w("PyObject* %s(PyObject* self, PyObject* args, PyObject* kwargs) {" % name)
        if first.static:
            w("    (void)self;")
            w("    if (%s()) return nullptr;" % t.gate)
        self.overloads_body(group, "nullptr", "fn_handle_of(self)")
        w("}")
        w()

    def overloads_body(self, group, fail_value, handle_expr):
        w = self.w
        if len(group) == 1:
            parse = self.slots_and_parse(group[0], 4, fail_value)
            if parse:
                w("    if (!%s) return %s;" % (parse, fail_value))
            self.call_and_finish(group[0], 4, handle_expr, group[0].static)
            return
        w("    PyOverloadMessages messages;")
        for member in group:
            w("    {  // %s" % member.entries[0])
            parse = self.slots_and_parse(member, 8, fail_value)
            w("        if (%s) {" % parse)
            self.call_and_finish(member, 12, handle_expr, member.static)
            w("        }")
            w("        if (!messages.take_pending()) return %s;" % fail_value)
            w("    }")
        w("    messages.raise_all();")
        w("    return %s;" % fail_value)

    def construction(self):
        t, w = self.t, self.w
        w("static PyObject* %s(PyTypeObject* type, PyObject*, PyObject*) {" % t.fn("tpsb", "tp_new_" + t.H))
        w("    if (%s()) return nullptr;" % t.gate)
        w("    PyObject* self = PyType_GenericNew(type, nullptr, nullptr);")
        w("    if (self) fn_set_handle_of(self, nullptr);")
        w("    return self;")
        w("}")
        w()
        if t.ctors:
            w("static int %s(PyObject* self, PyObject* args, PyObject* kwargs) {" % t.fn("tpsb", "tp_init_" + t.H))
            self.overloads_body(t.ctors, "-1", None)
            w("}")
            w()

    def prop_fn(self, family, member, which):
        return self.t.fn(family, "000_%s_%s_%s" % (which, member.python, self.t.H))

    def properties(self):
        t, w = self.t, self.w
        for prop in t.properties + t.static_properties:
            if prop.pending or prop.handwritten:
                continue
            static = prop.static
            family = "spvg" if static else "pafn"
            getter, setter = prop.entries[0], prop.entries[1] if prop.writable else None
            op = "%s.%s" % (t.name, getter)
            form = result_form(prop.result, op)
            first = "PyObject*" if not static else "PyObject*"
            w("PyObject* %s(%s self, void*) {" % (self.prop_fn(family, prop, "get"), first))
            if static:
                w("    (void)self;")
                w("    if (%s()) return nullptr;" % t.gate)
            args = [] if static else ["fn_handle_of(self)"]
            w("    const %s& host = %s::get_instance();" % (t.host, t.host))
            if form.record:
                w("    %s out = %s;" % (form.record, form.record_init))
                args.append("&out")
            call = "host.%s(%s)" % (getter, ", ".join(args))
            value = "out" if form.record else "result"
            if form.native == "void":
                w("    %s;" % call)
            else:
                w("    %s result = %s;" % (form.native, call))
            if not (form.native == "ClrPyObject" and not form.record):
                w("    if (fn_clr_error_pending()) {")
                if form.discard:
                    w("        %s;" % form.discard.format(value))
                w("        return nullptr;")
                w("    }")
            w("    return %s;" % form.convert.format(value))
            w("}")
            w()
            if not setter:
                continue
            aform = arg_form(prop.setter_kind)
            if static:
                w("PyObject* %s(PyObject*, PyObject* value) {" % self.prop_fn(family, prop, "set"))
                w("    if (%s()) return nullptr;" % t.gate)
                fail = "nullptr"
            else:
                w("int %s(PyObject* self, PyObject* value, void*) {" % self.prop_fn(family, prop, "set"))
                w("    if (!value) return fn_refuse_property_delete(%s, %s);" % (c_string(prop.python), c_string(t.full_name)))
                fail = "-1"
            w("    %s slot%s;" % (aform.slot, (" = " + aform.init) if aform.init else ""))
            w("    if (!%s(value, &slot)) return %s;" % (aform.converter, fail))
            args = ([] if static else ["fn_handle_of(self)"]) + [aform.lend.format("slot")]
            w("    %s::get_instance().%s(%s);" % (t.host, setter, ", ".join(args)))
            if static:
                w("    if (fn_clr_error_pending()) return nullptr;")
                w("    Py_RETURN_NONE;")
            else:
                w("    return fn_clr_error_pending() ? -1 : 0;")
            w("}")
            w()

    def indexer(self):
        t, w = self.t, self.w
        if not t.indexer:
            return
        element = out_form(t.indexer.result)
        w("PyObject* %s(PyObject* self, Py_ssize_t index) {" % t.fn("bltp", "sq_item_" + t.H))
        w("    if (index < INT32_MIN || index > INT32_MAX) {")
        w('        PyErr_Format(PyExc_OverflowError, "the index (%zi) is out of the INT32 range", index);')
        w("        return nullptr;")
        w("    }")
        w("    %s element = nullptr;" % element.slot)
        w("    int32_t status = %s::get_instance().sq_item(fn_handle_of(self), static_cast<int32_t>(index), &element);" % t.host)
        # Past the end, .NET answers 2 and leaves nothing behind.
        w("    if (status == 2 && !PyErr_Occurred()) {")
        w("        %s;" % element.discard.format("element"))
        w('        PyErr_SetString(PyExc_IndexError, "list index out of range");')
        w("        return nullptr;")
        w("    }")
        w("    if (fn_clr_call_failed(status == 0, %s)) {" % c_string(t.name + ".btp_SqGetItem"))
        w("        %s;" % element.discard.format("element"))
        w("        return nullptr;")
        w("    }")
        w("    return %s;" % element.convert.format("element"))
        w("}")
        w()

    # -- cast helpers --
    def cast_helpers(self):
        t, w = self.t, self.w
        host = "%s::get_instance()" % t.host
        op = lambda n: c_string("%s.%s" % (t.name, n))
        w("static PyObject* %s(PyObject*, PyObject*) {" % t.fn("blts", "000_type_of_" + t.H))
        w("    if (%s()) return nullptr;" % t.gate)
        w("    ClrHandle type = nullptr;")
        w("    if (fn_clr_call_failed(%s.btp_TypeOf(&type) != 0, %s)) return nullptr;" % (host, op("btp_TypeOf")))
        w("    return static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(type));")
        w("}")
        w()
        w("static PyObject* %s(PyObject*, PyObject* value) {" % t.fn("blts", "000_cast_to_" + t.H))
        w("    if (%s()) return nullptr;" % t.gate)
        w("    VariantArg arg{0, 0, nullptr};")
        w("    if (!fn_conv_py_obj_to_clr_gen_handle(value, &arg)) return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr));")
        w("    ClrHandle out = nullptr;")
        w("    int32_t status = %s.btp_CastTo(&arg, &out);" % host)
        w("    return fn_make_class_cast_result(status, out, &%s, %s);" % (t.tyds, op("btp_CastTo")))
        w("}")
        w()
        w("static PyObject* %s(PyObject*, PyObject*) {" % t.fn("blts", "000_cast_from_" + t.H))
        w("    return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr));")
        w("}")
        w()
        w("static PyObject* %s(PyObject*, PyObject* obj) {" % t.fn("blts", "000_reinterpret_obj_" + t.H))
        if t.kind == "interface":
            w('    PyErr_Format(PyExc_TypeError, "cannot convert from  \'%%.100s\' to \'%%.100s\'", Py_TYPE(obj)->tp_name, %s);'
              % c_string(t.full_name))
            w("    return nullptr;")
        else:
            w("    if (%s()) return nullptr;" % t.gate)
            w("    ClrHandle handle = nullptr;")
            w("    if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(obj, &handle)) {")
            w('        PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",')
            w("                     Py_TYPE(obj)->tp_name);")
            w("        return nullptr;")
            w("    }")
            w("    ClrHandle out = nullptr;")
            w("    if (fn_clr_call_failed(%s.btp_ReInterpretObj(handle, &out) != 0, %s)) {" % (host, op("btp_ReInterpretObj")))
            w("        fn_release_clr_handle(out);")
            w("        return nullptr;")
            w("    }")
            w("    return fn_conv_clr_clsobj_to_py_clsobj(out, &%s);" % t.tyds)
        w("}")
        w()
        by_variant = t.kind in ("interface", "struct")
        for helper in ("cast_as", "is_assignable"):
            w("static PyObject* %s(PyObject*, PyObject* value) {" % t.fn("blts", "000_%s_%s" % (helper, t.H)))
            w("    if (%s()) return nullptr;" % t.gate)
            refused = ("static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr))" if helper == "cast_as"
                       else "(Py_INCREF(Py_False), Py_False)")
            if by_variant:
                w("    VariantArg arg{0, 0, nullptr};")
                w("    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(value, &arg)) return %s;" % refused)
                source = "&arg"
            else:
                w("    ClrHandle handle = nullptr;")
                w("    if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) return %s;" % refused)
                source = "handle"
            if helper == "cast_as":
                w("    ClrHandle out = nullptr;")
                w("    int32_t status = %s.btp_CastAs(%s, &out);" % (host, source))
                w("    return fn_make_class_cast_result(status, out, &%s, %s);" % (t.tyds, op("btp_CastAs")))
            else:
                w("    int32_t assignable = %s.btp_IsAssignable(%s);" % (host, source))
                w("    if (fn_clr_error_pending()) return nullptr;")
                w("    return PyBool_FromLong(assignable != 0);")
            w("}")
            w()

    # -- tables and the type object --
    def tables(self):
        t, w = self.t, self.w
        methods = []
        n = t.list_element
        if n:
            for name, flags in (("extend", 8), ("insert", 1), ("pop", 1), ("index", 1), ("count", 8), ("sort", 3),
                                ("reverse", 4), ("copy", 4)):
                methods.append((name, "wrpPygn_bltp_%s_ilist_%s" % (n, name), str(flags)))
            for name, flags in (("append", 8), ("remove", 8), ("clear", 4), ("contains", 8)):
                methods.append((name, "wrpPygn_bltp_%s_icol_%s" % (n, name), str(flags)))
        if t.disposable:
            methods.append(("__enter__", "wrpPye_bltp_idisposable_enter", "METH_NOARGS"))
            methods.append(("__exit__", "wrpPye_bltp_idisposable_exit", "METH_VARARGS"))
        for group in t.method_groups():
            first = group[0]
            if first.pending:
                continue
            noargs = len(group) == 1 and not first.params
            flags = "METH_NOARGS" if noargs else METH_VARARGS_KW
            if first.static:
                flags += " | METH_STATIC"
            methods.append((first.python, self.method_name(first), flags))
        methods.append(("get_type", "wrapClrStruct_get_type" if t.kind == "struct" else "wrapClrObject_get_type",
                        "METH_NOARGS"))
        for prop in t.static_properties:
            if prop.writable and not prop.pending:
                methods.append(("set_" + prop.python, self.prop_fn("spvg", prop, "set"), "METH_O | METH_STATIC"))
        for helper, flags in (("type_of", "METH_NOARGS | METH_STATIC"), ("cast_to", "METH_O | METH_STATIC"),
                              ("cast_from", "METH_O"), ("reinterpret_obj", "METH_O | METH_STATIC"),
                              ("cast_as", "METH_O | METH_STATIC"), ("is_assignable", "METH_O | METH_STATIC")):
            methods.append(("_" + helper, t.fn("blts", "000_%s_%s" % (helper, t.H)), flags))
        w("static PyMethodDef %s[] = {" % t.fn("tymd", t.H))
        for name, fn, flags in methods:
            w("    {%s, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(%s)), %s, nullptr}," % (c_string(name), fn, flags))
        w("    {nullptr, nullptr, 0, nullptr}};")
        w()
        props = []
        if t.has_collection_protocol and n:
            props.append(("length", "wrpPygn_bltp_%s_icol_length" % n, "nullptr"))
        for prop in t.properties:
            if prop.pending:
                continue
            setter = self.prop_fn("pafn", prop, "set") if prop.writable else "nullptr"
            props.append((prop.python, self.prop_fn("pafn", prop, "get"), setter))
        self.has_props = bool(props)
        if props:
            w("static PyGetSetDef %s[] = {" % t.fn("typd", t.H))
            for name, getter, setter in props:
                w("    {%s, %s, %s, nullptr, nullptr}," % (c_string(name), getter, setter))
            w("    {nullptr, nullptr, nullptr, nullptr, nullptr}};")
            w()
        if t.static_properties:
            statics = [p for p in t.static_properties if not p.pending]
            w("static PyGetSetDef %s[] = {" % t.fn("tysg", t.H))
            for prop in statics:
                w("    {%s, reinterpret_cast<getter>(%s), nullptr, nullptr, nullptr}," % (c_string(prop.python), self.prop_fn("spvg", prop, "get")))
            w("    {nullptr, nullptr, nullptr, nullptr, nullptr}};")
            w()
            w("int %s() {" % t.fn("eypi", "")[:-1])
            w("    for (PyGetSetDef* def = %s; def->name; ++def) {" % t.fn("tysg", t.H))
            w("        PyObject* descr = PyShDescr_NewStaticField(&%s, def);" % t.tyds)
            w("        if (!descr || PyDict_SetItemString(%s.tp_dict, def->name, descr) < 0) {" % t.tyds)
            w("            Py_XDECREF(descr);")
            w("            PyShlErr_TypeInitializationInternalError(-1020, %s, def->name);" % c_string(t.full_name))
            w("            return -1;")
            w("        }")
            w("        Py_DECREF(descr);")
            w("    }")
            w("    return 0;")
            w("}")
            w()
        if n:
            w("static PySequenceMethods %s = {" % t.fn("tysd", t.H))
            w("    wrpPygn_bltp_%s_icol_sq_length, wrpPygn_bltp_%s_ilist_sq_concat, wrpPygn_bltp_%s_ilist_sq_repeat," % (n, n, n))
            w("    wrpPygn_bltp_%s_ilist_sq_item, nullptr, wrpPygn_bltp_%s_ilist_sq_ssitem, nullptr," % (n, n))
            w("    wrpPygn_bltp_%s_icol_sq_contains, wrpPygn_bltp_%s_ilist_sq_inplace_concat," % (n, n))
            w("    wrpPygn_bltp_%s_ilist_sq_inplace_repeat};" % n)
            w("static PyMappingMethods %s = {" % t.fn("tygd", t.H))
            w("    wrpPygn_bltp_%s_icol_sq_length, wrpPygn_bltp_%s_ilist_mp_subscript, wrpPygn_bltp_%s_ilist_mp_ssubscript};" % (n, n, n))
            w()
        elif t.indexer:
            w("static PySequenceMethods %s = {nullptr, nullptr, nullptr, %s};" % (t.fn("tysd", t.H), t.fn("bltp", "sq_item_" + t.H)))
            w()

    def type_object(self):
        t, w = self.t, self.w
        struct = t.kind == "struct"
        prefix = "wrapClrStruct" if struct else "wrapClrObject"
        n = t.list_element
        seq = "&" + t.fn("tysd", t.H) if (n or t.indexer) else "nullptr"
        mapping = "&" + t.fn("tygd", t.H) if n else "nullptr"
        if n:
            iterator = "wrpPygn_bltp_%s_iterable_iter" % n
        elif t.iterable_only:
            iterator = "wrpPye_bltp_iterable_iter"
        else:
            iterator = "nullptr"
        if isinstance(t.base, ClassType):
            base = "&" + t.base.tyds
        elif t.base:
            base = "&" + kinds.INTEROP_TYPE_OBJECTS[t.base]
        else:
            base = "nullptr"
        init = t.fn("tpsb", "tp_init_" + t.H) if t.ctors else "wrapClrObject_tp_init_fault"
        props = t.fn("typd", t.H) if self.has_props else "nullptr"
        w("PyTypeObject %s = {" % t.tyds)
        w("    PyVarObject_HEAD_INIT(nullptr, 0) %s, sizeof(PyClrObject), 0," % c_string(t.full_name))
        w("    %s_tp_dealloc, 0, nullptr, nullptr, nullptr,  // dealloc, vectorcall, getattr, setattr, async" % prefix)
        w("    %s_str, nullptr, %s, %s,  // repr, number, sequence, mapping" % (prefix, seq, mapping))
        w("    %s_hash, nullptr, nullptr, nullptr, nullptr, nullptr,  // hash, call, str, getattro, setattro, buffer" % prefix)
        w("    0, nullptr, nullptr, nullptr,  // flags, doc, traverse, clear")
        w("    %s_tp_richcompare, 0, %s, nullptr,  // richcompare, weaklist, iter, iternext" % (prefix, iterator))
        w("    %s, nullptr, %s, %s,  // methods, members, getset, base" % (t.fn("tymd", t.H), props, base))
        w("    nullptr, nullptr, nullptr, 0,  // dict, descr_get, descr_set, dictoffset")
        w("    %s, nullptr, %s};" % (init, t.fn("tpsb", "tp_new_" + t.H)))
        w()

    def emit(self):
        t = self.t
        self.w("// ---- %s " % t.net_name + "-" * max(4, 70 - len(t.net_name)))
        self.host_class()
        self.validity()
        self.construction()
        for group in t.method_groups():
            if not group[0].pending:
                self.method(group)
        self.properties()
        self.indexer()
        self.cast_helpers()
        self.converters()
        self.tables()
        self.type_object()


def btp_signature(t, name):
    enum = t.kind == "enum"
    value = "uint8_t" if enum and t.unsigned8 else "int32_t"
    out = "%s* out" % value if enum else "ClrHandle* out"
    by_variant = t.kind in ("interface", "struct")
    source = "const VariantArg* arg" if by_variant else "ClrHandle object"
    return {
        "btp_TypeOf": ("int32_t", ["ClrHandle* type"]),
        "btp_CastTo": ("int32_t", ["const VariantArg* arg", out]),
        "btp_ReInterpretObj": ("int32_t", ["ClrHandle object", out]),
        "btp_AsUniEnum": ("int32_t", ["%s value" % value, "ClrHandle* out"]),
        "btp_CastAs": ("int32_t", [source, out]),
        "btp_IsAssignable": ("int32_t", [source]),
        "btp_GetType": ("int32_t", ["%s value" % value, "ClrHandle* type"]),
    }[name]


def emit_host_class_head(w, host):
    """The start of a host class: the singleton accessor every host shares."""
    w("class %s : public PyHostClassBase {" % host)
    w("public:")
    w("    static const %s& get_instance() {" % host)
    w("        static const %s instance;" % host)
    w("        return instance;")
    w("    }")


# ---- enumerations ---------------------------------------------------------------------
def emit_enum(e, out):
    w = out.append
    slot = "wrpPy_ecls_%s_%s" % (e.H, e.name)
    value = "uint8_t" if e.unsigned8 else "int32_t"
    w("// ---- %s " % e.net_name + "-" * max(4, 70 - len(e.net_name)))
    emit_host_class_head(w, e.host)
    slots = []
    for entry in e.entries:
        ret, params = btp_signature(e, entry.name)
        names = [p.rsplit(" ", 1)[1] for p in params]
        w("    %s %s(%s) const { return m_%s(%s); }" % (ret, entry.name, ", ".join(params), entry.name, ", ".join(names)))
        slots.append("    %s (*m_%s)(%s) = nullptr;" % (ret, entry.name, ", ".join(p.rsplit(" ", 1)[0] for p in params)))
    w("private:")
    w("    %s() : PyHostClassBase(%s) {" % (e.host, c_string(e.delegate)))
    w("        (void)(" + "\n            && ".join("set_method_ptr(%s, m_%s)" % (c_string(x.name), x.name) for x in e.entries) + ");")
    w("    }")
    w("\n".join(slots))
    w("};")
    w("")
    w("// The class, with a reference of its own: deleting the module attribute")
    w("// must not leave the converters with a freed class.")
    w("PyObject* %s = nullptr;" % slot)
    w("")
    w("static const PyHostState& wrpPy_hsst_%s_%s() {" % (e.H, e.name))
    w("    static const PyHostState state = [] {")
    w("        PyHostState s;")
    w("        const %s& host = %s::get_instance();" % (e.host, e.host))
    w("        s.not_valid = host.is_not_valid();")
    w("        s.text = host.error_msg();")
    w("        return s;")
    w("    }();")
    w("    return state;")
    w("}")
    w("")
    w("bool %s() {" % e.gate)
    w("    const PyHostState& state = wrpPy_hsst_%s_%s();" % (e.H, e.name))
    w("    if (state.not_valid) fn_raise_host_state(state);")
    w("    return state.not_valid;")
    w("}")
    w("")
    member_fn = "wrpPy_bltp_%s_%s_member_of" % (e.H, e.name)
    make = "PyLong_FromUnsignedLong(static_cast<unsigned long>(value))" if e.unsigned8 else "PyLong_FromLong(value)"
    w("static PyObject* %s(long value) {" % member_fn)
    w("    return fn_enum_member_of(%s, %s);" % (slot, make))
    w("}")
    w("")
    w("int %s(PyObject* obj, void* out) {" % e.arg_converter)
    w("    if (!%s || !PyObject_TypeCheck(obj, reinterpret_cast<PyTypeObject*>(%s))) return fn_refuse_argument(%s, obj);"
      % (slot, slot, c_string(e.name)))
    w("    long value = PyLong_AsLong(obj);")
    w("    if (value == -1 && PyErr_Occurred()) return 0;")
    if e.base == "IntFlag":
        # Combinations and complements are bit patterns of the 32-bit value;
        # wider ones would lose bits on the way.
        w("    if (value < INT32_MIN || value > static_cast<long>(UINT32_MAX)) {")
        w('        PyErr_Format(PyExc_OverflowError, "value \'%li\' is out of the INT32 range", value);')
        w("        return 0;")
        w("    }")
    w("    *static_cast<%s*>(out) = static_cast<%s>(value);" % (value, value))
    w("    return 1;")
    w("}")
    w("")
    w("PyObject* %s(%s value) { return %s(value); }" % (e.result_converter, value, member_fn))
    w("")
    host = "%s::get_instance()" % e.host
    op = lambda n: c_string("%s.%s" % (e.name, n))

    def fn(helper):
        return "wrpPy_blts_%s_%s_000_%s_%s" % (e.H, e.name, helper, e.H)

    w("static PyObject* %s(PyObject*, PyObject*) {" % fn("type_of"))
    w("    if (%s()) return nullptr;" % e.gate)
    w("    ClrHandle type = nullptr;")
    w("    if (fn_clr_call_failed(%s.btp_TypeOf(&type) != 0, %s)) return nullptr;" % (host, op("btp_TypeOf")))
    w("    return static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(type));")
    w("}")
    w("")
    w("static PyObject* %s(PyObject*, PyObject* value) {" % fn("cast_to"))
    w("    if (%s()) return nullptr;" % e.gate)
    w("    VariantArg arg{0, 0, nullptr};")
    w("    if (!fn_conv_py_obj_to_clr_gen_handle(value, &arg)) return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr));")
    w("    %s out = 0;" % value)
    w("    int32_t status = %s.btp_CastTo(&arg, &out);" % host)
    w("    return fn_make_enum_cast_result(status, out, %s, %s);" % (member_fn, op("btp_CastTo")))
    w("}")
    w("")
    w("static PyObject* %s(PyObject*, PyObject*) {" % fn("cast_from"))
    w("    return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr));")
    w("}")
    w("")
    w("static PyObject* %s(PyObject*, PyObject* obj) {" % fn("reinterpret_obj"))
    w("    if (%s()) return nullptr;" % e.gate)
    w("    ClrHandle handle = nullptr;")
    w("    if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(obj, &handle)) {")
    w('        PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",')
    w("                     Py_TYPE(obj)->tp_name);")
    w("        return nullptr;")
    w("    }")
    w("    %s out = 0;" % value)
    w("    if (fn_clr_call_failed(%s.btp_ReInterpretObj(handle, &out) != 0, %s)) return nullptr;" % (host, op("btp_ReInterpretObj")))
    w("    return %s(out);" % member_fn)
    w("}")
    w("")
    for helper, entry, conv in (("as_uni_enum", "btp_AsUniEnum", "wrpPyl_convcaps_clr_to_py_738AFABA_Enum"),
                                ("get_type", "btp_GetType", "wrpPyl_convcaps_clr_to_py_C08ECFAB_Type")):
        w("static PyObject* %s(PyObject* self, PyObject*) {" % fn(helper))
        w("    if (%s()) return nullptr;" % e.gate)
        if e.unsigned8:
            w("    unsigned long value = PyLong_AsUnsignedLong(self);")
            w("    if (value == static_cast<unsigned long>(-1) && PyErr_Occurred()) return nullptr;")
        else:
            w("    long value = PyLong_AsLong(self);")
            w("    if (value == -1 && PyErr_Occurred()) return nullptr;")
        w("    ClrHandle handle = nullptr;")
        w("    if (fn_clr_call_failed(%s.%s(static_cast<%s>(value), &handle) != 0, %s)) return nullptr;" % (host, entry, value, op(entry)))
        w("    return static_cast<PyObject*>(%s(handle));" % conv)
        w("}")
        w("")
    for helper in ("cast_as", "is_assignable"):
        w("static PyObject* %s(PyObject*, PyObject* value) {" % fn(helper))
        w("    if (%s()) return nullptr;" % e.gate)
        w("    ClrHandle handle = nullptr;")
        if helper == "cast_as":
            w("    if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr));")
            w("    %s out = 0;" % value)
            w("    int32_t status = %s.btp_CastAs(handle, &out);" % host)
            w("    return fn_make_enum_cast_result(status, out, %s, %s);" % (member_fn, op("btp_CastAs")))
        else:
            w("    if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) Py_RETURN_FALSE;")
            w("    int32_t assignable = %s.btp_IsAssignable(handle);" % host)
            w("    if (fn_clr_error_pending()) return nullptr;")
            w("    return PyBool_FromLong(assignable != 0);")
        w("}")
        w("")
    w("static PyMethodDef wrpPy_amml_%s_%s[] = {" % (e.H, e.name))
    for helper, flags in (("type_of", "METH_NOARGS | METH_STATIC"), ("cast_to", "METH_O | METH_STATIC"),
                          ("cast_from", "METH_O"), ("reinterpret_obj", "METH_O | METH_STATIC"),
                          ("as_uni_enum", "METH_NOARGS"), ("cast_as", "METH_O | METH_STATIC"),
                          ("is_assignable", "METH_O | METH_STATIC"), ("get_type", "METH_NOARGS")):
        name = helper if helper == "get_type" else "_" + helper
        w("    {%s, %s, %s, nullptr}," % (c_string(name), fn(helper), flags))
    w("    {nullptr, nullptr, 0, nullptr}};")
    w("")
    w("static const PyEnumMemberDef wrpPy_emdf_%s_%s[] = {" % (e.H, e.name))
    for name, v in e.members:
        w("    {%s, %dLL}," % (c_string(name), v))
    w("};")
    w("")
    w("PyObject* wrpPy_eypi_%s_%s() {" % (e.H, e.name))
    w("    PyObject* cls = fn_build_enum_class(%s, %s, %s, %s, wrpPy_emdf_%s_%s, %d, wrpPy_amml_%s_%s);" % (
        c_string(e.name), c_string(e.module.name), "true" if e.base == "IntFlag" else "false",
        "true" if e.unsigned8 else "false", e.H, e.name, len(e.members), e.H, e.name))
    w("    if (!cls) return nullptr;")
    w("    Py_INCREF(cls);")
    w("    Py_XSETREF(%s, cls);" % slot)
    w("    return cls;")
    w("}")
    w("")


# ---- modules ----------------------------------------------------------------------------
def emit_module_init(module, out):
    w = out.append
    mname = c_string(module.name)
    w("// ---- the module %s " % module.name + "-" * 20)
    if module.parent is None:
        w("static PyMethodDef %s[] = {" % module.def_name.replace("mlds", "mlmd"))
        w('    {"get_pyinstaller_hook_dirs", wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs, METH_NOARGS,')
        w('     "Function required by PyInstaller. Returns paths to module\\n"')
        w('     "PyInstaller hooks. Not intended to be called explicitly.\\n\\n"},')
        w("    {nullptr, nullptr, 0, nullptr}};")
    else:
        w("static PyMethodDef %s[] = {{nullptr, nullptr, 0, nullptr}};" % module.def_name.replace("mlds", "mlmd"))
    w("PyModuleDef %s = {PyModuleDef_HEAD_INIT, %s, nullptr, -1, %s, nullptr, nullptr, nullptr, nullptr};"
      % (module.def_name, mname, module.def_name.replace("mlds", "mlmd")))
    w("")
    w("PyObject* %s() {" % module.init_name)
    w("    PyObject* module = PyModule_Create2(&%s, 1013);" % module.def_name)
    w("    if (!module) {")
    w("        PyShlErr_ModuleInitializationInternalError(-1003, %s);" % mname)
    w("        return nullptr;")
    w("    }")
    if module.parent is None:
        w("    if (fn_add_descriptor_types(module) < 0) return Py_DECREF(module), nullptr;")
    for child in module.children:
        w("    {")
        w("        PyObject* child = %s();" % child.init_name)
        w("        if (!child || !fn_add_child_module(module, child, %s)) return Py_DECREF(module), nullptr;" % c_string(child.attribute))
        w("    }")
    interop = module.interop_types_used()
    if interop:
        names = ", ".join("&" + kinds.INTEROP_TYPE_OBJECTS[kinds.INTERFACES[i]] for i in interop)
        w("    for (PyTypeObject* type : {%s})" % names)
        w("        if (!fn_ready_type(type)) return Py_DECREF(module), nullptr;")
    if module.types:
        w("    for (PyTypeObject* type : {%s})" % ", ".join("&" + t.tyds for t in module.types))
        w("        if (!fn_ready_type(type)) return Py_DECREF(module), nullptr;")
    for e in module.enums:
        w("    if (!fn_add_enum(module, %s, %s, %s, wrpPy_eypi_%s_%s())) return Py_DECREF(module), nullptr;"
          % (mname, c_string(e.full_name), c_string(e.name), e.H, e.name))
    if module.types:
        w("    static const PyTypeRegistration registrations[] = {")
        for t in module.types:
            ifcs = ["&" + kinds.INTEROP_TYPE_OBJECTS[kinds.INTERFACES[i]] for i in t.interfaces]
            w("        {&%s, %s, %s, %s, %d, {%s}}," % (t.tyds, c_string(t.name), c_string(t.net_name),
                                                    "true" if t.kind == "struct" else "false", len(ifcs), ", ".join(ifcs)))
        w("    };")
        w("    for (const PyTypeRegistration& entry : registrations) {")
        w("        if (!fn_register_type(module, %s, entry)) return Py_DECREF(module), nullptr;" % mname)
        statics = [t for t in module.types if t.kind == "static" and t.static_properties]
        for t in statics:
            w("        if (entry.type == &%s && %s() < 0) return Py_DECREF(module), nullptr;" % (t.tyds, t.fn("eypi", "")[:-1]))
        w("    }")
    w("    if (!fn_finish_module(module, %s, %s, %s)) return Py_DECREF(module), nullptr;"
      % (mname, c_string(module.package_name), "true" if module.package else "false"))
    w("    return module;")
    w("}")
    w("")


def emit_header(api):
    out = ["// Generated from the API descriptions; do not edit.", "#pragma once", "",
           '#include "runtime/generated_support.h"', ""]
    for t in api.types:
        if isinstance(t, EnumType):
            v = "uint8_t" if t.unsigned8 else "int32_t"
            out.append("PyObject* wrpPy_eypi_%s_%s();" % (t.H, t.name))
            out.append("int %s(PyObject* obj, void* out);" % t.arg_converter)
            out.append("PyObject* %s(%s value);" % (t.result_converter, v))
            out.append("bool %s();" % t.gate)
            out.append("extern PyObject* wrpPy_ecls_%s_%s;" % (t.H, t.name))
        else:
            out.append("extern PyTypeObject %s;" % t.tyds)
            out.append("bool %s();" % t.gate)
            out.append("bool %s(std::string& text);" % t.query)
            out.append("int %s(PyObject* obj, void* out);" % t.arg_converter)
            if t.kind == "interface":
                out.append("PyObject* %s(const PyObjectOutArg* result);" % t.result_converter)
            else:
                out.append("PyObject* %s(ClrHandle handle);" % t.result_converter)
            if t.static_properties:
                out.append("int %s();" % t.fn("eypi", "")[:-1])
            for m in t.members:
                if m.handwritten and not m.pending:
                    out.append(handwritten_prototype(t, m))
    out += emit_generic.declarations(api, api.list_elements)
    for module in api.modules:
        out.append("PyObject* %s();" % module.init_name)
    out.append("PyObject* wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs(PyObject* self, PyObject* ignored);")
    return "\n".join(out) + "\n"


def handwritten_prototype(t, m):
    em = TypeEmitter(t, [])
    if m.kind == "method":
        noargs = m.overloads == 1 and not m.params
        return ("PyObject* %s(PyObject* self, PyObject*);" if noargs else
                "PyObject* %s(PyObject* self, PyObject* args, PyObject* kwargs);") % em.method_name(m)
    if m.kind == "property":
        family = "spvg" if m.static else "pafn"
        text = "PyObject* %s(PyObject* self, void*);" % em.prop_fn(family, m, "get")
        if m.writable:
            text += ("\nPyObject* %s(PyObject*, PyObject* value);" if m.static else
                     "\nint %s(PyObject* self, PyObject* value, void*);") % em.prop_fn(family, m, "set")
        return text
    return ""


def emit_module_file(api, module):
    out = ["// Generated from the API descriptions of %s; do not edit." % module.namespace, "",
           '#include "velto_generated.h"', "", "#include <cstdint>", ""]
    for t in module.types:
        TypeEmitter(t, out).emit()
    for e in module.enums:
        emit_enum(e, out)
    emit_module_init(module, out)
    return "\n".join(out) + "\n"
