"""The load and save options as a script uses them: construct, set and read
back values of every kind, hand them to a load or a save, and see them reach
.NET; the conversions' refusals, overload choice, casts and validity."""
import gc
import io
import itertools
import pathlib
import re
import types

import pytest

from support.interop_helpers import member_calls, refcounts
from support.refused import through_refusal
from support.handles import HandleCount

NS = "Zorvex.Velto."
_ids = itertools.count(0x10AD0000)


@pytest.fixture
def obtain(velto, standin, probe):
    """A wrapper of a new .NET object of a type Python cannot construct."""
    return lambda name: probe.write_tpo(standin.new_object(NS + name), next(_ids))


def handle_text(standin, obj):
    """How the call log shows the .NET object behind an options wrapper."""
    getattr(obj, "load_format" if hasattr(obj, "load_format") else "save_format")
    return standin.call_log()[-1][1][0]


# ---- the families: constructors record their format ------------------------------
LOAD = [("LoadOptions", "AUTO"), ("TxtLoadOptions", "CSV"), ("HtmlLoadOptions", "HTML"),
        ("EbookLoadOptions", "EPUB"), ("XmlLoadOptions", "XML"), ("JsonLoadOptions", "JSON"),
        ("OdsLoadOptions", "ODS")]
SAVE = [("HtmlSaveOptions", "HTML"), ("TxtSaveOptions", "CSV"), ("XlsSaveOptions", "EXCEL_97_TO_2003"),
        ("XlsbSaveOptions", "XLSB"), ("OoxmlSaveOptions", "XLSX"), ("OdsSaveOptions", "ODS"),
        ("SpreadsheetML2003SaveOptions", "SPREADSHEET_ML"), ("JsonSaveOptions", "JSON"),
        ("MarkdownSaveOptions", "MARKDOWN"), ("XmlSaveOptions", "XML"), ("DifSaveOptions", "DIF")]


@pytest.mark.parametrize("name, default", LOAD)
def test_load_options_carry_their_format(velto, name, default):
    cls = getattr(velto, name)
    assert isinstance(cls(), velto.LoadOptions)
    assert cls().load_format is velto.LoadFormat[default]
    if name != "JsonLoadOptions":
        keyword = "type" if name in ("XmlLoadOptions", "OdsLoadOptions") else "load_format"
        assert cls(**{keyword: velto.LoadFormat.TAB_DELIMITED}).load_format is velto.LoadFormat.TSV


@pytest.mark.parametrize("name, default", SAVE)
def test_save_options_carry_their_format(velto, name, default):
    cls = getattr(velto, name)
    assert isinstance(cls(), velto.SaveOptions)
    assert cls().save_format is velto.SaveFormat[default]
    if name in ("HtmlSaveOptions", "TxtSaveOptions", "XlsSaveOptions", "XlsbSaveOptions", "OoxmlSaveOptions",
                "OdsSaveOptions", "SpreadsheetML2003SaveOptions"):
        assert cls(save_format=velto.SaveFormat.M_HTML).save_format is velto.SaveFormat.M_HTML


# ---- one property of each value kind, set and read back -----------------------------
def cell_area(v):
    return v.CellArea.create_cell_area(1, 2, 3, 4)


