"""The index of the generated files: which module unit, stand-in unit and
key header hold each described type, so that a reader following a call
finds its wrapper and its keys without knowing how units are cut."""

HEADER = ("# Generated from the API descriptions; do not edit. Paths are relative to this folder.\n"
          "# .NET type\tPython type\tmodule unit\tstand-in unit\tstand-in keys\n")


def emit_index(placed):
    """placed: (type, module unit, stand-in unit, key header) in generation order."""
    rows = sorted(placed, key=lambda row: row[0].net_name)
    lines = ["%s\t%s.%s\t%s\t%s\t%s" % (t.net_name, t.module.name, t.name, module_unit, standin_unit, keys)
             for t, module_unit, standin_unit, keys in rows]
    return HEADER + "\n".join(lines) + "\n"
