"""The module's C++ of one class-like type: its host class and validity, its
traits record, its methods, properties and indexer, and its tables and type
object."""
from . import kinds
from .model import ClassType
from .value_forms import (arg_form, c_string, enum_guards, native_params, out_form, overload_shape, pass_args,
                          result_form)

METH_VARARGS_KW = "METH_VARARGS | METH_KEYWORDS"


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
        m = entry.member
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
        emit_host_class(self.w, self.t, [(e.name, "sq_item" if e.role == "sq_item" else e.name, self.entry_signature(e))
                                         for e in self.t.entries if e.role != "btp"])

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
        create = t.fn("uafn", "create_aggregate_host_state_" + t.H)
        w("PyHostState %s() { return fn_aggregate_host_state(%s::get_instance(), {%s}); }"
          % (create, t.host, ", ".join(self.dependencies())))
        w("bool %s(std::string& text) { return fn_query_host_state(fn_host_state<%s>(), text); }" % (t.query, create))
        w("bool %s() { return fn_gate_host_state(fn_host_state<%s>()); }" % (t.gate, create))
        w()

    # -- traits, converters --
    def traits(self):
        t, w = self.t, self.w
        kind = {"class": "Class", "static": "Static", "interface": "Interface", "struct": "Struct"}[t.kind]
        w("struct %s {" % traits_name(t))
        w("    using Host = %s;" % t.host)
        w("    static constexpr PyWrappedKind kind = PyWrappedKind::%s;" % kind)
        w("    static constexpr const char* name = %s;" % c_string(t.name))
        w("    static constexpr const char* full_name = %s;" % c_string(t.full_name))
        w("    static PyTypeObject* type() { return &%s; }" % t.tyds)
        w("    static bool gate() { return %s(); }" % t.gate)
        w("};")
        w("int %s(PyObject* obj, void* out) { return PyWrappedType<%s>::from_python(obj, out); }"
          % (t.arg_converter, traits_name(t)))
        if t.kind == "interface":
            w("PyObject* %s(const PyObjectOutArg* result) { return PyWrappedType<%s>::to_python(result); }"
              % (t.result_converter, traits_name(t)))
        else:
            w("PyObject* %s(ClrHandle handle) { return PyWrappedType<%s>::to_python(handle); }"
              % (t.result_converter, traits_name(t)))
        w()

    # -- calls --
    def slots_and_parse(self, member, indent):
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
        call = "fn_parse_arguments(args, kwargs, %s, keywords%s)" % (fmt, "".join(", " + c for c in converters))
        return call

    def call_and_finish(self, member, indent, handle_expr, static, in_group=False):
        """The entry point call and the Python result (return statements);
        in a group, a constructor gives None for success."""
        w = self.w
        pad = " " * indent
        t = self.t
        op = "%s.%s" % (t.name, member.entries[0])
        w("%sconst %s& host = %s::get_instance();" % (pad, t.host, t.host))
        args = ([] if static or member.kind == "ctor" else [handle_expr]) + pass_args(member)
        if member.kind == "ctor":
            w("%sClrHandle handle = host.%s(%s);" % (pad, member.entries[0], ", ".join(args)))
            store = "fn_store_constructed(self, handle, %s, %s)" % (c_string(op), "true" if t.kind == "struct" else "false")
            w("%sreturn %s;" % (pad, "%s < 0 ? nullptr : (Py_INCREF(Py_None), Py_None)" % store if in_group else store))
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
        # All lists are written or none: a failure half-way would leave the
        # caller with some lists holding new values and others not.
        w("%sPyParamByRef* const refs[] = {%s};" % (pad, ", ".join("&b%d" % i for i in refs)))
        w("%sif (fn_push_parbyref_outvalues(refs, values.get_buffer(), %d) < 0) return nullptr;" % (pad, k))
        for _ in range(k + 1):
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
        if len(group) > 1:
            self.overload_functions(group)
        noargs = len(group) == 1 and not first.params
        if noargs:
            w("PyObject* %s(PyObject* self, PyObject*) {" % name)
        else:
            w("PyObject* %s(PyObject* self, PyObject* args, PyObject* kwargs) {" % name)
        if first.static:
            w("    (void)self;")
            w("    if (%s()) return nullptr;" % t.gate)
        else:
            self.disposed_guard("nullptr")
        self.overloads_body(group, "nullptr", "fn_handle_of(self)")
        w("}")
        w()
        if len(group) == 1 and first.offered:
            self.inherited_overload(first)

    def disposed_guard(self, fail_value):
        """A disposed wrapper refuses its members before .NET sees the call."""
        if self.t.disposable:
            self.w("    if (fn_refuse_disposed(self)) return %s;" % fail_value)

    def inherited_overload(self, member):
        """The method as one overload of a derived type's group, in the form
        of a group's overload: a failed parse answers fn_overload_not_parsed()."""
        w = self.w
        w("PyObject* %s(PyObject* self, PyObject* args, PyObject* kwargs) {" % inherited_overload_name(member))
        parse = self.slots_and_parse(member, 4)
        w("    if (!%s) return fn_overload_not_parsed();" % parse)
        self.call_and_finish(member, 4, "fn_handle_of(self)", False, in_group=True)
        w("}")
        w()

    def overload_name(self, member):
        return self.t.fn("mgfn", "%s_%s_%s_one" % (member.nnn, member.python or "tp_init", self.t.H))

    def overload_functions(self, group):
        """One function per overload of a group: parses, or answers
        fn_overload_not_parsed() with the parse error pending, then calls."""
        w = self.w
        for k, member in enumerate(group):
            if member.inherited:
                continue  # the base type's function serves
            w("static PyObject* %s(PyObject* self, PyObject* args, PyObject* kwargs) {  // %s"
              % (self.overload_name(member), member.entries[0]))
            if member.static:
                w("    (void)self;")
            for position, enum in enum_guards(group, k):
                w("    if (fn_leave_enum_member(args, %d, wrpPy_ecls_%s_%s)) return fn_overload_not_parsed();"
                  % (position, enum.H, enum.name))
            parse = self.slots_and_parse(member, 4)
            w("    if (!%s) return fn_overload_not_parsed();" % parse)
            self.call_and_finish(member, 4, "fn_handle_of(self)", member.static, in_group=True)
            w("}")
        w()

    def overloads_body(self, group, fail_value, handle_expr):
        w = self.w
        if len(group) == 1:
            parse = self.slots_and_parse(group[0], 4)
            if parse:
                w("    if (!%s) return %s;" % (parse, fail_value))
            self.call_and_finish(group[0], 4, handle_expr, group[0].static)
            return
        w("    static const PyOverload overloads[] = {")
        for member in group:
            if member.inherited:
                # The base's own method, tried in its place in the order.
                w("        {%s, %s},  // %s.%s" % (inherited_overload_name(member.base_method),
                                                  overload_shape(member.base_method),
                                                  member.base_method.owner.name, member.base_method.entries[0]))
                continue
            w("        {%s, %s}," % (self.overload_name(member), overload_shape(member)))
        w("    };")
        driver = "fn_init_overloads" if group[0].kind == "ctor" else "fn_call_overloads"
        w("    return %s(self, args, kwargs, overloads, %d);" % (driver, len(group)))

    def construction(self):
        t, w = self.t, self.w
        if len(t.ctors) > 1:
            self.overload_functions(t.ctors)
        if t.ctors:
            w("static int %s(PyObject* self, PyObject* args, PyObject* kwargs) {" % t.fn("tpsb", "tp_init_" + t.H))
            self.overloads_body(t.ctors, "-1", None)
            w("}")
            w()

    def accessor_fn(self, prop, which):
        """The getter or setter of a property in the tables."""
        return self.prop_fn("spvg" if prop.static else "pafn", prop, which)

    def prop_fn(self, family, member, which):
        return self.t.fn(family, "000_%s_%s_%s" % (which, member.python, self.t.H))

    def properties(self):
        t, w = self.t, self.w
        for prop in t.properties + t.static_properties:
            if prop.pending:
                continue
            static = prop.static
            family = "spvg" if static else "pafn"
            getter, setter = prop.entries[0], prop.entries[1] if prop.writable else None
            op = "%s.%s" % (t.name, getter)
            form = result_form(prop.result, op)
            w("PyObject* %s(PyObject* self, void*) {" % self.prop_fn(family, prop, "get"))
            if static:
                w("    (void)self;")
                w("    if (%s()) return nullptr;" % t.gate)
            else:
                self.disposed_guard("nullptr")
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
                self.disposed_guard("-1")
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
        self.disposed_guard("nullptr")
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

    # -- tables and the type object --
    def tables(self):
        t, w = self.t, self.w
        methods = []
        n = t.list_element
        if n:
            for name, flags in (("extend", "METH_O"), ("insert", "METH_VARARGS"), ("pop", "METH_VARARGS"),
                                ("index", "METH_VARARGS"), ("count", "METH_O"), ("sort", METH_VARARGS_KW),
                                ("reverse", "METH_NOARGS"), ("copy", "METH_NOARGS")):
                methods.append((name, "wrpPygn_bltp_%s_ilist_%s" % (n, name), flags))
            for name, flags in (("append", "METH_O"), ("remove", "METH_O"), ("clear", "METH_NOARGS"),
                                ("contains", "METH_O")):
                methods.append((name, "wrpPygn_bltp_%s_icol_%s" % (n, name), flags))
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
                methods.append(("set_" + prop.python, self.accessor_fn(prop, "set"), "METH_O | METH_STATIC"))
        w("static PyMethodDef %s[] = {" % t.fn("tymd", t.H))
        for name, fn, flags in methods:
            w("    {%s, fn_py_cfunction(%s), %s, nullptr}," % (c_string(name), fn, flags))
        w("    VELTO_CAST_HELPER_ROWS(%s)," % traits_name(t))
        w("    {nullptr, nullptr, 0, nullptr}};")
        w()
        props = []
        if t.has_collection_protocol and n:
            props.append(("length", "wrpPygn_bltp_%s_icol_length" % n, "nullptr"))
        for prop in t.properties:
            if prop.pending:
                continue
            setter = self.accessor_fn(prop, "set") if prop.writable else "nullptr"
            props.append((prop.python, self.accessor_fn(prop, "get"), setter))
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
                w("    {%s, reinterpret_cast<getter>(%s), nullptr, nullptr, nullptr}," % (c_string(prop.python), self.accessor_fn(prop, "get")))
            w("    {nullptr, nullptr, nullptr, nullptr, nullptr}};")
            w()
            w("int %s() {" % t.fn("eypi", "")[:-1])
            w("    for (PyGetSetDef* def = %s; def->name; ++def) {" % t.fn("tysg", t.H))
            w("        if (fn_has_static_field(&%s, def)) continue;" % t.tyds)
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
        w("PyTypeObject %s = VELTO_TYPE_OBJECT(%s, %s, %s, %s, %s, %s, %s, %s, %s, PyWrappedType<%s>::tp_new);" % (
            t.tyds, c_string(t.full_name), prefix, seq, mapping, iterator, t.fn("tymd", t.H), props, base, init,
            traits_name(t)))
        w()

    def emit(self):
        t = self.t
        self.w("// ---- %s " % t.net_name + "-" * max(4, 70 - len(t.net_name)))
        self.host_class()
        self.validity()
        self.traits()
        self.construction()
        for group in t.method_groups():
            if not group[0].pending:
                self.method(group)
        self.properties()
        self.indexer()
        self.tables()
        self.type_object()


