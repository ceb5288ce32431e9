"""The syntax tree of one description file, before names are resolved."""


class Annotation:
    def __init__(self, items, where):
        self.items = items
        self.where = where

    def get(self, key, default=None):
        return self.items.get(key, default)


class File:
    def __init__(self, path):
        self.path = path
        self.namespace = None
        self.namespace_where = None
        self.modules = []
        self.orders = []
        self.items = []


class ModuleDecl:
    def __init__(self, form, name, namespace, note, where):
        self.form = form
        self.name = name
        self.namespace = namespace
        self.note = note
        self.where = where


class OrderDecl:
    def __init__(self, what, names, where):
        self.what = what
        self.names = names
        self.where = where


class EnumDecl:
    def __init__(self, name, base, note, where, namespace, path):
        self.name = name
        self.base = base
        self.note = note
        self.where = where
        self.namespace = namespace
        self.path = path
        self.members = []


class TypeDecl:
    def __init__(self, name, kind, note, where, namespace, path):
        self.name = name
        self.kind = kind  # class, static, interface, struct
        self.note = note
        self.where = where
        self.namespace = namespace
        self.path = path
        self.supers = []
        self.members = []


class TypeRef:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.argument = None
        self.array = 0  # depth: 1 for T[], 2 for T[][]

    def __str__(self):
        text = self.name
        if self.argument is not None:
            text += "<%s>" % self.argument
        return text + "[]" * self.array


class Param:
    def __init__(self, name, ptype, modifier, where):
        self.name = name
        self.type = ptype
        self.modifier = modifier
        self.where = where


class Accessor:
    def __init__(self, kind, note, where):
        self.kind = kind
        self.note = note
        self.where = where


class Member:
    def __init__(self, kind, name, result, params, note, where, static=False, accessors=None, pending=False):
        self.kind = kind  # ctor, method, property, indexer
        self.name = name
        self.result = result
        self.params = params
        self.note = note
        self.where = where
        self.static = static
        self.accessors = accessors or []
        self.pending = pending
