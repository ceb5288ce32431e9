"""The module's compile units: the wrappers of a unit's types, each with the
declarations it uses of other units, and a module's init."""
import re

from .emit_enums import emit_enum
from .emit_headers import HOOK_DIRS, module_declarations
from .emit_init import emit_module_init
from .emit_types import TypeEmitter
from .model import EnumType


_IDENTIFIER = re.compile(r"\b(?:wrpPy|wrpPygn)_\w+")


class Declarations:
    """The declarations of every unit, looked up by name, so that each unit
    declares only what it uses and a new type elsewhere does not touch it."""

    def __init__(self, api):
        self.by_name = {}
        for module in api.modules:
            for name, text in module_declarations(module):
                self.by_name[name] = text
        self.by_name[HOOK_DIRS[0]] = HOOK_DIRS[1]

    def used_by(self, body):
        seen = []
        for name in _IDENTIFIER.findall(body):
            text = self.by_name.get(name)
            if text is not None and text not in seen:
                seen.append(text)
        return seen


def unit_text(declarations, namespace, body):
    body = "\n".join(body) + "\n"
    out = ["// Generated from the API descriptions of %s; do not edit." % namespace, "",
           '#include "generic/generated_support.h"', "", "#include <cstdint>", ""]
    out.extend(declarations.used_by(body))
    return "\n".join(out) + "\n\n" + body


def emit_module_unit(declarations, unit, init_of=None):
    """The wrappers of one compile unit's types (unit may be None), then the
    init of the module init_of, if given."""
    out = []
    for t in unit.types if unit else []:
        if isinstance(t, EnumType):
            emit_enum(t, out)
        else:
            TypeEmitter(t, out).emit()
    if init_of is not None:
        emit_module_init(init_of, out)
    return unit_text(declarations, (unit.module if unit else init_of).namespace, out)
