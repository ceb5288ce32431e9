"""The binding order of a described type, written compactly, as the host
assembly's contract lists it."""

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
