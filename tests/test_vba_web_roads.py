"""A workbook's VBA project and web extensions through the module against
the stand-in: protection and its password, modules with their code and
designer storages, references of each kind, and web extensions with their
references, properties, bindings and task panes."""

import pytest

from support.refcounts import steady
from support.refused import through_refusal
from support.handles import HandleCount


@pytest.fixture
def v(velto):
    return velto.vba


@pytest.fixture
def w(velto):
    return velto.webextensions


def group_refusal(call):
    with pytest.raises(TypeError) as error:
        call()
    assert all(type(m) is str for m in error.value.args[0])
    return error.value.args[0]


# ---- the VBA project ------------------------------------------------------------------------------
def test_a_project_keeps_its_protection_and_checks_passwords_against_it(book, v, entries, standin):
    project = book.vba_project
    assert type(project) is v.VbaProject and (project.is_protected, project.islocked_for_viewing) == (False, False)
    with pytest.raises(TypeError, match="^can't build bool from 'int'$"):
        project.protect(1, "secret")
    entries("00BC655D")
    project.protect(True, "secret")
    assert (project.is_protected, project.islocked_for_viewing) == (True, True)
    assert [project.validate_password(p) for p in ("secret", "Secret", "", None)] == [True, False, False, False]
    assert [e for e in entries("00BC655D") if e[0].startswith("call_")][:2] == [
        ("call_000_Protect", ["True", "<password>"]), ("call_000_ValidatePassword", ["<password>"])]
    # No password lifts the protection; then only no password matches.
    project.protect(islocked_for_viewing=True, password=None)
    assert (project.is_protected, project.islocked_for_viewing) == (False, False)
    assert project.validate_password(None) is True and project.validate_password("secret") is False
    steady(standin, lambda: (project.protect(False, "x"), project.validate_password("x")))


def test_a_project_signs_copies_and_keeps_its_texts(book, v, entries, probe, standin):
    project = book.vba_project
    entries("00BC655D")
    through_refusal(project.sign, None)
    through_refusal(project.copy, source=project)
    through_refusal(project.copy, None)
    assert entries("00BC655D") == [("call_000_Sign", ["null"]), ("call_000_Copy", ["<Zorvex.Velto.Vba.VbaProject#%d>" % standin.object_id(probe.handle_of(project))]),
                                   ("call_000_Copy", ["null"])]
    for call, text in [(lambda: project.sign(5), "can't build DigitalSignature value from 'int'"),
                       (lambda: project.copy(book), "can't build VbaProject value from 'zorvex.velto.Workbook'"),
                       (lambda: project.validate_password(5), "can't build String from 'int'")]:
        with pytest.raises(TypeError, match="^%s$" % text):
            call()
    for name in ("name", "encoding"):
        setattr(project, name, "VBAProject")
        assert getattr(project, name) == "VBAProject"
        setattr(project, name, None)
        assert getattr(project, name) is None
        with pytest.raises(TypeError, match="^can't build String from 'int'$"):
            setattr(project, name, 5)
        with pytest.raises(TypeError):
            delattr(project, name)
    assert (project.is_signed, project.is_valid_signed, project.cert_raw_data) == (False, False, None)
    assert type(project.modules) is v.VbaModuleCollection and project.modules is not project.modules
    assert type(project.references) is v.VbaProjectReferenceCollection
    with pytest.raises(TypeError, match="type has no available constructor"):
        v.VbaProject()


