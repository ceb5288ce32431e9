"""Comments, reply threads, hyperlinks, external links and protection: the
descriptions against the host assembly's contract (identities, interfaces,
typed-list elements, binding orders, enumeration members), and what the root
module registers from them."""
import enum
import os
import re

import pytest

from support.binding_orders import ENUM_CAST, check_class, delegate_name, entry_points

LIST = ["IEnumerable", "ICollection"]
SEARCHES = "CopyTo:2 IndexOf:2 LastIndexOf:3"
PERMISSIONS = [("DeletingColumn", "DeletingColumns"), ("DeletingRow", "DeletingRows"), ("Filtering", "Filtering"),
               ("FormattingCell", "FormattingVevad"), ("FormattingColumn", "FormattingColumns"),
               ("FormattingRow", "FormattingRows"), ("InsertingColumn", "InsertingColumns"),
               ("InsertingHyperlink", "InsertingHyperlinks"), ("InsertingRow", "InsertingRows"),
               ("Sorting", "Sorting"), ("UsingPivotTable", "UsingPivotTables"),
               ("EditingContent", "EditingContents"), ("EditingObject", "EditingObjects"),
               ("EditingScenario", "EditingScenarios")]
SELECTING = [("SelectingLockedCell", "SelectingLockedVevad"), ("SelectingUnlockedCell", "SelectingUnlockedVevad")]


def pairs(names):
    return " ".join("Allow%s+ Is%sAllowed+" % pair for pair in names)


# name: (H, N, wrapped base, interfaces, typed-list element, binding order)
TYPES = {
    "Comment": ("88A7D698", "887196B7", None, [], None, entry_points(
        "FormatCharacters Characters GetCharacters GetRichFormattings",
        """Author+ CommentShape Row Column IsThreadedComment ThreadedComments Note+ HtmlNote+ Font IsVisible+
        TextOrientationType+ TextHorizontalAlignment+ TextVerticalAlignment+ AutoSize+ HeightCM+ WidthCM+
        Width+ Height+ WidthInch+ HeightInch+""")),
    "CommentCollection": ("F64A97DD", "F63478F7", None, LIST, "887196B7", entry_points(
        "AddThreadedComment:2 GetThreadedComments:2 Add:2 RemoveAt:2 %s Get BinarySearch" % SEARCHES, "Capacity+")),
    "ThreadedComment": ("979D597F", "97E79F80", None, [], None, entry_points(
        "", "Row Column Notes+ Author+ CreatedTime+")),
    "ThreadedCommentAuthor": ("BACCD2D5", "BAF6A64C", None, [], None, entry_points(
        "", "Name+ UserId+ ProviderId+")),
    "ThreadedCommentCollection": ("1939184B", "19A30742", None, LIST, "97E79F80", entry_points(
        SEARCHES + " Add BinarySearch", "Capacity+")),
    "ThreadedCommentAuthorCollection": ("448F1E45", "44D9513F", None, LIST, "BAF6A64C", entry_points(
        SEARCHES + " Add BinarySearch", "CurrentPerson+ Capacity+", ctors=["ThreadedCommentAuthorCollection"])),
    "Hyperlink": ("351CDDD4", "35864FCA", None, [], None, entry_points(
        "Delete", "Address+ TextToDisplay+ Area ScreenTip+ LinkType")),
    "HyperlinkCollection": ("7B37C474", "7BC149BE", None, LIST, "35864FCA", entry_points(
        "Add:3 %s BinarySearch" % SEARCHES, "Capacity+")),
    "ExternalLink": ("FED7A2FB", "FEF1314E", None, [], None, entry_points(
        "AddExternalName", "Type PathType OriginalDataSource+ DataSource+ IsReferred IsVisible")),
    "ExternalLinkCollection": ("C038F398", "C072FCC5", None, ["IEnumerable"], None, entry_points(
        "Add:2 Clear:2 RemoveAt:2", "Count", indexer=True)),
    "Protection": ("E8B51ED8", "E82F90DE", None, [], None, entry_points(
        "Copy GetPasswordHash VerifyPassword",
        pairs(PERMISSIONS) + " Password+ IsProtectedWithPassword " + pairs(SELECTING))),
    "ProtectedRange": ("D6F708AF", "D6B1EFD9", None, [], None, entry_points(
        "GetAreas AddArea", "Name+ CellArea IsProtectedWithPassword Password+ SecurityDescriptor+")),
    "ProtectedRangeCollection": ("B8DC25E9", "B8B60824", None, LIST, "D6B1EFD9", entry_points(
        SEARCHES + " Add BinarySearch", "Capacity+")),
    "WriteProtection": ("B5DD5090", "B5279791", None, [], None, entry_points(
        "ValidatePassword", "Author+ RecommendReadOnly+ IsWriteProtected Password+", ctors=["WriteProtection"])),
}
# How many entry points the contract counts for the larger hosts.
SIZES = {"Comment": 43, "CommentCollection": 24, "Protection": 75, "ThreadedCommentAuthorCollection": 19,
         "HyperlinkCollection": 18, "ExternalLinkCollection": 13}