VALUES = [
    ("TxtLoadOptions", "has_formula", lambda v: True, None),
    ("TxtLoadOptions", "header_rows_count", lambda v: -1, None),
    ("TxtLoadOptions", "separator", lambda v: ";", None),
    ("TxtLoadOptions", "encoding", lambda v: "utf-16", None),
    ("TxtLoadOptions", "encoding", lambda v: None, None),
    ("TxtLoadOptions", "load_style_strategy", lambda v: v.TxtLoadStyleStrategy.EXACT_FORMAT, None),
    ("LoadOptions", "standard_font_size", lambda v: 11.5, None),
    ("LoadOptions", "region", lambda v: v.CountryCode.JAPAN, None),
    ("LoadOptions", "memory_setting", lambda v: v.MemorySetting.MEMORY_PREFERENCE, None),
    ("LoadFilter", "load_data_filter_options",
     lambda v: v.LoadDataFilterOptions.CHART | v.LoadDataFilterOptions.VBA, None),
    ("LoadOptions", "load_filter", lambda v: v.LoadFilter(v.LoadDataFilterOptions.ALL), "equal"),
    ("LoadOptions", "font_configs", lambda v: None, None),
    ("LoadOptions", "warning_callback", lambda v: None, None),
    ("HtmlSaveOptions", "export_area", cell_area, "equal"),
    ("HtmlSaveOptions", "link_target_type", lambda v: v.HtmlLinkTargetType.TOP, None),
    ("OoxmlSaveOptions", "compression_type", lambda v: v.OoxmlCompressionType.LEVEL9, None),
    ("OdsSaveOptions", "generator_type", lambda v: v.ods.OdsGeneratorType.OPEN_OFFICE, None),
    ("JsonSaveOptions", "export_hyperlink_type", lambda v: v.json.JsonExportHyperlinkType.ADDRESS, None),
    ("JsonSaveOptions", "indent", lambda v: "  ", None),
    ("TxtSaveOptions", "quote_type", lambda v: v.TxtValueQuoteType.MINIMUM, None),
    ("ExportTableOptions", "rename_strategy", lambda v: v.RenameStrategy.LETTER, None),
    ("StreamProviderOptions", "custom_path", lambda v: "res/", None),
]


@pytest.mark.parametrize("owner, name, make, compare", VALUES,
                         ids=["%s.%s" % (o, n) for o, n, _, _ in VALUES])
def test_properties_keep_what_was_set(velto, owner, name, make, compare):
    obj = getattr(velto, owner)()
    value = make(velto)
    setattr(obj, name, value)
    again = getattr(obj, name)
    if compare == "equal":
        assert again == value and again is not value and type(again) is type(value)
    else:
        assert again == value and type(again) is type(value)


def test_defaults_that_have_no_zero_member_read_back(velto):
    assert velto.HtmlSaveOptions().export_data_options is velto.HtmlExportDataOptions.ALL
    assert velto.XlsbSaveOptions().compression_type is velto.OoxmlCompressionType.LEVEL6
    assert velto.TxtLoadOptions().separator == "," and velto.TxtLoadOptions(velto.LoadFormat.TSV).separator == "\t"


def test_inherited_members_use_the_objects_own_handle(velto, standin):
    opts = velto.EbookLoadOptions()
    shown = handle_text(standin, opts)
    standin.clear_log()
    opts.password = None
    opts.keep_precision = True
    opts.support_div_tag = True
    through_refusal(opts.set_paper_size, velto.PaperSizeType.PAPER_A4)
    members = [(m.rsplit(".", 1)[1], args[0]) for m, args in standin.call_log() if ".WrpCs_" in m]
    assert members == [("set_Password", shown), ("set_KeepPrecision", shown), ("set_SupportDivTag", shown),
                       ("call_000_SetPaperSize", shown)]


# ---- refusals ---------------------------------------------------------------------------------
class Handler:
    def start_sheet(self, sheet):
        return True


class Provider:
    def init_stream(self, options):
        pass

    def close_stream(self, options):
        pass