def test_modules_are_added_by_kind_and_removed_by_name(book, v, entries, probe, standin):
    modules = book.vba_project.modules
    assert modules.add(v.VbaModuleType.CLASS, "Class1") == 0
    assert modules.add(type=v.VbaModuleType.PROCEDURAL, name="Module1") == 1
    assert modules.add_user_form("Form1", "Sub Go()\nEnd Sub", b"\x01\x02") == 2
    assert [(m.name, m.type, m.codes) for m in modules] == [
        ("Class1", v.VbaModuleType.CLASS, None), ("Module1", v.VbaModuleType.PROCEDURAL, None),
        ("Form1", v.VbaModuleType.DESIGNER, "Sub Go()\nEnd Sub")]
    assert [e[:1] + (e[1][:1],) for e in entries("21AE929B")][:2] == [("call_001_Add", ["2"]), ("call_001_Add", ["0"])]
    # A plain int is no module kind: both forms refuse, in their order.
    refused = group_refusal(lambda: modules.add(2, "x"))
    assert len(refused) == 2 and refused[1] == "can't build VbaModuleType value from 'int'"
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        modules.add(None)
    assert entries("21AE929B")[-1] == ("call_000_Add", ["null"])
    # Designer storages are kept by name; each read is a new bytearray.
    first, second = modules.get_designer_storage("Form1"), modules.get_designer_storage(name="Form1")
    assert first == second == bytearray(b"\x01\x02") and type(first) is bytearray and first is not second
    first[0] = 9
    assert modules.get_designer_storage("Form1") == bytearray(b"\x01\x02")
    modules.add_designer_storage("Form1", memoryview(b"zz"))
    assert modules.get_designer_storage("Form1") == bytearray(b"zz") and modules.get_designer_storage("none") is None
    with pytest.raises(TypeError, match="^can't build byte\\[\\] from 'int'$"):
        modules.add_designer_storage("Form1", 5)
    modules[0].codes = "Option Explicit"
    assert modules[0].codes == "Option Explicit"
    modules.remove_by_name("Module1")
    assert [m.name for m in modules] == ["Class1", "Form1"] and modules.length == 2
    module = modules[0]
    assert standin.set_int_property(probe.handle_of(module), "Type", 7)
    with pytest.raises(ValueError, match="7 is not a valid VbaModuleType"):
        module.type
    steady(standin, lambda: (modules.add(v.VbaModuleType.CLASS, "Tmp"), modules.get_designer_storage("Form1"),
                             modules.remove_by_name("Tmp")))


def test_references_are_added_with_the_texts_of_their_kind(velto, book, v, standin):
    references = book.vba_project.references
    assert references.add_registered_reference("stdole", "*\\G{00020430}#2.0#0") == 0
    assert references.add_control_refrernce(name="Forms", libid="a", twiddledlibid="b", extended_libid="c") == 1
    assert references.add_project_refrernce(name="Other", absolute_libid="abs", relative_libid=None) == 2
    got = [(x.type, x.name, x.libid, x.twiddledlibid, x.extended_libid, x.relative_libid) for x in references]
    assert got == [(v.VbaProjectReferenceType.REGISTERED, "stdole", "*\\G{00020430}#2.0#0", None, None, None),
                   (v.VbaProjectReferenceType.CONTROL, "Forms", "a", "b", "c", None),
                   (v.VbaProjectReferenceType.PROJECT, "Other", "abs", None, None, None)]
    with pytest.raises(TypeError):
        references.add_control_refrernce("Forms", "a", "b")
    # A reference takes over the kind and texts of another, and stays itself;
    # its name stays apart from its listmates' (another project's reference
    # is copied here).
    elsewhere = velto.Workbook().vba_project.references
    elsewhere.add_control_refrernce(name="Tools", libid="a", twiddledlibid="b", extended_libid="c")
    elsewhere.add_registered_reference("spare", "y")
    references[2].copy(source=elsewhere[0])
    assert [(x.type, x.name, x.libid, x.twiddledlibid, x.extended_libid, x.relative_libid) for x in references][2] == (
        v.VbaProjectReferenceType.CONTROL, "Tools", "a", "b", "c", None)
    assert references[2] != elsewhere[0] and len(references) == 3 and len(elsewhere) == 2
    references[2].relative_libid = "kept"
    assert elsewhere[0].relative_libid is None
    with pytest.raises(RuntimeError, match=r"ArgumentNullException\): Value cannot be null. \(Parameter 'source'\)"):
        references[2].copy(None)
    with pytest.raises(TypeError, match="^can't build VbaProjectReference value from 'int'$"):
        references[2].copy(5)
    assert v.VbaProjectReferenceType(2) is v.VbaProjectReferenceType.PROJECT
    steady(standin, lambda: (references.add_registered_reference("x", "y"), references[3].copy(elsewhere[1]), references.pop()))


