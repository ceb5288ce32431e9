"""Font sources and the process-wide font settings as a script uses them:
make each kind of source, hand lists of them to the settings and read them
back, set substitutes and folders, and use the static members on the class
and on an object; the refusals that never reach .NET, and the handles and
references a road leaves behind."""
import pathlib

import pytest

from support.interop_helpers import member_calls
from support.refcounts import steady
from support.refused import through_refusal

CONFIGS = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_FontConf_A155DA9E."


@pytest.fixture
def configs(velto, standin):
    """FontConfigs, with the settings this test changes put back after it."""
    yield velto.FontConfigs
    velto.FontConfigs.set_font_sources(None)
    velto.FontConfigs.set_default_font_name(None)
    velto.FontConfigs.set_prefer_system_font_substitutes(False)


def kinds(sources):
    return [None if s is None else s.type for s in sources]


# ---- the sources -------------------------------------------------------------------------------
@pytest.mark.parametrize("make, kind, read", [
    (lambda v: v.FileFontSource("/fonts/a.ttf"), "FONT_FILE", {"file_path": "/fonts/a.ttf"}),
    (lambda v: v.FileFontSource(file_path=None), "FONT_FILE", {"file_path": None}),
    (lambda v: v.FolderFontSource("/fonts", True), "FONTS_FOLDER", {"folder_path": "/fonts", "scan_sub_folders": True}),
    (lambda v: v.FolderFontSource(scan_subfolders=False, folder_path="/f"), "FONTS_FOLDER",
     {"folder_path": "/f", "scan_sub_folders": False}),
    (lambda v: v.MemoryFontSource(b"\x00font"), "MEMORY_FONT", {"font_data": bytearray(b"\x00font")}),
    (lambda v: v.MemoryFontSource(memoryview(b"font")), "MEMORY_FONT", {"font_data": bytearray(b"font")}),
    (lambda v: v.MemoryFontSource(None), "MEMORY_FONT", {"font_data": None}),
])
def test_a_source_keeps_what_it_was_made_from_and_tells_its_kind(velto, make, kind, read):
    source = make(velto)
    assert isinstance(source, velto.FontSourceBase)
    # The derived type's own type property, and the base's on the same handle.
    assert source.type is velto.FontSourceType[kind]
    assert velto.FontSourceBase.type.__get__(source) is velto.FontSourceType[kind]
    for name, value in read.items():
        got = getattr(source, name)
        assert got == value and type(got) is type(value)


def test_memory_font_data_is_copied_in_and_out(velto):
    data = bytearray(b"glyphs")
    source = velto.MemoryFontSource(data)
    data[0] = 0  # lent for the call only: .NET kept its own copy
    first, second = source.font_data, source.font_data
    assert first == bytearray(b"glyphs") and first is not second
    first[0] = 0
    assert source.font_data == bytearray(b"glyphs")


@pytest.mark.parametrize("make, error, message", [
    (lambda v: v.FontSourceBase(), TypeError, "type has no available constructor"),
    (lambda v: v.FileFontSource(pathlib.PurePosixPath("/a.ttf")), TypeError, "can't build String from 'PurePosixPath'"),
    (lambda v: v.FileFontSource(), TypeError, "function missing required argument 'file_path' (pos 1)"),
    (lambda v: v.FolderFontSource("/f", 1), TypeError, "can't build bool from 'int'"),
    (lambda v: v.FolderFontSource("/f", scan_sub_folders=True), TypeError,
     "function missing required argument 'scan_subfolders' (pos 2)"),
    (lambda v: v.MemoryFontSource("font"), TypeError, "can't build byte[] from 'str'"),
    (lambda v: v.MemoryFontSource(memoryview(b"abcd")[::2]), BufferError, None),
])
def test_sources_refuse_other_arguments_before_net_is_called(velto, standin, make, error, message):
    standin.clear_log()
    with pytest.raises(error) as refused:
        make(velto)
    if message:
        assert str(refused.value) == message
    assert not [m for m, _ in standin.call_log() if ".ctor_" in m]