def counting(names):
    return [(name, n) for n, name in enumerate(names.split())]


# name: (H, N, converters, members in generator order)
ENUMS = {
    "TextOrientationType": ("40CD0D41", "4057938A", "arg+result",
                            counting("CLOCK_WISE COUNTER_CLOCK_WISE NO_ROTATION TOP_TO_BOTTOM")),
    "HyperlinkType": ("2D78E5D7", "2D22FB1A", "none", counting("URL FILE CELL UNKNOWN")),
    "TargetModeType": ("11B2F0F2", "116CD71D", "result", counting("EXTERNAL FILE_PATH EMAIL CELL_REFERENCE")),
    "ExternalLinkType": ("D6590FD6", "D6B3276F", "result", counting("DDE_LINK EXTERNAL")),
    "DirectoryType": ("1A6658D6", "1A106E19", "arg", counting("VOLUME SAME_VOLUME DOWN_DIRECTORY UP_DIRECTORY")),
}


def full_name(name):
    return "Zorvex.Velto." + name


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_identity_interfaces_and_binding_order(api, name):
    check_class(api.by_full[full_name(name)], full_name(name), TYPES[name])


def test_the_contract_counts_of_the_larger_hosts():
    assert {name: len(TYPES[name][5]) for name in SIZES} == SIZES


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_members_and_converters(api, name):
    H, N, converters, members = ENUMS[name]
    e = api.by_full[full_name(name)]
    assert (e.H, e.N, e.base, e.delegate) == (H, N, "IntEnum", delegate_name(full_name(name))(N))
    assert (e.has_arg, e.has_result) == ("arg" in converters, "result" in converters)
    assert e.members == members
    assert [x.name for x in e.entries] == ENUM_CAST


# ---- what the root module registers ------------------------------------------------------------
def interfaces_of(cls, marker):
    return {t.__name__ for t in vars(cls).get(marker, ())}


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_is_registered_in_the_root_with_its_markers(velto, probe, standin, name):
    cls = getattr(velto, name)
    assert (cls.__module__, cls.__name__, cls.__bases__) == ("zorvex.velto", name, (object,))
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    wrappers = {"IEnumerable": "_IterableWrapper", "ICollection": "_IColWrapper"}
    expected = {wrappers[i] for i in TYPES[name][3]}
    assert interfaces_of(cls, "_additional_interfaces") == interfaces_of(cls, "_implicit_interfaces") == expected
    assert "_IListWrapper" not in interfaces_of(cls, "_implicit_interfaces")
    # Wrapped by its .NET name, under a type identifier of this file's own.
    type_id = 0x3C0000000 + sorted(TYPES).index(name)
    assert type(probe.write_tpo(standin.new_object(full_name(name)), type_id)) is cls


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_is_an_int_enum_of_the_root(velto, name):
    cls = getattr(velto, name)
    assert cls.__module__ == "zorvex.velto" and issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert [(n, m.value) for n, m in cls.__members__.items()] == ENUMS[name][3]


@pytest.mark.parametrize("name, constructible", [(n, n in ("WriteProtection", "ThreadedCommentAuthorCollection"))
                                                 for n in sorted(TYPES)])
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