REFUSALS = [
    ("LoadOptions", "warning_callback", lambda v: object(), "can't build IWarningCallback value from 'object'"),
    ("LoadOptions", "light_vevad_data_handler", lambda v: Handler(),
     "can't build LightVevadDataHandler value from 'Handler'"),
    ("HtmlLoadOptions", "stream_provider", lambda v: Provider(), "can't build IStreamProvider value from 'Provider'"),
    ("HtmlSaveOptions", "file_path_provider", lambda v: "p", "can't build IFilePathProvider value from 'str'"),
    ("HtmlSaveOptions", "export_object_listener", lambda v: print,
     "can't build IExportObjectListener value from 'builtin_function_or_method'"),
    ("TxtSaveOptions", "light_vevad_data_provider", lambda v: 0, "can't build LightVevadDataProvider value from 'int'"),
    ("TxtSaveOptions", "export_area", lambda v: None, "can't build CellArea value from 'NoneType'"),
    ("LoadOptions", "language_code", lambda v: 1, "can't build CountryCode value from 'int'"),
    ("LoadOptions", "standard_font_size", lambda v: 11, "numeric argument expected, got 'int'"),
    ("LoadFilter", "load_data_filter_options", lambda v: 256, "can't build LoadDataFilterOptions value from 'int'"),
    ("HtmlSaveOptions", "hidden_row_display_type", lambda v: v.HtmlHiddenColDisplayType.REMOVE,
     "can't build HtmlHiddenRowDisplayType value from 'HtmlHiddenColDisplayType'"),
    ("OdsSaveOptions", "generator_type", lambda v: v.ods.OpenDocumentFormatVersionType.ODF12,
     "can't build OdsGeneratorType value from 'OpenDocumentFormatVersionType'"),
    ("ExportTableOptions", "format_strategy", lambda v: v.RenameStrategy.LETTER,
     "can't build CellValueFormatStrategy value from 'RenameStrategy'"),
    ("TxtLoadOptions", "separator", lambda v: "ab", "string must contain one UTF-16 code unit"),
    ("TxtLoadOptions", "separator", lambda v: "\U0001F600", "string must contain one UTF-16 code unit"),
    ("TxtLoadOptions", "separator", lambda v: 44, "can't build Char from 'int'"),
    ("TxtLoadOptions", "header_rows_count", lambda v: True, "integer argument expected, got 'bool'"),
    ("ImportTableOptions", "column_indexes", lambda v: 5, "can't build Array value from 'int'"),
    ("StreamProviderOptions", "stream", lambda v: "data.bin", "can't build Stream from 'str'"),
    ("JsonLoadOptions", "layout_options", lambda v: v.LoadFilter(),
     "can't build JsonLayoutOptions value from 'zorvex.velto.LoadFilter'"),
    ("LoadOptions", "load_filter", lambda v: v.LoadOptions(), "can't build LoadFilter value from 'zorvex.velto.LoadOptions'"),
]


@pytest.mark.parametrize("owner, name, make, message", REFUSALS,
                         ids=["%s.%s-%d" % (r[0], r[1], i) for i, r in enumerate(REFUSALS)])
def test_setters_refuse_other_values_before_net_is_called(velto, standin, owner, name, make, message):
    obj = getattr(velto, owner)()
    value = make(velto)
    before = refcounts(value)
    standin.clear_log()
    with pytest.raises(TypeError) as info:
        setattr(obj, name, value)
    assert str(info.value) == message
    assert not [m for m, _ in standin.call_log() if ".set_" in m]
    if isinstance(value, (Handler, Provider)) or type(value) is object:
        assert refcounts(value) == before


def test_read_only_and_undeletable_properties(velto):
    opts = velto.TxtLoadOptions()
    for obj, name in ((opts, "load_format"), (opts, "default_style_settings"), (velto.TxtSaveOptions(), "save_format"),
                      (velto.HtmlLoadOptions(), "table_load_options"), (velto.StreamProviderOptions(), "default_path")):
        with pytest.raises(AttributeError):
            setattr(obj, name, None)
    opts.has_formula = True
    with pytest.raises(TypeError):
        del opts.has_formula
    assert opts.has_formula is True


# ---- overload groups: the first that converts wins, else every attempt is listed --------
# (call, number of attempts, one attempt's position and its message)
CHOICES = [
    (lambda v: v.LoadOptions(6), 2, 1, "can't build LoadFormat value from 'int'"),
    (lambda v: v.LoadFilter(256), 2, 1, "can't build LoadDataFilterOptions value from 'int'"),
    (lambda v: v.TxtSaveOptions(1), 2, 1, "can't build SaveFormat value from 'int'"),
    (lambda v: v.HtmlSaveOptions(2), 2, 1, "can't build SaveFormat value from 'int'"),
    (lambda v: v.StreamProviderOptions(1, "p"), 2, 0, "can't build ResourceLoadingType value from 'int'"),
    (lambda v: v.XmlLoadOptions(load_format=v.LoadFormat.XML), 2, None, None),
    (lambda v: v.HtmlLoadOptions(type=v.LoadFormat.HTML), 2, None, None),
    (lambda v: v.LoadOptions(v.LoadFormat.CSV, v.LoadFormat.XLSX), 2, None, None),
]


