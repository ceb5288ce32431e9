"""Fails when a source file includes one that is not below it, or when files
include each other in a circle.

Two stacks of layers, lowest first, as docs/architecture.md draws them,
with abi/ under both: the module's and the stand-ins'. A folder may include
its own files and the layers below it in its own stack; two folders of one
layer include nothing of each other. platform/ stands beside the module:
the stand-ins see it only through the ABI records. The native test programs
stand over both stacks, and nothing includes them. A file's folder is the
deepest one listed that holds it.

Generated files are read too, so that an include through a generated header
is followed: each generated folder stands in the layer of what it holds.

Includes do not show a call: a header may declare a function that a folder
above defines, and the call is joined only when the objects are linked.
With --objects, the check reads the compiled objects of targets (their
CMakeFiles/<target>.dir folders) and fails where a function or variable
that one folder's object uses is defined in a folder that is not below it.

    python3 layers.py ROOT [--generated DIR] [--stamp FILE]
    python3 layers.py ROOT --objects DIR [DIR ...]
"""
import argparse
import os
import re
import subprocess
import sys

MODULE_LAYERS = [
    "host",
    "runtime/core",
    "runtime/conversion",
    "runtime/objects",
    "runtime/interop",
    "runtime/callbacks runtime/protocol",
    "generic",
    "boot",
]
PLATFORM_LAYERS = [
    "platform/engine platform/tavolin platform/coreclr platform/siblings platform/checks",
    "platform/assembly/binding",
    "platform/assembly/rows",
    "platform/assembly/interop",
    "platform/assembly/adapter",
    "platform/assembly/generic",
    "platform/assembly/core",
    "platform/assembly/root platform/assembly/externalconnections platform/assembly/markup"
    " platform/assembly/digitalsignatures platform/assembly/webextensions"
    " platform/assembly/properties platform/assembly/rendering platform/assembly/revisions platform/assembly/tables"
    " platform/assembly/utility platform/assembly/vba",
    "platform/assembly/charts platform/assembly/drawing platform/assembly/pivot platform/assembly/saving",
    "platform/assembly/slicers",
]
# Over both stacks: they may include either, and nothing includes them.
TEST_LAYER = "tests/native tests/native/probe"

# Where the generated files stand, by their path below the generated folder:
# the stand-in's keys are rows like those of platform/assembly/rows, its
# units answer rows as core does, and the module's wrappers are what
# generic/ serves.
GENERATED = [
    ("standin/keys/", "platform/assembly/rows"),
    ("standin/velto_keys.h", "platform/assembly/rows"),
    ("standin/", "platform/assembly/core"),
    ("module/", "generic"),
]

SOURCE_TOPS = ["abi", "host", "platform", "runtime", "generic", "boot", "tests/native"]
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)


class Layers:
    """The rank and stack of every listed folder; abi/ is 0 under both."""

    def __init__(self):
        self.rank = {"abi": (0, None)}
        for stack, layers in (("module", MODULE_LAYERS), ("platform", PLATFORM_LAYERS)):
            for rank, layer in enumerate(layers, 1):
                for folder in layer.split():
                    self.rank[folder] = (rank, stack)
        top = max(len(MODULE_LAYERS), len(PLATFORM_LAYERS)) + 1
        for folder in TEST_LAYER.split():
            self.rank[folder] = (top, "tests")

    def folder_of(self, relative):
        best = ""
        for folder in self.rank:
            if relative.startswith(folder + "/") and len(folder) > len(best):
                best = folder
        return best

    def allows(self, source, target):
        """None where `source`'s folder may include `target`'s, else why not."""
        if source == target:
            return None
        if target == "":
            return "outside the layers"
        rank, stack = self.rank[source]
        target_rank, target_stack = self.rank[target]
        if target_stack == "tests":
            return "%s/ is not below %s/" % (target, source)
        if stack != "tests" and target_stack is not None and target_stack != stack:
            return "%s/ stands beside %s/" % (target, source)
        if target_rank >= rank:
            return "%s/ is not below %s/" % (target, source)
        return None