def inherited_overload_name(member):
    return member.owner.fn("htgn", "000_%s" % member.python)


def traits_name(t):
    return "wrpPy_trts_%s_%s" % (t.H, t.name)


# The runtime's cast entry points of each kind (runtime/host_class.h).
CAST_RECORDS = {"class": "PyClassCastEntries", "static": "PyClassCastEntries", "struct": "PyStructCastEntries",
                "interface": "PyInterfaceCastEntries"}


def cast_entries(t):
    if t.kind == "enum":
        return "PyEnumCastEntries<%s>" % ("uint8_t" if t.unsigned8 else "int32_t")
    return CAST_RECORDS[t.kind]


def emit_host_class(w, t, entries):
    """The host class: one typed slot per entry point of the type's own,
    named as the member the wrappers call, bound by entry-point name in
    binding order; the cast entry points come from the runtime's record of
    the kind. entries: (entry-point name, member name, (return type,
    params) or None for a member bound now and wrapped later)."""
    w("class %s : public PyHostClass<%s, %s> {" % (t.host, t.host, cast_entries(t)))
    if entries:
        w("public:")
    for _, member, sig in entries:
        if sig is None:
            w("    void* %s = nullptr;  // bound now, wrapped later" % member)
        else:
            ret, params = sig
            w("    %s (*%s)(%s) = nullptr;" % (ret, member, ", ".join(params)))
    w("private:")
    w("    friend class PyHostClass<%s, %s>;" % (t.host, cast_entries(t)))
    if entries:
        w("    %s() : PyHostClass(%s) {" % (t.host, c_string(t.delegate)))
        w("        static const char* const names[] = {%s};" % ", ".join(c_string(e) for e, _, _ in entries))
        w("        bind(names, %s);" % ", ".join(m for _, m, _ in entries))
        w("    }")
    else:
        w("    %s() : PyHostClass(%s) { bind(nullptr); }" % (t.host, c_string(t.delegate)))
    w("};")
    w("")