def test_a_source_casts_to_its_own_kind(velto):
    folder = velto.FolderFontSource("/fonts", True)
    base = velto.FontSourceBase._cast_as(folder)
    assert base.status != 0 and type(base.value) is velto.FontSourceBase and base.value == folder
    back = velto.FolderFontSource._cast_as(base.value)
    assert type(back.value) is velto.FolderFontSource and back.value.folder_path == "/fonts"
    assert velto.FontSourceBase._is_assignable(folder) and not velto.FileFontSource._is_assignable(folder)


# ---- the settings ----------------------------------------------------------------------------------
def test_font_sources_come_back_as_the_base_type_in_their_order(velto, standin, configs):
    assert configs.get_font_sources() is None
    folder, memory = velto.FolderFontSource("/fonts", False), velto.MemoryFontSource(b"ttf")
    standin.clear_log()
    configs.set_font_sources([folder, None, memory])
    # The list itself is handed over; .NET reads its items during the call.
    assert member_calls(standin, "call_000_SetFontSources") == [["variant(2,<python object>)"]]
    sources = configs.get_font_sources()
    assert type(sources).__name__ == "_ArrayWrapper_1888285E" and len(sources) == 3
    assert [type(s) for s in sources] == [velto.FontSourceBase, type(None), velto.FontSourceBase]
    assert kinds(sources) == [velto.FontSourceType.FONTS_FOLDER, None, velto.FontSourceType.MEMORY_FONT]
    assert sources[0] == folder and sources[2] == memory
    # A changed copy changes nothing in the settings.
    sources[1] = folder
    assert configs.get_font_sources()[1] is None
    # A tuple, an array of the element type, and None are lists too.
    configs.set_font_sources((memory,))
    assert kinds(configs.get_font_sources()) == [velto.FontSourceType.MEMORY_FONT]
    configs.set_font_sources(sources)
    assert len(configs.get_font_sources()) == 3
    configs.set_font_sources(None)
    assert configs.get_font_sources() is None


def test_a_bad_source_in_the_list_fails_the_call_and_changes_nothing(velto, configs):
    folder = velto.FolderFontSource("/fonts", False)
    configs.set_font_sources([folder])
    with pytest.raises(TypeError, match=r"^can't build FontSourceBase value from 'int'$"):
        configs.set_font_sources([folder, 5])
    with pytest.raises(TypeError, match=r"^can't build Array value from 'int'$"):
        configs.set_font_sources(5)
    assert len(configs.get_font_sources()) == 1


@pytest.mark.parametrize("call, folders", [
    (lambda c: c.set_font_folder("/fonts", True), [("/fonts", True)]),
    (lambda c: c.set_font_folder(None, False), [(None, False)]),
    (lambda c: c.set_font_folders(["/a", None, "/b"], recursive=False), [("/a", False), (None, False), ("/b", False)]),
    (lambda c: c.set_font_folders(font_folders=[], recursive=True), []),
])
def test_font_folders_replace_the_sources_with_folder_sources(velto, configs, call, folders):
    configs.set_font_sources([velto.MemoryFontSource(b"ttf")])
    call(configs)
    sources = configs.get_font_sources()
    assert kinds(sources) == [velto.FontSourceType.FONTS_FOLDER] * len(folders)
    got = [velto.FolderFontSource._cast_as(s).value for s in sources]
    assert [(f.folder_path, f.scan_sub_folders) for f in got] == folders


def test_font_folders_refuse_what_is_no_list_of_folders(velto, configs):
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        configs.set_font_folders(None, True)
    with pytest.raises(TypeError, match=r"^can't build String from 'int'$"):
        configs.set_font_folders(["/a", 1], True)
    with pytest.raises(TypeError, match=r"^can't build bool from 'int'$"):
        configs.set_font_folder("/a", 1)
    assert configs.get_font_sources() is None


def test_substitutes_are_kept_per_font(velto, configs):
    configs.set_font_substitutes("Arial", ["Helvetica", None])
    configs.set_font_substitutes(original_font_name="Times", substitute_font_names=("Serif",))
    arial = configs.get_font_substitutes("Arial")
    assert type(arial).__name__ == "_ArrayWrapper_CBE911FC" and list(arial) == ["Helvetica", None]
    assert list(configs.get_font_substitutes(original_font_name="Times")) == ["Serif"]
    assert configs.get_font_substitutes("Courier") is None
    arial[0] = "Changed"
    assert list(configs.get_font_substitutes("Arial")) == ["Helvetica", None]
    configs.set_font_substitutes("Arial", None)
    assert configs.get_font_substitutes("Arial") is None
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        configs.get_font_substitutes(None)
    with pytest.raises(TypeError, match=r"^can't build String from 'bytes'$"):
        configs.set_font_substitutes("Times", [b"Serif"])
    assert list(configs.get_font_substitutes("Times")) == ["Serif"]


