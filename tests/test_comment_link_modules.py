"""Comments, links and protection as the root module registers them: wrapped
by their .NET name, made from Python only where a constructor is described,
cast helpers that accept their own objects only, and a host that cannot
bind. Each type's identity, binding order and Python names are in
tests/manifests/comments_links.txt."""
import pytest

from support.contract_manifest import manifest_names

CLASSES = sorted(n.rpartition(".")[2] for n in manifest_names("comments_links", "class"))


def full_name(name):
    return "Zorvex.Velto." + name


@pytest.mark.parametrize("name", CLASSES)
def test_class_is_wrapped_by_its_net_name(velto, probe, standin, name):
    cls = getattr(velto, name)
    # Wrapped by its .NET name, under a type identifier of this file's own.
    type_id = 0x3C0000000 + CLASSES.index(name)
    assert type(probe.write_tpo(standin.new_object(full_name(name)), type_id)) is cls


@pytest.mark.parametrize("name, constructible", [(n, n in ("WriteProtection", "ThreadedCommentAuthorCollection"))
                                                 for n in CLASSES])
def test_only_the_write_protection_and_the_author_list_are_made_from_python(velto, standin, name, constructible):
    cls = getattr(velto, name)
    if constructible:
        made = cls()
        assert type(made) is cls
        with pytest.raises(TypeError):
            cls(None)
        with pytest.raises(TypeError):
            cls(value=1)
    else:
        with pytest.raises(TypeError, match="^type has no available constructor$"):
            cls()


# ---- a host that cannot bind ----------------------------------------------------------------
HOSTS = "While initializing the host for the '%s (Assembly=WrpInterop.Zorvex.Velto)' type, an error occurred - " \
        "Method '%s' not found (error=-2146233069)"


@pytest.mark.parametrize("hidden, reach, chained", [
    # A typed container host of the element: the collection is refused, chained.
    ("Zorvex.Skeinor.Generic.SiApiCntList_887196B7.SqGetItem", "sheet.comments", True),
    ("Zorvex.Skeinor.Generic.SiApiCntCollection_BAF6A64C.SqLength", "v.ThreadedCommentAuthorCollection()", True),
    ("Zorvex.Skeinor.Generic.SiApiEnumerable_35864FCA.GetEnumerator", "sheet.hyperlinks", True),
    # The untyped enumerable host: the external links, which iterate through it.
    ("Zorvex.Skeinor.Interop.SiApiEnumerable.GetEnumerator", "book.worksheets.external_links", True),
    # The type's own host: refused with its own text alone.
    ("WrpNs_Zorvex.WrpNs_Velto.WrpCs_Protecti_E82F90DE.btp_IsAssignable", "sheet.protection", False),
    ("WrpNs_Zorvex.WrpNs_Velto.WrpCs_WritePro_B5279791.ctor_000_WriteProtection", "v.WriteProtection()", False),
])
def test_a_host_that_cannot_bind_refuses_the_type(run, standin, hidden, reach, chained):
    outcome = run("""
        import gc
        import velto_standin as s, zorvex.velto as v
        book = v.Workbook()
        sheet = book.worksheets[0]
        handles = s.live_handles()
        for attempt in range(2):
            try:
                %s
            except TypeError as e:
                print(e)
                print(e.__cause__)
        gc.collect()
        print(s.live_handles() - handles)
        print(len(sheet.comments) if "887196B7" not in %r else "-")
    """ % (reach, hidden), env=standin.startup_env(hide={hidden: None}))
    assert outcome.returncode == 0, outcome
    owner, _, member = hidden.rpartition(".")
    text = HOSTS % (owner, member)
    first = ["one or more refereced type is not initialized", text] if chained else [text, "None"]
    assert outcome.lines == first * 2 + ["0", "-" if "887196B7" in hidden else "0"]


@pytest.mark.parametrize("name", CLASSES)
def test_cast_helpers_accept_their_own_objects_only(velto, probe, standin, name):
    cls = getattr(velto, name)
    other = getattr(velto, "Hyperlink" if name != "Hyperlink" else "Comment")
    obj = probe.write_tpo(standin.new_object(full_name(name)), 0x3D0000000 + CLASSES.index(name))
    cast = cls._cast_as(obj)
    assert cast.status == 1 and type(cast.value) is cls and cast.value == obj
    assert (cls._is_assignable(obj), other._is_assignable(obj)) == (True, False)
    assert (other._cast_as(obj).status, other._cast_as(obj).value) == (0, None)
    with pytest.raises(RuntimeError, match="InvalidCastException"):
        other._cast_to(obj)
