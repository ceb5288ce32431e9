"""Revision logs, VBA projects and web extensions: what the three modules
register at import, and how a missing entry point spreads along the types
built on it. Each type's identity, binding order and Python names are in
tests/manifests/revisions_vba_web.txt."""
import enum
import os

import pytest


from support.contract_manifest import check_registered_module
from support.startup import check_counts_while_element_broken, check_missing_member


KINDS = """RevisionAutoFormat RevisionCellChange RevisionCellComment RevisionCellMove RevisionCustomView
    RevisionDefinedName RevisionFormat RevisionInsertDelete RevisionInsertSheet RevisionMergeConflict
    RevisionQueryTable RevisionRenameSheet"""
TYPES = {
    "Revisions": """RevisionLogCollection RevisionLog RevisionHeader HighlightChangesOptions Revision
        RevisionCollection RevisionType RevisionActionType """ + KINDS,
    "Vba": """VbaProject VbaModule VbaModuleCollection VbaModuleType VbaProjectReference
        VbaProjectReferenceCollection VbaProjectReferenceType""",
    "WebExtensions": """WebExtension WebExtensionCollection WebExtensionTaskPane WebExtensionTaskPaneCollection
        WebExtensionBinding WebExtensionBindingCollection WebExtensionProperty WebExtensionPropertyCollection
        WebExtensionReference WebExtensionReferenceCollection WebExtensionStoreType""",
}
NAMES = [(ns, name) for ns, names in TYPES.items() for name in names.split()]


def test_every_type_of_the_three_namespaces_is_described(api):
    types = [api.by_full["Zorvex.Velto.%s.%s" % n] for n in NAMES]
    assert (len(types), sum(t.kind == "enum" for t in types)) == (38, 5)
    # The entry points the host assembly's contract counts for the three.
    assert {ns: sum(len(api.by_full["Zorvex.Velto.%s.%s" % (ns, n)].entries) for n in names.split())
            for ns, names in TYPES.items()} == {"Revisions": 190, "Vba": 101, "WebExtensions": 156}


# name: the module's public attributes in the order they are added.
MODULES = {
    "revisions": """RevisionActionType RevisionType HighlightChangesOptions Revision RevisionAutoFormat
        RevisionCellChange RevisionCellComment RevisionCellMove RevisionCollection RevisionCustomView
        RevisionDefinedName RevisionFormat RevisionHeader RevisionInsertDelete RevisionInsertSheet RevisionLog
        RevisionLogCollection RevisionMergeConflict RevisionQueryTable RevisionRenameSheet""",
    "vba": """VbaModuleType VbaProjectReferenceType VbaModule VbaModuleCollection VbaProject VbaProjectReference
        VbaProjectReferenceCollection""",
    "webextensions": """WebExtensionStoreType WebExtension WebExtensionBinding WebExtensionBindingCollection
        WebExtensionCollection WebExtensionProperty WebExtensionPropertyCollection WebExtensionReference
        WebExtensionReferenceCollection WebExtensionTaskPane WebExtensionTaskPaneCollection""",
}
NET = {"revisions": "Revisions", "vba": "Vba", "webextensions": "WebExtensions"}


@pytest.mark.parametrize("name", sorted(MODULES))
def test_modules_register_their_types_with_their_markers(velto, probe, standin, name):
    module = getattr(velto, name)
    check_registered_module(module, MODULES[name].split())
    for n, attr in enumerate(MODULES[name].split()):
        cls = getattr(module, attr)
        if isinstance(cls, enum.EnumMeta):
            continue
        # Found by its .NET name when .NET hands one back.
        full = "Zorvex.Velto.%s.%s" % (NET[name], attr)
        assert type(probe.write_tpo(standin.new_object(full), 0x3E0000000 + 64 * sorted(MODULES).index(name) + n)) is cls


def test_the_revision_kinds_derive_from_revision_and_answer_their_own_type(velto):
    revisions = velto.revisions
    kinds = [getattr(revisions, k) for k in KINDS.split()]
    assert [k.__mro__[1:] for k in kinds] == [(revisions.Revision, object)] * 12
    assert all(vars(k)["type"] is not vars(revisions.Revision)["type"] for k in kinds)
    # The base's worksheet and id are inherited, never repeated.
    assert not any("worksheet" in vars(k) or "id" in vars(k) for k in kinds)
    assert [n for n in vars(revisions.RevisionMergeConflict) if type(vars(revisions.RevisionMergeConflict)[n]).__name__
            == "getset_descriptor" and not n.startswith("__")] == ["type"]


R = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Revisions."
V = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Vba."
W = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_WebExtensions."
IMPORTS = "import zorvex.velto.revisions as r, zorvex.velto.vba as v, zorvex.velto.webextensions as w"


@pytest.mark.parametrize("hidden, attempt, outcome", [
    (R + "WrpCs_Revision_66822B09.get_Id", "r.Revision", "own"),
    (R + "WrpCs_Revision_66822B09.get_Id", "r.RevisionCellChange", "chained"),  # a kind depends on its base
    (R + "WrpCs_Revision_66822B09.get_Id", "r.RevisionCollection", "valid"),  # the element is not in the chain
    (R + "WrpCs_Revision_DA345AFA.get_CellArea", "r.RevisionAutoFormat", "own"),
    (R + "WrpCs_Revision_DA345AFA.get_CellArea", "r.Revision", "valid"),
    ("Zorvex.Skeinor.Generic.SiApiCntList_4A0B2EB8.SqGetItem", "r.RevisionLogCollection", "chained"),
    (V + "WrpCs_VbaModul_21AE929B.call_000_RemoveByName", "v.VbaModuleCollection", "own"),
    ("Zorvex.Skeinor.Generic.SiApiCntCollection_23C8F252.SqLength", "v.VbaProjectReferenceCollection", "chained"),
    (W + "WrpCs_WebExten_76120FE8.get_Id", "w.WebExtension", "own"),
    (W + "WrpCs_WebExten_76120FE8.get_Id", "w.WebExtensionCollection", "valid"),
    (W + "WrpCs_WebExten_4903DC2E.btp_GetType", "w.WebExtensionStoreType.OMEX", "own"),
])
def test_a_missing_member_fails_its_type_and_the_types_built_on_it(run, standin, hidden, attempt, outcome):
    check_missing_member(run, standin, IMPORTS, hidden, attempt, outcome)


def test_records_count_while_their_base_is_broken_and_a_kind_keeps_its_other_members(run, standin):
    check_counts_while_element_broken(run, standin, "revisions", "Revisions.RevisionCollection",
                                      R + "WrpCs_Revision_66822B09.get_Id")


def test_a_result_type_that_is_broken_fails_only_the_member_that_returns_it(run, standin):
    result = run("""
        import os, sys
        sys.setdlopenflags(os.RTLD_GLOBAL | os.RTLD_NOW)
        import zorvex.velto.revisions as r
        import velto_standin, _velto_probe as probe
        change = probe.wrap(velto_standin.new_object("Zorvex.Velto.Revisions.RevisionCellChange"), r.RevisionCellChange)
        try:
            change.new_style
        except TypeError as e:
            print(e)
        print(change.row, change.type.name)
    """, env=standin.startup_env(hide={"WrpNs_Zorvex.WrpNs_Velto.WrpCs_Style_1CFC247A.get_Name": None}))
    assert result.returncode == 0, result
    refusal, rest = result.lines
    assert refusal.endswith("Method 'get_Name' not found (error=-2146233069)") and rest == "0 CHANGE_VEVAD"