def test_static_members_work_on_the_class_and_on_an_object(velto, standin, configs):
    obj = configs()
    assert type(obj) is velto.FontConfigs
    standin.clear_log()
    # The stand-in knows no fonts: the question is refused, once it reached
    # .NET from the class and from an object alike.
    assert through_refusal(configs.is_font_available, "Arial") is None
    assert through_refusal(obj.is_font_available, font_name="Arial") is None
    assert member_calls(standin, "call_000_IsFontAvailable") == [["'Arial'"], ["'Arial'"]]
    configs.set_default_font_name("Arial")
    obj.set_prefer_system_font_substitutes(True)
    assert (configs.default_font_name, obj.default_font_name) == ("Arial", "Arial")
    assert configs.prefer_system_font_substitutes is True and obj.prefer_system_font_substitutes is True
    # Every read asks .NET: nothing is cached.
    standin.clear_log()
    configs.default_font_name, obj.default_font_name
    assert len(member_calls(standin, "getsa_DefaultFontName")) == 2
    configs.set_default_font_name(None)
    assert configs.default_font_name is None


@pytest.mark.parametrize("act, error, message", [
    (lambda c: setattr(c, "default_font_name", "x"), TypeError,
     # the interpreter's own words, before and since 3.10
     ("can't set attributes of built-in/extension type 'zorvex.velto.FontConfigs'",
      "cannot set 'default_font_name' attribute of immutable type 'zorvex.velto.FontConfigs'")),
    (lambda c: setattr(c(), "default_font_name", "x"), AttributeError,
     "'zorvex.velto.FontConfigs' object attribute 'default_font_name' is read-only"),
    (lambda c: delattr(c(), "prefer_system_font_substitutes"), AttributeError,
     "'zorvex.velto.FontConfigs' object attribute 'prefer_system_font_substitutes' is read-only"),
    (lambda c: c.set_default_font_name(value="x"), TypeError,
     "FontConfigs.set_default_font_name() takes no keyword arguments"),
    (lambda c: c.set_default_font_name("x", "y"), TypeError,
     "FontConfigs.set_default_font_name() takes exactly one argument (2 given)"),
    (lambda c: c.set_prefer_system_font_substitutes(1), TypeError, "can't build bool from 'int'"),
    (lambda c: c.set_default_font_name(5), TypeError, "can't build String from 'int'"),
    (lambda c: c(1), TypeError, "function takes at most 0 arguments (1 given)"),
    (lambda c: c.get_font_sources(1), TypeError, "FontConfigs.get_font_sources() takes no arguments (1 given)"),
])
def test_static_settings_change_only_through_their_set_methods(velto, standin, configs, act, error, message):
    configs.set_default_font_name("Arial")
    standin.clear_log()
    with pytest.raises(error) as refused:
        act(configs)
    # Before 3.10 the interpreter names a method without its class.
    texts = message if isinstance(message, tuple) else (message, message.replace("FontConfigs.", ""))
    assert str(refused.value) in texts
    assert not [m for m, _ in standin.call_log() if m.startswith((CONFIGS + "set", CONFIGS + "call"))]
    assert configs.default_font_name == "Arial"


def test_font_settings_roads_release_their_handles_and_references(velto, standin, configs):
    data = b"font data"

    def road():
        sources = [velto.FileFontSource("/a.ttf"), velto.FolderFontSource("/f", True), velto.MemoryFontSource(data)]
        configs.set_font_sources(sources)
        got = configs.get_font_sources()
        assert [s.type for s in got] == [s.type for s in sources]
        velto.FolderFontSource._cast_as(got[1]).value.folder_path
        configs.set_font_folders(["/x", "/y"], False)
        configs.set_font_substitutes("Arial", ["Helvetica"])
        list(configs.get_font_substitutes("Arial"))
        with pytest.raises(TypeError):
            configs.set_font_sources([sources[0], "no source"])
        configs.set_font_sources(None)

    steady(standin, road)
