"""The entry points a road reached, read from the stand-in's call log."""

ROOT = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_"


def logged_calls(standin, delegates):
    """A function giving the calls since the last look (or since it was
    made) on the delegate classes `delegates` (name: class after the root's
    namespace), as (name, member, decoded arguments after the object's
    handle); releases are left out."""
    standin.clear_log()
    owners = {ROOT + v + ".": k for k, v in delegates.items()}

    def log(owner=None):
        out = []
        for member, args in standin.call_log():
            for prefix, name in owners.items():
                if member.startswith(prefix) and owner in (None, name):
                    out.append((name, member[len(prefix):], args[1:]))
        standin.clear_log()
        return out

    return log
