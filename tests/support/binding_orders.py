"""The binding order of a described type, written compactly, as the host
assembly's contract lists it, and the reviewed manifests of whole
vocabularies."""


CAST = ["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"]
ENUM_CAST = ["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_AsUniEnum", "btp_CastAs",
             "btp_IsAssignable", "btp_GetType"]


def entry_points(methods="", properties="", ctors=(), indexer=False, static=False):
    """Methods as Name or Name:overloads, properties as Name (read-only) or
    Name+ (read and write), then the cast entry points."""
    out = ["ctor_%03d_%s" % (n, name) for n, name in enumerate(ctors)]
    for token in methods.split():
        name, _, count = token.partition(":")
        out += ["call_%03d_%s" % (n, name) for n in range(int(count or 1))]
    sa = "sa" if static else ""
    for token in properties.split():
        name = token.rstrip("+")
        out.append("get%s_%s" % (sa, name))
        if token.endswith("+"):
            out.append("set%s_%s" % (sa, name))
    if indexer:
        out.append("btp_SqGetItem")
    return out + CAST


def delegate_name(full):
    """The host assembly's delegate class of the type with this .NET name
    and N: WrpNs_ per namespace part, WrpCs_ with the name's first eight
    characters."""
    def name(N):
        namespace, _, simple = full.rpartition(".")
        return "%s.WrpCs_%s_%s" % (".".join("WrpNs_" + p for p in namespace.split(".")), simple[:8], N)
    return name


def check_class(t, full, row):
    """A described class against its row (H, N, base, interfaces, element
    id, binding order) of a table taken from the contract."""
    H, N, base, interfaces, element, entries = row
    assert (t.H, t.N, t.kind, t.delegate) == (H, N, "class", delegate_name(full)(N))
    assert (t.base.name if t.base else None, t.interfaces, t.list_element) == (base, interfaces, element)
    assert [e.name for e in t.entries] == entries


def check_enum(e, full, row):
    """A described IntEnum against its row (H, N, converters, members in
    generator order) of a table taken from the contract."""
    H, N, converters, members = row
    assert (e.H, e.N, e.base, e.delegate) == (H, N, "IntEnum", delegate_name(full)(N))
    assert (e.has_arg, e.has_result) == ("arg" in converters, "result" in converters)
    assert e.members == members
    assert [x.name for x in e.entries] == ENUM_CAST


