"""The text properties that hold a reference to cells
(api/generic/reference_texts.tab), which every edit of the sheets they name
rewrites as it rewrites a cell's formula. The stand-in reads the table the
generator writes from it (platform/assembly/generic/reference_texts.h)."""
import os

from .errors import DescriptionError
from .tables import reasoned_lines

TABLE = os.path.join("generic", "reference_texts.tab")
PREFIX = "Zorvex.Velto."
# Each form and its name in the stand-in's table.
FORMS = {"formula": "formula", "block": "block", "named-block": "named_block"}
LINE = "a line is '<%s> <Type> <Property>...: <reason>'" % "|".join(FORMS)


class ReferenceText:
    def __init__(self, where, form, type_name, prop):
        self.where = where
        self.form = form        # a key of FORMS
        self.type_name = type_name  # below Zorvex.Velto
        self.prop = prop        # the .NET property name


def load(api_root):
    """Every declared property, in the table's order: empty where the
    descriptions have no table."""
    path = os.path.join(api_root, TABLE)
    if not os.path.exists(path):
        return []
    out = []
    for where, words, _ in reasoned_lines(path, LINE):
        if len(words) < 3 or words[0] not in FORMS:
            raise DescriptionError(where, LINE)
        out += [ReferenceText(where, words[0], words[1], prop) for prop in words[2:]]
    return out


def attach(api, texts):
    """Checks that each line names a text property of a described type,
    once, and that a property name stands in one form wherever it is
    declared."""
    seen, forms = set(), {}
    for text in texts:
        t = api.by_full.get(PREFIX + text.type_name)
        found = [p for p in getattr(t, "properties", []) if p.name == text.prop] if t else []
        if not found or getattr(found[0].result, "name", None) != "string":
            raise DescriptionError(text.where, "%s.%s is no text property of a described type" % (text.type_name, text.prop))
        if (text.type_name, text.prop) in seen:
            raise DescriptionError(text.where, "%s.%s is declared twice" % (text.type_name, text.prop))
        seen.add((text.type_name, text.prop))
        if forms.setdefault(text.prop, text.form) != text.form:
            raise DescriptionError(text.where, "%s is declared %s elsewhere: a copy knows a property by its name alone"
                                   % (text.prop, forms[text.prop]))
        text.net_type = t.net_name
    api.reference_texts = texts


def emit_standin(api):
    out = ["// Generated from %s and the API descriptions; do not edit." % TABLE, "",
           '#include "platform/assembly/generic/reference_texts.h"', "",
           "namespace {", "",
           "const standin::ReferenceText kReferenceTexts[] = {"]
    texts = getattr(api, "reference_texts", [])
    out += ['    {"%s", "%s", standin::ReferenceForm::%s},' % (t.net_type, t.prop, FORMS[t.form]) for t in texts]
    out += ['    {"", "", standin::ReferenceForm::formula},' for _ in range(0 if texts else 1)]
    out += ["};", "",
            "struct Registrar {",
            "    Registrar() { standin::register_reference_texts(kReferenceTexts, sizeof kReferenceTexts / sizeof kReferenceTexts[0]); }",
            "} g_registrar;", "", "}  // namespace"]
    return "\n".join(out) + "\n"
