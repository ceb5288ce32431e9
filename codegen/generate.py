#!/usr/bin/env python3
"""Writes the wrappers of the API descriptions into the build tree.

    generate.py --api API_ROOT --out DIR [--list]

--list prints the files it would write (for the build system) and writes
nothing. A description error is printed as "file:line: message" and ends
the run with status 1.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from veltogen import emit_generic, emit_iter, model, reference_texts  # noqa: E402
from veltogen import units  # noqa: E402
from veltogen.emit_index import emit_index  # noqa: E402
from veltogen.emit_headers import emit_header, emit_module_header, module_header_name  # noqa: E402
from veltogen.emit_units import Declarations, emit_module_unit  # noqa: E402
from veltogen.emit_standin import emit_keys, emit_keys_header, emit_standin_unit  # noqa: E402
from veltogen.errors import DescriptionError  # noqa: E402


def file_stem(module):
    return module.name.replace(".", "_")


def outputs(api, out):
    """path -> (estimated cost, text maker). The module's headers, its init
    file, one file per compile unit on each side, and the index of which
    files hold each type."""
    declarations = Declarations(api)
    placed = []
    module_dir, standin_dir = os.path.join(out, "module"), os.path.join(out, "standin")
    files = {os.path.join(module_dir, "velto_generated.h"): (0, lambda: emit_header(api))}
    files[os.path.join(standin_dir, "velto_keys.h")] = (
        0, lambda: emit_keys_header([file_stem(module) + ".h" for module in api.modules]))
    for module in api.modules:
        stem = file_stem(module)
        files[os.path.join(module_dir, module_header_name(module))] = (0, (lambda m: lambda: emit_module_header(m))(module))
        module_units = units.split(module)
        if len(module_units) <= 1:
            # A small module is one file each side, its init beside its types.
            unit = module_units[0] if module_units else None
            files[os.path.join(module_dir, stem + ".cpp")] = (
                unit.cost if unit else 1, (lambda m, u: lambda: emit_module_unit(declarations, u, m))(module, unit))
            files[os.path.join(standin_dir, "keys", stem + ".h")] = (
                0, (lambda m: lambda: emit_keys(m, m.types + m.enums))(module))
            if unit:
                files[os.path.join(standin_dir, stem + ".cpp")] = (
                    unit.cost, (lambda u, k: lambda: emit_standin_unit(u, k))(unit, stem + ".h"))
                placed.extend((t, "module/%s.cpp" % stem, "standin/%s.cpp" % stem, "standin/keys/%s.h" % stem)
                              for t in unit.types)
            continue
        files[os.path.join(module_dir, stem + ".cpp")] = (
            1, (lambda m: lambda: emit_module_unit(declarations, None, m))(module))
        # The module's keys, one header a unit, so that a unit reads only its own.
        unit_keys = ["%s_%s.h" % (stem, unit.name) for unit in module_units]
        files[os.path.join(standin_dir, "keys", stem + ".h")] = (0, (lambda n: lambda: emit_keys_header(n))(unit_keys))
        for unit, keys in zip(module_units, unit_keys):
            name = "%s_%s.cpp" % (stem, unit.name)
            files[os.path.join(module_dir, name)] = (unit.cost, (lambda u: lambda: emit_module_unit(declarations, u))(unit))
            files[os.path.join(standin_dir, "keys", keys)] = (0, (lambda u: lambda: emit_keys(u.module, u.types))(unit))
            files[os.path.join(standin_dir, name)] = (unit.cost, (lambda u, k: lambda: emit_standin_unit(u, k))(unit, keys))
            placed.extend((t, "module/" + name, "standin/" + name, "standin/keys/" + keys) for t in unit.types)
    # The generic layer: a file each side for the typed lists, and the
    # element table's headers and units.
    files[os.path.join(module_dir, "generic_collections.cpp")] = (
        emit_generic.module_cost(api, api.list_elements), lambda: emit_generic.emit_module(api, api.list_elements))
    files[os.path.join(standin_dir, "generic_collections.cpp")] = (
        1, lambda: emit_generic.emit_standin(api, api.list_elements))
    for name, entry in emit_iter.module_outputs(api).items():
        files[os.path.join(module_dir, name)] = entry
    files[os.path.join(standin_dir, "generic_elements.cpp")] = (1, lambda: emit_iter.emit_standin(api))
    files[os.path.join(standin_dir, "generic_reference_texts.cpp")] = (1, lambda: reference_texts.emit_standin(api))
    files[os.path.join(standin_dir, "keys", "elements.h")] = (0, lambda: emit_iter.emit_standin_elements(api))
    files[os.path.join(out, "index.tsv")] = (0, lambda: emit_index(placed))
    return files


def listed(files):
    """The files for the build system: the largest units first, so that a
    parallel build starts them first and none is left alone at the end."""
    return sorted(files, key=lambda path: (-files[path][0], path))


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as handle:
            if handle.read() == text:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--api", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args(argv)
    try:
        api = model.load(args.api)
        api.list_elements = emit_generic.load_table(args.api)
        emit_generic.described_lists(api, api.list_elements)
        files = outputs(api, args.out)
        if args.list:
            print(";".join(listed(files)))
            return 0
        for path, (_, make) in files.items():
            write_if_changed(path, make())
    except DescriptionError as error:
        print("%s: error: %s" % (error.where, error.message), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
