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

from veltogen import emit_generic, emit_iter, model  # noqa: E402
from veltogen.emit_cpp import emit_header, emit_module_file  # noqa: E402
from veltogen.emit_standin import emit_standin_file  # noqa: E402
from veltogen.errors import DescriptionError  # noqa: E402


def file_stem(module):
    return module.name.replace(".", "_")


def outputs(api, out):
    files = {os.path.join(out, "module", "velto_generated.h"): lambda: emit_header(api)}
    for module in api.modules:
        stem = file_stem(module)
        files[os.path.join(out, "module", stem + ".cpp")] = (lambda m: lambda: emit_module_file(api, m))(module)
        files[os.path.join(out, "standin", stem + ".cpp")] = (lambda m: lambda: emit_standin_file(api, m))(module)
    files[os.path.join(out, "module", "generic_collections.cpp")] = lambda: emit_generic.emit_module(api, api.list_elements)
    files[os.path.join(out, "standin", "generic_collections.cpp")] = lambda: emit_generic.emit_standin(api, api.list_elements)
    for name, make in emit_iter.module_outputs(api).items():
        files[os.path.join(out, "module", name)] = make
    files[os.path.join(out, "standin", "generic_elements.cpp")] = lambda: emit_iter.emit_standin(api)
    return files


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
            print(";".join(sorted(files)))
            return 0
        for path, make in files.items():
            write_if_changed(path, make())
    except DescriptionError as error:
        print("%s: error: %s" % (error.where, error.message), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
