"""The stand-in's refusal of a method it does not do (a method of any type
with no behaviour of its own): its call is logged with its arguments
first, so a test that uses such a method as a carrier of the call log or of
an argument's conversion runs it through `through_refusal`."""
import re

TEXT = "Proxy error(System.NotSupportedException): The stand-in does not do "


def through_refusal(call, *args, **kwargs):
    """Runs the call; None where the stand-in refused it, its answer where a
    behaviour of its own answered."""
    try:
        return call(*args, **kwargs)
    except RuntimeError as error:
        if not str(error).startswith(TEXT):
            raise
        return None


def refusal(what):
    """The refusal's text for "Type.Member", as a pattern."""
    return re.escape(TEXT + what + ".")