# ---- web extensions -------------------------------------------------------------------------------
def test_web_extensions_are_added_with_their_references_properties_and_bindings(book, w, entries, standin):
    extensions = book.worksheets.web_extensions
    assert type(extensions) is w.WebExtensionCollection and len(extensions) == 0
    assert extensions.add() == 0
    assert extensions.add_web_video_player(url=None, auto_play=False, start_time=0, end_time=0) == 1
    assert entries("18F6131A")[-1] == ("call_000_AddWebVideoPlayer", ["None", "False", "0", "0"])
    for kwargs, error, text in [({"auto_play": 1}, TypeError, "can't build bool from 'int'"),
                                ({"start_time": True}, TypeError, "integer argument expected, got 'bool'"),
                                ({"end_time": 2**31}, OverflowError, "value '2147483648' is out of the INT32 range")]:
        given = dict({"url": "u", "auto_play": True, "start_time": 0, "end_time": 1}, **kwargs)
        with pytest.raises(error, match="^%s$" % text):
            extensions.add_web_video_player(**given)
    extension = extensions[0]
    assert type(extension) is w.WebExtension and extension == extensions[0] and extension is not extensions[0]
    extension.id = "{A1}"
    extension.is_frozen = True
    assert (extensions[0].id, extensions[0].is_frozen) == ("{A1}", True)
    with pytest.raises(TypeError, match="^can't build bool from 'int'$"):
        extension.is_frozen = 1
    reference = extension.reference
    reference.store_type = w.WebExtensionStoreType.SP_APP
    assert extension.reference.store_type is w.WebExtensionStoreType.SP_APP
    with pytest.raises(TypeError, match="^can't build WebExtensionStoreType value from 'int'$"):
        reference.store_type = 2
    assert (w.WebExtensionStoreType(3), list(w.WebExtensionStoreType)[-1]) == (
        w.WebExtensionStoreType.EXCHANGE, w.WebExtensionStoreType.EX_CATALOG)
    # Properties are added and removed by name.
    properties = extension.properties
    assert properties.add("k", "v") == 0 and properties.add(name="n", value=None) == 1
    assert [(p.name, p.value) for p in extension.properties] == [("k", "v"), ("n", None)]
    assert properties.remove_at("k") is None and [p.name for p in properties] == ["n"]
    with pytest.raises(TypeError, match="^can't build String from 'int'$"):
        properties.remove_at(0)
    # Bindings: add makes one, append takes one made by Python.
    bindings = extension.bindings
    assert bindings.add() == 0
    with pytest.raises(TypeError):
        bindings.add(w.WebExtensionBinding())
    made = w.WebExtensionBinding()
    made.id, made.type, made.appref = "b1", "text", None
    bindings.append(made)
    assert [(b.id, b.type, b.appref) for b in bindings][1] == ("b1", "text", None)
    assert extension.alter_references.add() == 0 and len(extension.alter_references) == 1
    # An object of another web extension class is not taken for a binding.
    with pytest.raises(TypeError, match="^can't build WebExtensionBinding value from '.*WebExtensionProperty'$"):
        bindings.binary_search(properties[0])
    steady(standin, lambda: (extensions.add(), extensions.pop().bindings.add(), properties.add("t", "1"),
                             properties.remove_at("t")))