@pytest.mark.parametrize("call, count, position, message", CHOICES)
def test_constructors_list_every_failed_attempt(velto, call, count, position, message):
    with pytest.raises(TypeError) as info:
        call(velto)
    attempts = info.value.args[0]
    assert isinstance(attempts, list) and len(attempts) == count
    if message:
        assert attempts[position] == message


def test_single_constructors_let_the_parser_speak(velto):
    with pytest.raises(TypeError) as info:
        velto.JsonLoadOptions(velto.LoadFormat.JSON)
    assert isinstance(info.value.args[0], str)
    for cls in (velto.AbstractTextLoadOptions, velto.SaveOptions, velto.ICustomParser):
        with pytest.raises(TypeError, match="^type has no available constructor$"):
            cls()


def test_stream_provider_options_choose_by_arguments(velto, standin):
    standin.clear_log()
    first = velto.StreamProviderOptions(loading_type=velto.ResourceLoadingType.SKIP, default_path=None)
    second = velto.StreamProviderOptions()
    entries = [m.rsplit(".", 1)[1] for m, _ in standin.call_log() if "StreamPr" in m]
    assert entries == ["ctor_000_StreamProviderOptions", "ctor_001_StreamProviderOptions"]
    assert member_calls(standin, "ctor_000_StreamProviderOptions") == [["1", "None"]]
    assert first != second


# ---- where the options enter: loads and saves ------------------------------------------------
def test_loads_and_saves_hand_the_options_to_net(velto, standin, tmp_path):
    path = tmp_path / "book.csv"
    path.write_text("a,b\r\n")
    load, save = velto.TxtLoadOptions(), velto.TxtSaveOptions()
    shown = handle_text(standin, load), handle_text(standin, save)
    standin.clear_log()
    wb = velto.Workbook(str(path), load)
    velto.Workbook(io.BytesIO(b"x\r\n"), load_options=load)
    wb.save(str(tmp_path / "out.csv"), save)
    wb.save(io.BytesIO(), save_options=save)
    logged = [(m.rsplit(".", 1)[1], args[-1]) for m, args in standin.call_log()
              if m.rsplit(".", 1)[1] in ("ctor_004_Workbook", "ctor_005_Workbook", "call_002_Save", "call_004_Save")]
    assert logged == [("ctor_004_Workbook", shown[0]), ("ctor_005_Workbook", shown[0]),
                      ("call_002_Save", shown[1]), ("call_004_Save", shown[1])]


@pytest.mark.parametrize("value, message", [
    (lambda v: object(), "can't build LoadOptions value from 'object'"),
    (lambda v: v.TxtSaveOptions(), "can't build LoadOptions value from 'zorvex.velto.TxtSaveOptions'"),
])
def test_workbook_refuses_what_is_no_load_options(velto, tmp_path, value, message):
    if callable(value):
        value = value(velto)
    with pytest.raises(TypeError) as info:
        velto.Workbook(str(tmp_path / "x.csv"), value)
    assert message in info.value.args[0]


def test_save_options_of_another_format_are_refused_by_net(velto, tmp_path):
    wb = velto.Workbook()
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NotSupportedException\): Saving HTML is not "):
        wb.save(str(tmp_path / "out.csv"), velto.HtmlSaveOptions())
    assert not (tmp_path / "out.csv").exists()


def test_passwords_never_reach_the_log(velto, standin, tmp_path):
    path = tmp_path / "p.csv"
    path.write_text("1\r\n")
    opts = velto.LoadOptions()
    shown = handle_text(standin, opts)
    standin.clear_log()
    opts.password = "s3cret"
    velto.FileFormatUtil.detect_file_format(str(path), "s3cret")
    velto.FileFormatUtil.detect_file_format(file_path=str(path), password=None)
    assert "s3cret" not in repr(standin.call_log()) and "s3cret" not in repr(opts)
    assert member_calls(standin, "set_Password") == [[shown, "<password>"]]
    assert member_calls(standin, "call_003_DetectFileFormat")[1][1] == "None"
    assert opts.password == "s3cret"


