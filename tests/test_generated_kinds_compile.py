"""Every value kind the generator accepts gives C++ that compiles, both on the
module's side and the stand-in's, in every position: argument, result,
property, by-reference parameter. The real descriptions use only some
kinds in some positions; a kind whose wrapper does not compile would
otherwise surface only when a member first needs it."""
import os
import shutil
import subprocess
import sys
import sysconfig
import textwrap

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GENERATE = os.path.join(ROOT, "codegen", "generate.py")

MODULES = "[H=9D393A14] package zorvex.velto = Zorvex.Velto;\n"

# One member per kind and position; the names say which.
DESCRIPTION = """
namespace Zorvex.Velto;

[H=11111111, N=22222222]
enum Mode : IntEnum
{
    ON = 1,
}

[H=55555555, N=66666666]
struct Place
{
    int X { get; set; }
}

[H=77777777, N=88888888]
interface IShape
{
    Place Where(IShape other);
}

[H=33333333, N=44444444]
class Thing
{
    Thing();
    Thing(DateTime when, TimeSpan span, Guid id, decimal amount, Version version);

    DateTime TakeDates(DateTime when, Thing other);
    TimeSpan TakeSpans(TimeSpan span);
    Guid TakeGuids(Guid id);
    decimal TakeDecimals(decimal amount);
    Version TakeVersions(Version version);
    long TakeNarrow(short small, byte tiny, long big);
    static DateTime StaticDate(DateTime when);
    Color TakeColor(Color color);
    byte[] TakeBytes(byte[] data, byte[] more);
    bool RefValues(ref int a, ref short b, ref byte c, ref long d, ref double e, ref float f, ref bool g, ref char h);
    void RefNet(ref DateTime a, ref TimeSpan b, ref Guid c, ref decimal d, ref Version e, ref Color f);
    Thing RefObjects(ref string a, ref object b, ref byte[] c, ref Thing d, ref Mode e, ref Place f, ref IShape g);
    string RefCollections(ref Stream a, ref ArrayList b, ref IEnumerator c);
    static object StaticRef(out int a, out Thing b);
    IEnumerator GetEnumerator();
    ArrayList TakeLists(ArrayList list, ICollection items);
    Stream TakeStream(Stream stream);
    static IEnumerator StaticEnumerator(ICollection items);
    Thing[] TakeArrays(string[] names, int[] numbers, Color[] colors, Mode[] modes, Place[] places, object[][] rows);
    static IShape[] StaticArrays(Thing[] things, ref int[] values, double[] weights);

    DateTime When { get; set; }
    TimeSpan Span { get; set; }
    Guid Id { get; set; }
    decimal Amount { get; set; }
    Version Version { get; set; }
    short Small { get; set; }
    byte Tiny { get; set; }
    long Big { get; set; }
    Color Tint { get; set; }
    byte[] Image { get; set; }
    static Guid Default { get; set; }
    ArrayList Items { get; set; }
    IEnumerator Walker { get; }
    int[] Totals { get; set; }
}
"""

# The element table of these descriptions: one element of every kind, each
# with element readers, arrays and iterators where the kind has them.
ELEMENTS = """
0 44444444 Thing  root class     33333333 yes yes
1 22222222 Mode   root enum      11111111 yes yes
2 66666666 Place  root value     55555555 yes yes
3 88888888 IShape root interface 77777777 yes yes
4 3AC634AC - - bool     - yes yes
5 1BA766B5 - - float64  - no  no
6 ADFCB9C9 - - color    - yes yes
7 A4A29720 - - int32    - yes yes
8 F372CE9B - - object   - yes yes
9 3D924EC9 - - objarray - yes yes
10 FCB07591 - - float32 - yes yes
11 CBE911FC - - string  - yes yes
- F25B175D - - floatarray - yes yes
"""
ORDER = ["44444444", "22222222", "66666666", "88888888", "3AC634AC", "ADFCB9C9", "A4A29720", "F372CE9B",
         "3D924EC9", "FCB07591", "CBE911FC", "F25B175D"]


def compiler():
    return shutil.which("g++") or shutil.which("c++")


@pytest.fixture(scope="module")
def generated(tmp_path_factory):
    tmp = tmp_path_factory.mktemp("kinds")
    api = tmp / "api"
    (api / "root").mkdir(parents=True)
    (api / "modules.api").write_text(MODULES)
    (api / "root" / "types.api").write_text(textwrap.dedent(DESCRIPTION))
    (api / "generic").mkdir()
    order = " ".join("A:%s I:%s" % (n, n) for n in ORDER)
    (api / "generic" / "elements.tab").write_text(ELEMENTS + "order " + order + "\n")
    out = tmp / "out"
    result = subprocess.run([sys.executable, GENERATE, "--api", str(api), "--out", str(out)],
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    return out


@pytest.mark.skipif(compiler() is None, reason="no C++ compiler")
@pytest.mark.parametrize("side", ["module", "standin"])
def test_every_kind_compiles(generated, side):
    sources = sorted((generated / side).glob("*.cpp"))
    assert sources
    for source in sources:
        command = [compiler(), "-std=c++17", "-fsyntax-only", "-Wall", "-Wextra", "-Werror",
                   "-Wno-missing-field-initializers", "-Wno-cast-function-type",  # as the build
                   "-I", ROOT, "-I", str(generated / "module"), "-I", sysconfig.get_paths()["include"], str(source)]
        result = subprocess.run(command, capture_output=True, text=True)
        assert result.returncode == 0, source.name + "\n" + result.stderr[-4000:]
