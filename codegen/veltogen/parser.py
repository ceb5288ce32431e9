"""The description language: C#-like declarations with bracketed annotations.

The parser only builds the syntax tree (ast.py); names are resolved and rules
applied in model.py, so that every file can be read on its own.
"""
import re

from . import ast
from .errors import DescriptionError, Where

_TOKEN = re.compile(
    r"""
    (?P<space>[ \t\r]+)
  | (?P<newline>\n)
  | (?P<comment>//[^\n]*)
  | (?P<ellipsis>\.\.\.)
  | (?P<number>-?(?:0[xX][0-9A-Fa-f]+|[0-9][0-9A-Fa-f]*)(?![A-Za-z_0-9]))
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*)
  | (?P<brackets>\[[ \t]*\])
  | (?P<open>\[)
  | (?P<punct>[{}();,:=<>?+\]])
    """,
    re.VERBOSE,
)


class Token:
    __slots__ = ("kind", "text", "where")

    def __init__(self, kind, text, where):
        self.kind = kind
        self.text = text
        self.where = where

    def __repr__(self):
        return "%s %r" % (self.kind, self.text)


def tokenize(text, path):
    tokens = []
    line = 1
    pos = 0
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m:
            raise DescriptionError(Where(path, line), "unexpected character %r" % text[pos])
        kind = m.lastgroup
        value = m.group()
        where = Where(path, line)
        if kind == "newline":
            line += 1
        elif kind == "open":
            # After 'this' a bracket opens the indexer's parameter; anywhere
            # else it opens an annotation, read whole up to its ']'.
            if tokens and tokens[-1].text == "this":
                tokens.append(Token("punct", "[", where))
            else:
                end = text.find("]", pos)
                if end < 0 or "\n" in text[pos:end]:
                    raise DescriptionError(where, "annotation without its closing ']'")
                tokens.append(Token("annotation", text[pos + 1:end], where))
                pos = end + 1
                continue
        elif kind == "brackets":
            tokens.append(Token("punct", "[]", where))
        elif kind not in ("space", "comment"):
            tokens.append(Token(kind if kind != "ellipsis" else "punct", value, where))
        pos = m.end()
    tokens.append(Token("end", "", Where(path, line)))
    return tokens


def parse_annotation(token):
    """'H=83B6D714, N=8390C5AB, base' -> {'H': '83B6D714', ...}."""
    items = {}
    for raw in token.text.split(","):
        item = raw.strip()
        if not item:
            raise DescriptionError(token.where, "empty item in annotation [%s]" % token.text)
        key, sep, value = item.partition("=")
        key = key.strip()
        if not re.match(r"^[A-Za-z_][A-Za-z0-9_]*$", key):
            raise DescriptionError(token.where, "malformed annotation item %r" % item)
        if key in items:
            raise DescriptionError(token.where, "annotation item %r given twice" % key)
        items[key] = value.strip() if sep else True
    return ast.Annotation(items, token.where)


