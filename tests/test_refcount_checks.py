"""The reference-count check itself: it must see a leak of one reference per
call, on success and on failure, and must not mistake garbage for one."""
import pytest

from support.refcounts import expect

KEPT = []


def keeps(value):
    KEPT.append(value)
    return 1


def keeps_and_raises(value):
    KEPT.append(value)
    raise ValueError("refused")


def leaves_a_cycle(value):
    cycle = [value]
    cycle.append(cycle)
    return 1


class Holder:
    pass


@pytest.mark.parametrize("function, error", [(keeps, None), (keeps_and_raises, ValueError)])
def test_a_leak_per_call_fails(function, error):
    with pytest.raises(AssertionError, match="reference counts moved"):
        expect(function, Holder(), error=error)
    KEPT.clear()


def test_a_cycle_freed_by_the_collector_is_no_leak():
    assert expect(leaves_a_cycle, Holder()) == 1


def test_garbage_of_earlier_work_holding_the_argument_is_no_release():
    value = Holder()
    for _ in range(50):
        leaves_a_cycle(value)  # uncollected cycles that hold it
    assert expect(len, [value]) == 1
    assert expect(id, value) == id(value)
