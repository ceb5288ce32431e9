"""Static-property, method and mixed descriptors and the method objects they
hand out, on a probe class whose functions report how they were called."""
import gc
import re
import weakref

import pytest

HOST = "_velto_probe.DescrHost"


@pytest.fixture
def host(probe):
    return probe.DescrHost


@pytest.fixture
def obj(host):
    return host()


def test_static_property_calls_its_getter_without_an_object(host, obj):
    assert host.answer == (None, 42)
    assert obj.answer == (None, 42)


def test_static_method_is_one_object_on_class_and_instances(host, obj):
    assert host.st is host.st
    assert obj.st is host.st
    assert host.st() == ("static", None, (), None)
    assert obj.st1(3) == ("static_one", None, 3, None)


def test_instance_method_binds_anew_on_each_read(host, obj):
    first, second = obj.who, obj.who
    assert first is not second
    assert first == second and hash(first) == hash(second)
    assert first() == ("who", obj, (), None)


def test_instance_method_read_on_the_class_is_unbound(host, obj):
    assert host.who(obj) == ("who", obj, None, None)
    assert host.one(obj, 7) == ("one", obj, 7, None)
    assert host.many(obj, 1, 2, k=3) == ("many", obj, (1, 2), {"k": 3})


def test_methods_accept_objects_of_subtypes(host):
    sub = type("Sub", (host,), {})()
    assert sub.who()[1] is sub
    assert host.who(sub)[1] is sub


def test_mixed_method_is_static_on_the_class_and_bound_on_objects(host, obj):
    assert host.mix is host.mix
    assert host.mix() == ("mix_static", None, (), None)
    assert obj.mix() == ("mix_instance", obj, (), None)


def test_general_methods_get_positional_and_keyword_arguments(obj):
    assert obj.many(1, 2, k=3) == ("many", obj, (1, 2), {"k": 3})
    assert obj.many() == ("many", obj, (), None)
    assert obj.pos(1, 2) == ("pos", obj, (1, 2), None)


WHO_TAKES_NONE = "who() takes no arguments (1 given)"


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda h, o: o.who(1), WHO_TAKES_NONE),
        (lambda h, o: o.who(k=1), "who() takes no keyword arguments"),
        (lambda h, o: o.one(), "one() takes exactly one argument (0 given)"),
        (lambda h, o: o.one(1, 2), "one() takes exactly one argument (2 given)"),
        (lambda h, o: o.one(1, k=2), "one() takes no keyword arguments"),
        (lambda h, o: h.st1(), "st1() takes exactly one argument (0 given)"),
        (lambda h, o: h.st1(1, k=2), "st1() takes no keyword arguments"),
        (lambda h, o: h.who(), "unbound method who() needs a 'self' argument"),
        (lambda h, o: h.who(5), "descriptor 'who' for '%s' objects doesn't apply to a 'int' object" % HOST),
        (lambda h, o: h.many(5, 1), "descriptor 'many' for '%s' objects doesn't apply to a 'int' object" % HOST),
        (lambda h, o: h.who(o, 1), WHO_TAKES_NONE),
        (lambda h, o: h.who(o, k=1), "who() takes no keyword arguments"),
        (lambda h, o: h.one(o), "one() takes exactly one argument (0 given)"),
        (lambda h, o: h.one(o, 1, 2), "one() takes exactly one argument (2 given)"),
        (lambda h, o: h.one(k=1), "unbound method one() needs a 'self' argument"),
        # Keywords given to a function that takes none are refused, not dropped.
        (lambda h, o: o.pos(1, k=2), "pos() takes no keyword arguments"),
    ],
)
def test_call_routines_check_arity(host, obj, call, message):
    with pytest.raises(TypeError) as info:
        call(host, obj)
    assert str(info.value) == message


@pytest.mark.parametrize("name", ["answer", "st", "who", "mix"])
def test_read_with_an_owner_that_is_no_type(host, name):
    with pytest.raises(TypeError, match=re.escape("descriptor '%s' needs a type, not 'int', as arg 2" % name)):
        host.__dict__[name].__get__(None, 5)


@pytest.mark.parametrize("name", ["who", "mix"])
def test_binding_to_an_unrelated_object(host, name):
    expected = "descriptor '%s' for '%s' objects doesn't apply to a 'int' object" % (name, HOST)
    with pytest.raises(TypeError) as info:
        host.__dict__[name].__get__(5, int)
    assert str(info.value) == expected


def test_a_failing_method_passes_its_error_through(obj):
    with pytest.raises(LookupError, match="the method failed"):
        obj.fails()


def test_text_forms(host, obj):
    assert repr(host.__dict__["answer"]) == "<attribute 'answer' of '%s' objects>" % HOST
    for name in ("who", "st", "mix"):
        assert repr(host.__dict__[name]) == "<method '%s' of '%s' objects>" % (name, HOST)
    assert repr(obj.who) == "<extension method who of %s object at %#x>" % (HOST, id(obj))
    assert repr(host.who) == "<extension method who of %s objects>" % HOST


@pytest.mark.parametrize(
    "get, doc",
    [
        (lambda h: h.__dict__["answer"], "the answer"),
        (lambda h: h.__dict__["who"], "who it is"),
        (lambda h: h.__dict__["many"], None),  # empty doc text
        (lambda h: h.__dict__["one"], None),
        (lambda h: h.__dict__["mix"], "instance doc"),
        (lambda h: h.who, "who it is"),
        (lambda h: h.st, None),
    ],
)
def test_doc_texts(host, get, doc):
    assert get(host).__doc__ == doc


def test_method_object_equality(host, probe, obj):
    other = host()
    assert obj.who != other.who
    assert obj.who != obj.one
    assert obj.who != 5 and not (obj.who == 5)
    assert host.who == probe.new_method("who", None)
    with pytest.raises(TypeError):
        obj.who < obj.who


def test_method_object_keeps_its_object_alive(host):
    obj = host()
    ref = weakref.ref(host.who)  # method objects can be weakly referenced
    assert ref() is None
    bound = obj.who
    del obj
    gc.collect()
    assert bound()[0] == "who"


def test_cycles_through_method_objects_are_collected(host):
    sub = type("Sub", (host,), {})()
    sub.me = sub.who
    ref = weakref.ref(sub)
    del sub
    gc.collect()
    assert ref() is None


def test_descriptor_types(probe, host):
    types = probe.descriptor_types()
    names = [t.__name__ for t in types]
    assert names == ["_FieldDescrType", "_InstanceMethodDescrType", "_StaticMethodDescrType",
                     "_MixMethodDescrType", "_MethodObjectType"]
    assert all(t.__module__ == "zorvex.velto" for t in types)
    assert [type(host.__dict__[n]) for n in ("answer", "who", "st", "mix")] == list(types[:4])
    for t in types:
        with pytest.raises(TypeError):
            t()
