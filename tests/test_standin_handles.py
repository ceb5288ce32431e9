"""The stand-in's handle table: a released handle stays released when its
slot holds another object later, and handles made, read and released from
several threads at once keep the table whole (ctypes calls run without the
interpreter lock, so these calls do overlap)."""
import threading
from support.handles import HandleCount

TYPE = "Zorvex.Velto.Tests.RefThing"


def test_released_handle_stays_invalid_when_its_slot_is_reused(velto, standin):
    before = HandleCount(standin)
    first = standin.new_object(TYPE)
    assert standin.free_handle(first)
    second = standin.new_object(TYPE)
    assert second != first
    assert (standin.is_live(first), standin.is_live(second)) == (False, True)
    assert not standin.free_handle(first)  # a second release touches nothing
    assert standin.is_live(second)
    assert standin.free_handle(second)
    assert before.made == 0


def test_handles_used_from_threads_keep_the_table_whole(velto, standin):
    before = HandleCount(standin)
    failures = []

    def work():
        held = []
        for round_ in range(400):
            held.append(standin.new_object(TYPE))
            if not all(standin.is_live(h) for h in held[-3:]):
                failures.append("a held handle read as released")
            if round_ % 3 == 2:
                for handle in held:
                    if not standin.free_handle(handle):
                        failures.append("a held handle could not be released")
                    if standin.is_live(handle):
                        failures.append("a released handle read as live")
                held = []
        for handle in held:
            standin.free_handle(handle)

    threads = [threading.Thread(target=work) for _ in range(6)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
    assert before.made == 0