# ---- the Python face: method and property tables in order ---------------------------------------
LIST_METHODS = "extend insert pop index count sort reverse copy append remove clear contains".split()
CASTS = "get_type _type_of _cast_to _cast_from _reinterpret_obj _cast_as _is_assignable".split()
SEARCH_METHODS = "copy_to index_of last_index_of add binary_search"


def snake(dotnet):
    return "_".join(part.lower() for part in re.findall(r"[A-Z][a-z]*", dotnet))


PROTECTION_PROPERTIES = " ".join(
    ["allow_" + snake(a), "is_" + snake(b) + "_allowed"][k] for a, b in PERMISSIONS for k in (0, 1)) \
    + " password is_protected_with_password " + " ".join(
    ["allow_" + snake(a), "is_" + snake(b) + "_allowed"][k] for a, b in SELECTING for k in (0, 1))

# name: (own methods, properties), in table order; typed lists have the list methods first
FACES = {
    "Comment": ("format_characters characters get_characters get_rich_formattings",
                """author comment_shape row column is_threaded_comment threaded_comments note html_note font
                is_visible text_orientation_type text_horizontal_alignment text_vertical_alignment auto_size
                height_cm width_cm width height width_inch height_inch"""),
    "CommentCollection": ("add_threaded_comment get_threaded_comments add remove_at copy_to index_of last_index_of "
                          "get binary_search", "length capacity"),
    "ThreadedComment": ("", "row column notes author created_time"),
    "ThreadedCommentAuthor": ("", "name user_id provider_id"),
    "ThreadedCommentCollection": (SEARCH_METHODS, "length capacity"),
    "ThreadedCommentAuthorCollection": (SEARCH_METHODS, "length current_person capacity"),
    "Hyperlink": ("delete", "address text_to_display area screen_tip link_type"),
    "HyperlinkCollection": ("add copy_to index_of last_index_of binary_search", "length capacity"),
    "ExternalLink": ("add_external_name", "type path_type original_data_source data_source is_referred is_visible"),
    "ExternalLinkCollection": ("add clear remove_at", "count"),
    "Protection": ("copy get_password_hash verify_password", PROTECTION_PROPERTIES),
    "ProtectedRange": ("get_areas add_area", "name cell_area is_protected_with_password password security_descriptor"),
    "ProtectedRangeCollection": (SEARCH_METHODS, "length capacity"),
    "WriteProtection": ("validate_password", "author recommend_read_only is_write_protected password"),
}


@pytest.mark.parametrize("name", sorted(FACES))
def test_python_methods_and_properties_in_table_order(velto, name):
    cls = getattr(velto, name)
    methods, properties = FACES[name]
    listed = LIST_METHODS if TYPES[name][4] else []
    assert [n for n, d in vars(cls).items() if type(d).__name__ in ("method_descriptor", "classmethod_descriptor",
                                                                     "staticmethod")] == \
        listed + methods.split() + CASTS
    assert [n for n, d in vars(cls).items() if type(d).__name__ == "getset_descriptor"] == properties.split()


def test_protection_has_the_thirty_four_properties():
    assert len(PROTECTION_PROPERTIES.split()) == 34
    assert PROTECTION_PROPERTIES.split()[6:8] == ["allow_formatting_cell", "is_formatting_vevad_allowed"]


@pytest.mark.parametrize("name", sorted(TYPES))
def test_cast_helpers_accept_their_own_objects_only(velto, probe, standin, name):
    cls = getattr(velto, name)
    other = getattr(velto, "Hyperlink" if name != "Hyperlink" else "Comment")
    obj = probe.write_tpo(standin.new_object(full_name(name)), 0x3D0000000 + sorted(TYPES).index(name))
    cast = cls._cast_as(obj)
    assert cast.status == 1 and type(cast.value) is cls and cast.value == obj
    assert (cls._is_assignable(obj), other._is_assignable(obj)) == (True, False)
    assert (other._cast_as(obj).status, other._cast_as(obj).value) == (0, None)
    with pytest.raises(RuntimeError, match="InvalidCastException"):
        other._cast_to(obj)
