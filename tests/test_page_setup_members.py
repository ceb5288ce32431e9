"""Page setup, header and footer commands and page breaks as the root module
registers them: nothing of them is made from Python, and an assignment of a
plain object reaches no .NET member. Each type's identity, binding order
and Python names are in tests/manifests/page_setup.txt."""
import pytest

from support.contract_manifest import manifest_names, manifest_properties

CLASSES = [n.rpartition(".")[2] for n in manifest_names("page_setup", "class")]


def full_name(name):
    return "Zorvex.Velto." + name


@pytest.mark.parametrize("name", CLASSES)
def test_nothing_is_made_from_python(velto, name):
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(velto, name)()


@pytest.mark.parametrize("name", CLASSES)
def test_read_only_properties_refuse_assignment_and_writable_ones_convert_first(velto, standin, probe, name):
    """An assignment of a plain object reaches no .NET member: a writable
    property's converter refuses it, a read-only one has no setter."""
    handle = standin.new_element_list(full_name(name), 0) if name.endswith("Collection") else \
        standin.new_object(full_name(name))
    obj = probe.wrap(handle, getattr(velto, name))
    standin.clear_log()
    for prop, writable in manifest_properties("page_setup", full_name(name)):
        with pytest.raises(TypeError if writable else AttributeError):
            setattr(obj, prop, object())
    assert standin.call_log() == []