class Tree:
    """The files to check, each with the folder it stands in, and what each
    includes, resolved as the compiler looks: next to the file, from the
    repository's root, then from the generated include folders."""

    def __init__(self, root, generated, layers):
        self.root, self.generated, self.layers = root, generated, layers
        self.folder = {}  # path -> listed folder ("" for none)
        self.shown = {}   # path -> its name in messages
        for top in SOURCE_TOPS:
            for path in self._sources(os.path.join(root, top)):
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                self.folder[path] = layers.folder_of(relative)
                self.shown[path] = relative
        if generated:
            for path in self._sources(generated):
                relative = os.path.relpath(path, generated).replace(os.sep, "/")
                self.folder[path] = next((f for p, f in GENERATED if relative.startswith(p) or relative == p), "")
                self.shown[path] = "<generated>/" + relative
        self.include_dirs = [root]
        if generated:
            self.include_dirs += [os.path.join(generated, "module"), os.path.join(generated, "standin")]

    @staticmethod
    def _sources(top):
        for folder, _, files in sorted(os.walk(top)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(folder, name)

    def includes(self, path):
        """(written name, resolved path) of each quoted include that is found."""
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            for base in [os.path.dirname(path)] + self.include_dirs:
                found = os.path.normpath(os.path.join(base, target))
                if found in self.folder:
                    yield target, found
                    break


def folder_violations(tree):
    out = []
    for path in sorted(tree.folder):
        folder = tree.folder[path]
        if folder == "":
            continue
        for target, found in tree.includes(path):
            why = tree.layers.allows(folder, tree.folder[found])
            if why:
                out.append("  %s includes %s (%s)" % (tree.shown[path], target, why))
    return out


def file_circles(tree):
    """Each circle of includes once, as the files it passes in order."""
    edges = {path: sorted({found for _, found in tree.includes(path)}) for path in tree.folder}
    state, stack, circles, seen = {}, [], [], set()

    def visit(path):
        state[path] = "open"
        stack.append(path)
        for nxt in edges[path]:
            if state.get(nxt) == "open":
                circle = stack[stack.index(nxt):]
                key = frozenset(circle)
                if key not in seen:
                    seen.add(key)
                    circles.append(" -> ".join(tree.shown[p] for p in circle + [nxt]))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[path] = "done"

    sys.setrecursionlimit(max(sys.getrecursionlimit(), 10000))
    for path in sorted(edges):
        if path not in state:
            visit(path)
    return ["  " + c for c in circles]


def check(root, generated=None):
    """The messages of what is wrong, empty when nothing is."""
    layers = Layers()
    tree = Tree(os.path.abspath(root), generated and os.path.abspath(generated), layers)
    messages = []
    unranked = [tree.shown[p] for p in sorted(tree.folder) if tree.folder[p] == ""]
    if unranked:
        messages.append("In no layer (add their folder to scripts/layers.py):")
        messages += ["  " + u for u in unranked]
    violations = folder_violations(tree)
    if violations:
        messages.append("A file includes one that is not below it:")
        messages += violations
    circles = file_circles(tree)
    if circles:
        messages.append("Files include each other in a circle:")
        messages += circles
    return messages


# nm's letters of a global symbol that an object defines once for the whole
# link; weak and common ones (W, V, C) may stand in many objects, so they
# tell no folder apart.
STRONG_DEFINITIONS = set("TDBRGS")


def object_folders(layers, dirs, root=None):
    """object path -> (its source in messages, its folder) for every object
    below the targets' object folders; an object's path there is its
    source's, relative to the repository or to the generated folder. An
    object whose source is gone from the repository is left over from an
    earlier build, and links into nothing."""
    out = {}
    for top in dirs:
        for folder, _, files in sorted(os.walk(top)):
            for name in sorted(files):
                if not name.endswith(".o"):
                    continue
                path = os.path.join(folder, name)
                source = os.path.relpath(path, top).replace(os.sep, "/")[:-len(".o")]
                if source.startswith("generated/"):
                    inner = source[len("generated/"):]
                    layer = next((f for p, f in GENERATED if inner.startswith(p) or inner == p), "")
                    out[path] = ("<generated>/" + inner, layer)
                elif root is None or os.path.exists(os.path.join(root, source)):
                    out[path] = (source, layers.folder_of(source))
    return out


def symbols(objects):
    """(defined, used): symbol -> objects that define it strongly, and
    object -> the symbols it leaves to the link."""
    defined, used = {}, {}
    listing = subprocess.run(["nm", "-P", "-A"] + sorted(objects), capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        where, _, rest = line.partition(": ")
        fields = rest.split()
        if len(fields) < 2:
            continue
        name, kind = fields[0], fields[1]
        if kind == "U":
            used.setdefault(where, set()).add(name)
        elif kind in STRONG_DEFINITIONS:
            defined.setdefault(name, set()).add(where)
    return defined, used


def demangled(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return dict(zip(names, names))
    return dict(zip(names, out.splitlines()))


def link_violations(dirs, root=None):
    """What an object of one folder uses that a folder not below it defines."""
    layers = Layers()
    objects = object_folders(layers, dirs, root)
    if not objects:
        return []
    defined, used = symbols(objects)
    found = []
    for path in sorted(used):
        source, folder = objects[path]
        if folder == "":
            continue
        for name in sorted(used[path]):
            definers = defined.get(name, ())
            if len(definers) != 1:
                continue
            definer = next(iter(definers))
            why = layers.allows(folder, objects[definer][1])
            if why:
                found.append((source, name, objects[definer][0], why))
    shown = demangled([name for _, name, _, _ in found])
    return ["  %s uses %s, defined in %s (%s)" % (source, shown[name], where, why) for source, name, where, why in found]


def check_objects(dirs, root=None):
    violations = link_violations(dirs, root)
    return ["An object uses what a folder not below it defines:"] + violations if violations else []


def main(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--generated")
    parser.add_argument("--stamp")
    parser.add_argument("--objects", nargs="+")
    args = parser.parse_args(argv)
    messages = check_objects(args.objects, args.root) if args.objects else check(args.root, args.generated)
    if messages:
        print("\n".join(messages), file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "a"):
            os.utime(args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