# ---- casts follow the described hierarchy ----------------------------------------------------
def test_casts_and_assignability_follow_the_families(velto, obtain):
    txt = velto.TxtSaveOptions()
    cast = velto.SaveOptions._cast_as(txt)
    assert cast.status != 0 and type(cast.value) is velto.SaveOptions and cast.value == txt
    assert velto.SaveOptions._is_assignable(txt) and velto.LoadOptions._is_assignable(velto.EbookLoadOptions())
    assert not velto.JsonSaveOptions._is_assignable(velto.MarkdownSaveOptions())
    assert not velto.LoadFilter._is_assignable(velto.LoadOptions())
    cell_range = velto.Workbook().worksheets.get(0).vevad.create_range("A1:B2")
    with pytest.raises(TypeError, match=r"^can't build JsonSaveOptions value from 'zorvex.velto.MarkdownSaveOptions'$"):
        cell_range.to_json(velto.MarkdownSaveOptions())
    # A .NET object handed out as the base type passes where the family is taken.
    base = obtain("TxtSaveOptions")
    assert velto.SaveOptions._is_assignable(base) and not velto.LoadOptions._is_assignable(base)
    with pytest.raises(TypeError, match="^cannot convert from  'int' to 'zorvex.velto.ICustomParser'$"):
        velto.ICustomParser._reinterpret_obj(1)


def test_objects_release_their_handles(velto, standin):
    before = HandleCount(standin)
    for cls, _ in LOAD + SAVE:
        obj = getattr(velto, cls)()
        obj.load_filter if hasattr(obj, "load_filter") else obj.clear_data
        del obj
    filt = velto.LoadFilter()
    filt.sheets_in_loading_order
    del filt
    gc.collect()
    assert before.made == 0


# ---- the flag enumeration ------------------------------------------------------------------------
def test_filter_flags_combine_and_refuse_what_32_bits_cannot_hold(velto, standin):
    flags = velto.LoadDataFilterOptions
    assert flags.SHAPE | flags.CHART is flags.DRAWING and flags.SHEET_SETTINGS | flags.BOOK_SETTINGS is flags.SETTINGS
    filt = velto.LoadFilter(opts=flags.CELL_DATA | flags.CHART)
    assert filt.load_data_filter_options == flags.CELL_DATA | flags.CHART
    standin.clear_log()
    with pytest.raises(OverflowError, match=r"^value '4294967296' is out of the INT32 range$"):
        filt.load_data_filter_options = flags(1 << 32)
    assert not member_calls(standin, "set_LoadDataFilterOptions")
    assert velto.LoadFormat(11) is velto.LoadFormat.TSV and len(velto.SaveFormat) == 40


# ---- a type whose base fails to bind -------------------------------------------------------------
@pytest.mark.parametrize("hidden, failing, working", [
    ("WrpCs_SaveOpti_127A22EC.get_SaveFormat", ["HtmlSaveOptions", "TxtSaveOptions", "DifSaveOptions"],
     ["ExportTableOptions"]),
    ("WrpCs_LoadOpti_35662940.btp_IsAssignable", ["TxtLoadOptions", "EbookLoadOptions", "XmlLoadOptions"],
     ["LoadFilter", "FileFormatInfo"]),
])
def test_a_base_that_fails_to_bind_fails_its_family(run, standin, hidden, failing, working):
    member = hidden.split(".")[1]
    result = run("""
        import sys, zorvex.velto as v
        for name in sys.argv[1:]:
            try:
                getattr(v, name)()
                print(name, "ok")
            except TypeError as e:
                print(name, "|", e, "|", e.__cause__.args[0].split(" - ")[1])
    """.replace("sys.argv[1:]", repr(failing + working)),
        env=standin.startup_env(hide={"WrpNs_Zorvex.WrpNs_Velto." + hidden: None}))
    assert result.returncode == 0, result
    chained = "one or more refereced type is not initialized | Method '%s' not found (error=-2146233069)" % member
    assert result.lines == ["%s | %s" % (name, chained) for name in failing] + ["%s ok" % name for name in working]


