"""The cast entry points that every described type's delegate class has
after its own, by the kind of type, in binding order: the one table the
generator reads them from. abi/fixed_entries.h declares the same members
(fixed::casts), and the generator's tests hold the two together."""

TYPE_OF = "btp_TypeOf"
CAST_TO = "btp_CastTo"
REINTERPRET_OBJ = "btp_ReInterpretObj"
AS_UNI_ENUM = "btp_AsUniEnum"
CAST_AS = "btp_CastAs"
IS_ASSIGNABLE = "btp_IsAssignable"
GET_TYPE = "btp_GetType"

_OBJECT = [TYPE_OF, CAST_TO, REINTERPRET_OBJ, CAST_AS, IS_ASSIGNABLE]
BY_KIND = {
    "class": _OBJECT,
    "static": _OBJECT,
    "struct": _OBJECT,
    # An interface has nothing to re-type.
    "interface": [TYPE_OF, CAST_TO, CAST_AS, IS_ASSIGNABLE],
    # An enumeration converts its values to and from their members as well.
    "enum": [TYPE_OF, CAST_TO, REINTERPRET_OBJ, AS_UNI_ENUM, CAST_AS, IS_ASSIGNABLE, GET_TYPE],
}