class Parser:
    def __init__(self, text, path):
        self.path = path
        self.tokens = tokenize(text, path)
        self.pos = 0

    # ---- token helpers ----------------------------------------------------
    def peek(self, offset=0):
        return self.tokens[min(self.pos + offset, len(self.tokens) - 1)]

    def next(self):
        token = self.tokens[self.pos]
        self.pos += 1
        return token

    def at(self, text):
        return self.peek().text == text and self.peek().kind in ("punct", "name")

    def accept(self, text):
        if self.at(text):
            return self.next()
        return None

    def expect(self, text):
        token = self.peek()
        if not self.at(text):
            raise DescriptionError(token.where, "expected %r, found %s" % (text, describe(token)))
        return self.next()

    def expect_name(self, what):
        token = self.peek()
        if token.kind != "name":
            raise DescriptionError(token.where, "expected %s, found %s" % (what, describe(token)))
        return self.next()

    def annotations(self):
        merged = None
        while self.peek().kind == "annotation":
            note = parse_annotation(self.next())
            if merged is None:
                merged = note
            else:
                for key, value in note.items.items():
                    if key in merged.items:
                        raise DescriptionError(note.where, "annotation item %r given twice" % key)
                    merged.items[key] = value
        return merged or ast.Annotation({}, self.peek().where)

    # ---- file --------------------------------------------------------------
    def parse_file(self):
        result = ast.File(self.path)
        if self.accept("namespace"):
            result.namespace = self.expect_name("a namespace name").text
            result.namespace_where = self.tokens[self.pos - 1].where
            self.expect(";")
        while self.peek().kind != "end":
            note = self.annotations()
            token = self.peek()
            if token.text in ("package", "module"):
                result.modules.append(self.module_decl(note))
            elif token.text == "order":
                if note.items:
                    raise DescriptionError(note.where, "an order list takes no annotation")
                result.orders.append(self.order_decl())
            elif token.text == "enum":
                result.items.append(self.enum_decl(note, result))
            elif token.text in ("class", "interface", "struct", "static"):
                result.items.append(self.type_decl(note, result))
            else:
                raise DescriptionError(token.where, "expected a type, an enumeration, a module or an order "
                                                    "list, found %s" % describe(token))
        return result

    def module_decl(self, note):
        form = self.next()
        name = self.expect_name("a Python module name")
        self.expect("=")
        namespace = self.expect_name("a .NET namespace")
        self.expect(";")
        return ast.ModuleDecl(form.text, name.text, namespace.text, note, form.where)

    def order_decl(self):
        start = self.expect("order")
        what = self.peek()
        if what.text not in ("types", "enums"):
            raise DescriptionError(what.where, "expected 'types' or 'enums' after 'order'")
        self.next()
        self.expect("{")
        names = []
        while not self.at("}"):
            token = self.expect_name("a type name")
            names.append((token.text, token.where))
            if not self.accept(","):
                break
        self.expect("}")
        return ast.OrderDecl(what.text, names, start.where)

    def require_namespace(self, file, token):
        if file.namespace is None:
            raise DescriptionError(token.where, "types must follow a 'namespace' statement")

    # ---- enumerations ---------------------------------------------------------
    def enum_decl(self, note, file):
        start = self.expect("enum")
        self.require_namespace(file, start)
        name = self.expect_name("an enumeration name")
        self.expect(":")
        base = self.expect_name("IntEnum or IntFlag")
        decl = ast.EnumDecl(name.text, base.text, note, start.where, file.namespace, file.path)
        self.expect("{")
        while not self.at("}"):
            member = self.expect_name("a member name")
            self.expect("=")
            value = self.peek()
            if value.kind != "number":
                raise DescriptionError(value.where, "expected the value of %s, found %s" % (member.text, describe(value)))
            self.next()
            decl.members.append((member.text, int(value.text, 0), member.where))
            if not self.accept(","):
                break
        self.expect("}")
        return decl

    # ---- classes, interfaces, value types -------------------------------------
    def type_decl(self, note, file):
        start = self.peek()
        self.require_namespace(file, start)
        static = bool(self.accept("static"))
        kind = self.next()
        if kind.text not in ("class", "interface", "struct") or (static and kind.text != "class"):
            raise DescriptionError(kind.where, "expected 'class', 'interface' or 'struct', found %s" % describe(kind))
        name = self.expect_name("a type name")
        decl = ast.TypeDecl(name.text, "static" if static else kind.text, note, start.where, file.namespace, file.path)
        if self.accept(":"):
            decl.supers.append(self.type_ref())
            while self.accept(","):
                decl.supers.append(self.type_ref())
        self.expect("{")
        while not self.at("}"):
            decl.members.append(self.member(decl))
        self.expect("}")
        return decl

    def type_ref(self):
        token = self.peek()
        if self.accept("?"):
            return ast.TypeRef("?", token.where)
        name = self.expect_name("a type")
        ref = ast.TypeRef(name.text, name.where)
        if self.accept("<"):
            ref.argument = self.type_ref()
            self.expect(">")
        while self.accept("[]"):
            ref.array += 1
        return ref

    def member(self, decl):
        note = self.annotations()
        start = self.peek()
        static = bool(self.accept("static"))
        # A constructor: the type's own name followed by '('.
        if self.peek().text == decl.name and self.peek(1).text == "(":
            if static:
                raise DescriptionError(start.where, "a constructor cannot be static")
            self.next()
            params, pending = self.parameters()
            self.expect(";")
            return ast.Member("ctor", decl.name, None, params, note, start.where, pending=pending)
        result = self.type_ref()
        if self.accept("this"):
            self.expect("[")
            index = self.parameter()
            self.expect("]")
            accessors = self.accessors()
            return ast.Member("indexer", "this", result, [index], note, start.where, accessors=accessors)
        name = self.expect_name("a member name")
        if self.at("("):
            params, pending = self.parameters()
            self.expect(";")
            return ast.Member("method", name.text, result, params, note, start.where, static=static,
                              pending=pending or result.name == "?")
        if self.at("{"):
            accessors = self.accessors()
            return ast.Member("property", name.text, result, [], note, start.where, static=static,
                              accessors=accessors, pending=result.name == "?")
        raise DescriptionError(self.peek().where, "expected '(' or '{' after %s" % name.text)

    def parameters(self):
        self.expect("(")
        if self.accept("..."):
            self.expect(")")
            return [], True
        params = []
        if not self.at(")"):
            params.append(self.parameter())
            while self.accept(","):
                params.append(self.parameter())
        self.expect(")")
        return params, False

    def parameter(self):
        start = self.peek()
        modifier = None
        if self.peek().text in ("ref", "out") and self.peek(1).kind == "name":
            modifier = self.next().text
        ptype = self.type_ref()
        name = self.expect_name("a parameter name")
        return ast.Param(name.text, ptype, modifier, start.where)

    def accessors(self):
        self.expect("{")
        found = []
        while not self.at("}"):
            note = self.annotations()
            token = self.peek()
            if token.text not in ("get", "set"):
                raise DescriptionError(token.where, "expected 'get' or 'set', found %s" % describe(token))
            self.next()
            self.expect(";")
            if any(a.kind == token.text for a in found):
                raise DescriptionError(token.where, "'%s' given twice" % token.text)
            found.append(ast.Accessor(token.text, note, token.where))
        self.expect("}")
        if not found or found[0].kind != "get":
            raise DescriptionError(self.tokens[self.pos - 1].where, "a property starts with its 'get'")
        return found


def describe(token):
    if token.kind == "end":
        return "the end of the file"
    if token.kind == "annotation":
        return "an annotation"
    return repr(token.text)


def parse_file(path, text=None):
    if text is None:
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
    return Parser(text, path).parse_file()