def test_an_enumeration_without_its_host_still_converts(run, standin):
    hidden = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_LoadForm_660E77BC.btp_TypeOf"
    result = run("""
        import zorvex.velto as v
        print(v.TxtLoadOptions(v.LoadFormat.TSV).load_format.name)
        try:
            v.LoadFormat._type_of()
        except TypeError as e:
            print(e.__cause__, "|", str(e).split(" - ")[1])
    """, env=standin.startup_env(hide={hidden: None}))
    assert result.returncode == 0, result
    assert result.lines == ["TSV", "None | Method 'btp_TypeOf' not found (error=-2146233069)"]


# ---- what a text save writes, as its options say ---------------------------------------------
def two_sheets(velto):
    """Sheet1: B2 'a', D2 1, C4 'c' (row 3 blank); Sheet2: A1 'z'. Sheet1 is active."""
    wb = velto.Workbook()
    grid = wb.worksheets[0].vevad
    grid.get("B2").put_value("a")
    grid.get("D2").put_value(1)
    grid.get("C4").put_value("c")
    wb.worksheets.add()
    wb.worksheets[1].vevad.get("A1").put_value("z")
    return wb


WRITTEN = [
    ({}, ",,,\r\n,a,,1\r\n,,,\r\n,,c,\r\n"),
    ({"trim_leading_blank_row_and_column": True}, "a,,1\r\n,,\r\n,c,\r\n"),
    ({"trim_tailing_blank_vevad": True}, "\r\n,a,,1\r\n\r\n,,c\r\n"),
    ({"keep_separators_for_blank_row": False}, "\r\n,a,,1\r\n\r\n,,c,\r\n"),
    ({"export_area": (1, 1, 2, 2)}, "a,\r\n,\r\n"),
    ({"export_area": (1, 2, 9, 9), "trim_leading_blank_row_and_column": True}, ",1\r\n,\r\nc,\r\n"),
    ({"export_all_sheets": True}, ",,,\r\n,a,,1\r\n,,,\r\n,,c,\r\nz\r\n"),
    ({"export_all_sheets": True, "trim_leading_blank_row_and_column": True}, "a,,1\r\n,,\r\n,c,\r\nz\r\n"),
]


@pytest.mark.parametrize("settings, text", WRITTEN, ids=[",".join(s) or "defaults" for s, _ in WRITTEN])
def test_a_text_save_writes_what_its_options_ask(velto, tmp_path, settings, text):
    options = velto.TxtSaveOptions()
    for name, value in settings.items():
        setattr(options, name, velto.CellArea.create_cell_area(*value) if name == "export_area" else value)
    wb = two_sheets(velto)
    wb.save(str(tmp_path / "out.csv"), options)
    assert (tmp_path / "out.csv").read_bytes().decode() == text
    stream = io.BytesIO()
    wb.save(stream, options)
    assert stream.getvalue().decode() == text


@pytest.mark.parametrize("create", [False, True])
def test_a_save_makes_the_missing_folders_only_when_asked(velto, tmp_path, create):
    options = velto.TxtSaveOptions()
    options.create_directory = create
    target = tmp_path / "a" / "b" / "out.csv"
    wb = velto.Workbook()
    wb.worksheets[0].vevad.get("A1").put_value("x")
    if create:
        wb.save(str(target), options)
        assert target.read_bytes() == b"x\r\n"
    else:
        with pytest.raises(RuntimeError, match="IOException"):
            wb.save(str(target), options)
        assert not (tmp_path / "a").exists()
    html = velto.HtmlSaveOptions()
    html.create_directory = True
    with pytest.raises(RuntimeError, match="Saving HTML"):  # a refused save makes no folder
        wb.save(str(tmp_path / "c" / "out.html"), html)
    assert not (tmp_path / "c").exists()


