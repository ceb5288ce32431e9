"""What poppler's own readers find in a PDF the stand-in wrote: its text
and where each word of it stands on its page."""
import re
import shutil
import subprocess

import pytest

needs_poppler = pytest.mark.skipif(shutil.which("pdftotext") is None,
                                   reason="pdftotext and pdfinfo (poppler-utils) are not installed")


def poppler(tool, data, tmp_path, *args):
    path = tmp_path / "book.pdf"
    path.write_bytes(data)
    return subprocess.run([tool, *args, str(path), "-"] if tool == "pdftotext" else [tool, *args, str(path)],
                          check=True, capture_output=True).stdout.decode("utf-8")


def words(data, tmp_path):
    """{text: (left, top, right, bottom)} of each word pdftotext finds, in points."""
    found = {}
    for match in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                             poppler("pdftotext", data, tmp_path, "-bbox")):
        found[match.group(5)] = tuple(float(match.group(i)) for i in range(1, 5))
    return found
