"""Calling the stand-in's entry points the way the module's host classes do.

The engine-backed behaviours register under the delegate class names of the
wrapped types; their entry points are reached here directly, with the
module's callbacks in place, so what they answer is what a wrapper gets.
"""
import ctypes

import velto_standin

class PyStringArg(ctypes.Structure):
    _fields_ = [("length", ctypes.c_int32), ("kind", ctypes.c_int32), ("data", ctypes.c_void_p)]


class VariantArg(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int32), ("reserved", ctypes.c_int32), ("value", ctypes.c_void_p)]


def text(value):
    """A str lent as the string converter lends it (None: a null string)."""
    if value is None:
        return PyStringArg(-1, 0, None)
    units = (ctypes.c_uint32 * max(len(value), 1))(*[ord(c) for c in value])
    arg = PyStringArg(len(value), 4, ctypes.cast(units, ctypes.c_void_p))
    arg._keep = units
    return arg


def stream(obj):
    """A Python stream handed over as the stream converter does."""
    arg = VariantArg(2, 0, id(obj))
    arg._keep = obj
    return arg


HANDLE = ctypes.c_void_p
STR = ctypes.POINTER(PyStringArg)
VARIANT = ctypes.POINTER(VariantArg)
PYOBJ = "pyobject"  # a finished Python object, owned by the caller


class Entry:
    def __init__(self, delegate, member, restype, argtypes):
        lib = velto_standin._lib()
        lib.standin_resolve_member.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p)]
        address = ctypes.c_void_p()
        status = lib.standin_resolve_member(delegate.encode(), member.encode(), ctypes.byref(address))
        assert status == 0, "%s.%s is not bound (%d)" % (delegate, member, status)
        self.owns_object = restype == PYOBJ
        native_result = ctypes.c_void_p if self.owns_object else restype
        # PYFUNCTYPE keeps the interpreter lock and raises the error that
        # the exception callback left pending, as the wrappers do.
        self.fn = ctypes.PYFUNCTYPE(native_result, *argtypes)(address.value)

    def __call__(self, *args):
        result = self.fn(*[ctypes.byref(a) if isinstance(a, (PyStringArg, VariantArg)) else a for a in args])
        if self.owns_object:
            if not result:
                return None
            obj = ctypes.cast(result, ctypes.py_object).value
            ctypes.pythonapi.Py_DecRef(ctypes.c_void_p(result))
            return obj
        return result


def entries(delegates):
    """entry(type name, member, result type, argument types...): an entry point
    of a described type, callable from Python."""
    def entry(type_name, member, restype, *argtypes):
        return Entry(delegates[type_name], member, restype, list(argtypes))

    return entry
