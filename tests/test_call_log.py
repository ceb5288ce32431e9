"""The stand-in's call log: off unless asked for, so that a long run stays
in bounded memory; on, it keeps the most recent calls and counts the ones it
dropped."""
import pytest

READ_LOG = """
import os
if VALUE is None:
    os.environ.pop("ZVX_STANDIN_CALL_LOG", None)
else:
    os.environ["ZVX_STANDIN_CALL_LOG"] = VALUE
import velto_standin as s, zorvex.velto as v
v.Workbook().worksheets
try:
    s.call_log()
    print("read")
except s.CallLogOff:
    print("off")
s.set_call_log(True)
v.Workbook().worksheets
print(any(member.endswith("get_Worksheets") for member, args in s.call_log()))
"""


@pytest.mark.parametrize("value, first", [(None, "off"), ("0", "off"), ("", "off"), ("1", "read")])
def test_the_log_is_off_unless_asked_for(run, value, first):
    done = run(READ_LOG.replace("VALUE", repr(value)))
    assert done.returncode == 0, done
    assert done.lines == [first, "True"]


def test_the_log_keeps_the_most_recent_calls(velto, standin):
    grid = velto.Workbook().worksheets[0].vevad
    try:
        standin.set_call_log(True, limit=4)
        standin.clear_log()
        for row in range(10):
            grid.hide_row(row)
        kept = standin.call_log()
        assert [args[1] for member, args in kept] == ["6", "7", "8", "9"]
        assert standin.dropped_calls() == 6
        standin.clear_log()
        assert standin.call_log() == [] and standin.dropped_calls() == 0
    finally:
        standin.set_call_log(True)