def test_the_export_area_reads_back_as_set(velto):
    options = velto.TxtSaveOptions()
    blank = options.export_area
    assert (blank.start_row, blank.start_column, blank.end_row, blank.end_column) == (0, 0, 0, 0)
    options.export_area = velto.CellArea.create_cell_area(1, 2, 3, 4)
    got = options.export_area
    assert (got.start_row, got.start_column, got.end_row, got.end_column) == (1, 2, 3, 4)
    assert got is not options.export_area


# Every setting of the text road that the engine does not do: set away from
# its default, the load or save refuses, names it, and writes or loads nothing.
NOT_DONE = [
    ("LoadOptions", "region", lambda v: v.CountryCode.JAPAN, "LoadOptions.Region"),
    ("LoadOptions", "language_code", lambda v: v.CountryCode.USA, "LoadOptions.LanguageCode"),
    ("TxtLoadOptions", "standard_font", lambda v: "Serif", "LoadOptions.StandardFont"),
    ("TxtLoadOptions", "standard_font_size", lambda v: 12.0, "LoadOptions.StandardFontSize"),
    ("TxtLoadOptions", "load_filter", lambda v: v.LoadFilter(), "LoadOptions.LoadFilter"),
    ("TxtLoadOptions", "auto_filter", lambda v: True, "LoadOptions.AutoFilter"),
    ("TxtLoadOptions", "interrupt_monitor", lambda v: v.InterruptMonitor(), "LoadOptions.InterruptMonitor"),
    ("TxtLoadOptions", "preferred_parsers", lambda v: [], "TxtLoadOptions.PreferredParsers"),
    ("TxtLoadOptions", "light_vevad_data_handler", "LightVevadDataHandler", "LoadOptions.LightVevadDataHandler"),
    ("TxtLoadOptions", "load_style_strategy", lambda v: v.TxtLoadStyleStrategy.BUILT_IN,
     "TxtLoadOptions.LoadStyleStrategy"),
    ("TxtLoadOptions", "keep_precision", lambda v: True, "TxtLoadOptions.KeepPrecision"),
    ("TxtLoadOptions", "is_multi_encoded", lambda v: True, "TxtLoadOptions.IsMultiEncoded"),
    ("TxtLoadOptions", "has_text_qualifier", lambda v: False, "TxtLoadOptions.HasTextQualifier"),
    ("TxtLoadOptions", "text_qualifier", lambda v: "'", "TxtLoadOptions.TextQualifier"),
    ("TxtLoadOptions", "treat_consecutive_delimiters_as_one", lambda v: True,
     "TxtLoadOptions.TreatConsecutiveDelimitersAsOne"),
    ("TxtLoadOptions", "treat_quote_prefix_as_value", lambda v: True, "TxtLoadOptions.TreatQuotePrefixAsValue"),
    ("TxtLoadOptions", "extend_to_next_sheet", lambda v: True, "TxtLoadOptions.ExtendToNextSheet"),
    ("TxtLoadOptions", "header_rows_count", lambda v: 1, "TxtLoadOptions.HeaderRowsCount"),
    ("TxtLoadOptions", "header_columns_count", lambda v: 1, "TxtLoadOptions.HeaderColumnsCount"),
    ("TxtLoadOptions", "max_row_count", lambda v: 10, "TxtLoadOptions.MaxRowCount"),
    ("TxtLoadOptions", "max_column_count", lambda v: 10, "TxtLoadOptions.MaxColumnCount"),
    ("TxtSaveOptions", "clear_data", lambda v: True, "SaveOptions.ClearData"),
    ("TxtSaveOptions", "format_strategy", lambda v: v.CellValueFormatStrategy.NONE,
     "TxtSaveOptions.FormatStrategy"),
    ("TxtSaveOptions", "export_quote_prefix", lambda v: True, "TxtSaveOptions.ExportQuotePrefix"),
    ("TxtSaveOptions", "light_vevad_data_provider", "LightVevadDataProvider", "TxtSaveOptions.LightVevadDataProvider"),
]


