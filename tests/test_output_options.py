"""What the picture and document writers take of their options: a JPEG's
quality scales its quantization table, a PDF names the producer it was
given, and the settings they cannot draw (transparency, a TIFF's
compression and colour depth) are refused by name with nothing written."""
import io
import re

import pytest

from support.file_readers import read_picture


@pytest.fixture
def r(velto):
    return velto.rendering


@pytest.fixture
def sheet(velto):
    ws = velto.Workbook().worksheets[0]
    ws.vevad.get("A1").put_value(1)
    return ws


def quantization(jpeg):
    """The entries of the JPEG's one quantization table."""
    at = jpeg.index(b"\xff\xdb")
    return set(jpeg[at + 5:at + 69])


def jpeg_of(velto, r, sheet, road, quality):
    options = r.ImageOrPrintOptions()
    options.image_type = velto.drawing.ImageType.JPEG
    if quality is not None:
        options.quality = quality
    out = io.BytesIO()
    if road == "sheet":
        options.output_blank_page_when_nothing_to_print = True
        r.SheetRender(velto.Workbook().worksheets[0], options).to_image(0, out)  # a blank page: white
    else:
        sheet.charts[sheet.charts.add(velto.charts.ChartType.COLUMN, 2, 1, 12, 6)].to_image(out, options)
    return out.getvalue()


def test_a_jpeg_quality_scales_the_quantization_table(velto, r, sheet):
    pictures = {q: jpeg_of(velto, r, sheet, "sheet", q) for q in (None, 10, 50, 100)}
    assert {q: quantization(p) for q, p in pictures.items()} == {None: {8}, 10: {80}, 50: {16}, 100: {1}}
    sizes = {read_picture(p)[1:] for p in pictures.values()}
    assert len(sizes) == 1  # the same picture, only coded more or less finely


@pytest.mark.parametrize("road", ["sheet", "chart"])
def test_a_jpeg_quality_outside_0_to_100_is_refused(velto, r, sheet, road):
    for quality in (-1, 101):
        with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException.*quality of %d" % quality):
            jpeg_of(velto, r, sheet, road, quality)


@pytest.mark.parametrize("producer", [None, "Quarterly Tool", "Büro (v2)"])
def test_a_pdf_names_its_producer(velto, sheet, tmp_path, producer):
    options = velto.PdfSaveOptions()
    if producer is not None:
        options.producer = producer
    path = tmp_path / "out.pdf"
    sheet.workbook.save(str(path), options)
    data = path.read_bytes()
    info = re.search(rb"/Info (\d+) 0 R", data)
    if producer is None:
        assert info is None and b"/Producer" not in data
        return
    held = re.search(rb"\n%s 0 obj\n<< /Producer <FEFF([0-9A-F]*)> >>" % info.group(1), data)
    assert bytes.fromhex(held.group(1).decode()).decode("utf-16-be") == producer


def refused_name(name):
    net = "".join(part.capitalize() for part in name.split("_"))
    return r"NotSupportedException\): The stand-in's [\w.]+ does not do ImageOrPrintOptions\.%s away from its default" % net


NOT_DRAWN = [("transparent", True), ("tiff_compression", "COMPRESSION_LZW"), ("tiff_color_depth", "FORMAT_1BPP"),
             ("tiff_color_depth", "FORMAT_24BPP")]


@pytest.mark.parametrize("name, value", NOT_DRAWN, ids=["%s=%s" % case for case in NOT_DRAWN])
def test_what_the_writers_cannot_draw_is_refused_by_name(velto, r, sheet, tmp_path, name, value):
    enums = {"tiff_compression": r.TiffCompression, "tiff_color_depth": r.ColorDepth}
    options = r.ImageOrPrintOptions()
    setattr(options, name, getattr(enums[name], value) if name in enums else value)
    chart = sheet.charts[sheet.charts.add(velto.charts.ChartType.COLUMN, 2, 1, 12, 6)]
    roads = [lambda: r.SheetRender(sheet, options), lambda: r.WorkbookRender(sheet.workbook, options),
             lambda: chart.to_image(str(tmp_path / "chart.tiff"), options)]
    for road in roads:
        with pytest.raises(RuntimeError, match=refused_name(name)):
            road()
    assert list(tmp_path.iterdir()) == []
    # An image save holds its image options to the same: nothing is written.
    saving = velto.ImageSaveOptions()
    setattr(saving.image_or_print_options, name, getattr(options, name))
    with pytest.raises(RuntimeError, match=refused_name(name)):
        sheet.workbook.save(str(tmp_path / "book.tiff"), saving)
    assert list(tmp_path.iterdir()) == []