def test_task_panes_show_a_web_extension_in_their_place(book, w, entries, standin):
    panes = book.worksheets.web_extension_task_panes
    assert type(panes) is w.WebExtensionTaskPaneCollection and panes.add() == 0
    pane = panes[0]
    extensions = book.worksheets.web_extensions
    extension = extensions[extensions.add()]
    pane.web_extension = extension
    assert pane.web_extension == extension and type(pane.web_extension) is w.WebExtension
    pane.width, pane.row, pane.dock_state, pane.is_visible = 300.125, 4, "right", True
    assert (pane.width, pane.row, pane.dock_state, pane.is_visible, pane.is_locked) == (300.125, 4, "right", True, False)
    for name, value, error, text in [("width", 300, TypeError, "numeric argument expected, got 'int'"),
                                     ("web_extension", 5, TypeError, "can't build WebExtension value from 'int'"),
                                     ("dock_state", 1, TypeError, "can't build String from 'int'"),
                                     ("is_visible", 1, TypeError, "can't build bool from 'int'"),
                                     ("row", True, TypeError, "integer argument expected, got 'bool'"),
                                     ("row", 2**31, OverflowError, "value '2147483648' is out of the INT32 range")]:
        with pytest.raises(error, match="^%s$" % text):
            setattr(pane, name, value)
    with pytest.raises(TypeError):
        del pane.width
    entries("91AF1206")
    pane.web_extension = None
    assert entries("91AF1206") == [("set_WebExtension", ["null"])] and pane.web_extension is None
    refused = group_refusal(lambda: panes.index_of(pane))
    assert len(refused) == 2 and panes.last_index_of(pane) == 0
    steady(standin, lambda: (setattr(pane, "web_extension", extension), pane.web_extension, panes[0].width))


@pytest.mark.parametrize("name", ["WebExtensionBinding", "WebExtensionBindingCollection",
                                  "WebExtensionPropertyCollection", "WebExtensionReferenceCollection"])
def test_python_makes_bindings_and_their_lists_and_nothing_else(w, probe, standin, name):
    cls = getattr(w, name)
    made = cls()
    with pytest.raises(TypeError):
        cls(1)
    with pytest.raises(TypeError):
        cls(x=1)
    live = HandleCount(standin)
    old = standin.object_id(probe.handle_of(made))
    made.__init__()
    assert live.made == 0 and standin.object_id(probe.handle_of(made)) != old
    steady(standin, lambda: cls().__init__())
    for other in ("WebExtension", "WebExtensionCollection", "WebExtensionProperty", "WebExtensionReference",
                  "WebExtensionTaskPane", "WebExtensionTaskPaneCollection"):
        with pytest.raises(TypeError, match="type has no available constructor"):
            getattr(w, other)()


def test_module_names_are_the_project_s_keys_and_a_sheet_module_takes_the_code_name(book, v):
    modules = book.vba_project.modules
    first, second = book.worksheets[0], book.worksheets[book.worksheets.add()]
    second.code_name = "Ledger"
    assert modules.add(first) == 0 and modules.add(second) == 1
    assert [(m.name, m.type) for m in modules] == [("Sheet1", v.VbaModuleType.DOCUMENT), ("Ledger", v.VbaModuleType.DOCUMENT)]
    assert first.code_name == "Sheet1"  # a sheet without a code name takes its name as one
    modules.add(v.VbaModuleType.PROCEDURAL, "Module1")
    for add in (lambda: modules.add(v.VbaModuleType.CLASS, "MODULE1"), lambda: modules.add(first),
                lambda: modules.add_user_form("ledger", "", b"")):
        with pytest.raises(RuntimeError, match=r"ArgumentException.*already in the project"):
            add()
    assert [m.name for m in modules] == ["Sheet1", "Ledger", "Module1"]


def test_a_workbook_has_macros_while_its_project_holds_modules(velto, v):
    book = velto.Workbook()
    assert book.has_macro is False
    modules = book.vba_project.modules
    assert book.has_macro is False  # a project without modules
    modules.add(v.VbaModuleType.PROCEDURAL, "Module1")
    modules.add(book.worksheets[0])
    assert book.has_macro is True
    modules.remove_by_name("Module1")
    assert book.has_macro is True
    modules.remove_by_name("Sheet1")
    assert book.has_macro is False