@pytest.mark.parametrize("owner, name, make, named", NOT_DONE, ids=[n for _, _, _, n in NOT_DONE])
def test_options_the_engine_does_not_do_make_the_call_refuse(velto, standin, probe, tmp_path, owner, name, make,
                                                             named):
    source = tmp_path / "in.csv"
    source.write_text("a,b\r\n")
    options = getattr(velto, owner)()
    default = getattr(options, name)
    if isinstance(make, str):  # an interface: an object of the stand-in's
        value = probe.wrap(standin.new_object("Zorvex.Velto." + make), getattr(velto, make))
    else:
        value = make(velto)
    setattr(options, name, value)
    out = tmp_path / "out.csv"
    standin.clear_log()
    if owner.endswith("LoadOptions"):
        calls = [lambda: velto.Workbook(str(source), options), lambda: velto.Workbook(io.BytesIO(b"a\r\n"), options),
                 lambda: velto.utility.ConversionUtility.convert(str(source), options, str(out), None)]
    else:
        wb = velto.Workbook(str(source))
        calls = [lambda: wb.save(str(out), options), lambda: wb.save(io.BytesIO(), options),
                 lambda: velto.utility.ConversionUtility.convert(str(source), None, str(out), options)]
    for call in calls:
        with pytest.raises(RuntimeError, match=r"NotSupportedException.*" + named + " away from its default"):
            call()
    assert not out.exists()
    # Logged before refused.
    logged = [m.rsplit(".", 1)[1] for m, _ in standin.call_log()]
    assert [m for m in logged if m in ("ctor_004_Workbook", "ctor_005_Workbook", "call_002_Save", "call_004_Save",
                                       "call_001_Convert")][-3:] == (
        ["ctor_004_Workbook", "ctor_005_Workbook", "call_001_Convert"] if owner.endswith("LoadOptions")
        else ["call_002_Save", "call_004_Save", "call_001_Convert"])
    # Back at its default (none, for an object), the call goes through.
    setattr(options, name, None if name in ("load_filter", "interrupt_monitor") else default)
    del value
    calls[0]()


# What each option of the text road is to its loads and saves: what the
# engine does (some of it in the cases above), what changes nothing in a text
# file, and what makes the call refuse (NOT_DONE).
DONE = {"load_format", "encoding", "convert_numeric_data", "convert_date_time_data", "separator", "separator_string",
        "has_formula", "save_format", "always_quoted", "quote_type", "trim_leading_blank_row_and_column",
        "trim_tailing_blank_vevad", "keep_separators_for_blank_row", "export_area", "export_all_sheets",
        "create_directory"}
NO_EFFECT_ON_TEXT = {
    # nothing of these is in a text file, or they steer no text load
    "password", "parsing_formula_on_open", "parsing_pivot_cached_records", "ignore_not_printed", "check_data_valid",
    "check_excel_restriction", "keep_unparsed_data", "memory_setting", "warning_callback", "auto_fitter_options",
    "font_configs", "ignore_useless_shapes", "cached_file_folder", "validate_merged_areas", "merge_areas",
    "sort_names", "sort_external_names", "refresh_chart_cache", "update_smart_art", "encrypt_document_properties",
    # a formula's text is kept as written
    "preserve_padding_spaces_in_formula",
    # its settings are not read (the default style of a loaded text is the workbook's own)
    "default_style_settings",
}


@pytest.mark.parametrize("owner", ["LoadOptions", "AbstractTextLoadOptions", "TxtLoadOptions", "SaveOptions",
                                   "TxtSaveOptions"])
def test_every_option_of_the_text_road_is_done_without_effect_or_refused(velto, owner):
    own = {k for k, x in vars(getattr(velto, owner)).items() if isinstance(x, types.GetSetDescriptorType)}
    refused = {name for _, name, _, _ in NOT_DONE}
    assert own <= DONE | NO_EFFECT_ON_TEXT | refused, own - (DONE | NO_EFFECT_ON_TEXT | refused)
