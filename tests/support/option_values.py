"""A value other than the one an options property reads, for the walks
that set every option away from its default."""
import datetime
import enum
import itertools
import re

_ids = itertools.count(0x10E80000)


def made(velto, probe, standin, type_name, where=None):
    """An object of a described type: made by the script where it can, else
    by the stand-in. `where` gives a type's (Python class, .NET name) by its
    name, for those outside the root namespace."""
    if type_name == "Style":
        return velto.Workbook().create_style()
    if type_name == "CellArea":
        return velto.CellArea.create_cell_area(0, 0, 1, 1)
    cls, net_name = (where or {}).get(type_name, (getattr(velto, type_name, None), "Zorvex.Velto." + type_name))
    try:
        return cls()
    except (TypeError, RuntimeError):
        return probe.write_tpo(standin.new_object(net_name), next(_ids))


def away_from_default(velto, probe, standin, options, name, where=None):
    """Sets the option to a value other than the one it reads; False for a read-only one."""
    try:
        current = getattr(options, name)
    except RuntimeError:  # a boxed value that reads as nothing until set
        current = None
    if isinstance(current, bool):
        candidates = [not current]
    elif isinstance(current, enum.Enum):
        candidates = [m for m in type(current) if m != current][:1]
    elif isinstance(current, (int, float)):
        candidates = [current + 1]
    elif isinstance(current, datetime.datetime):
        candidates = [current + datetime.timedelta(days=1)]
    else:
        candidates = ["x", [0], ["x"], []]
    for value in candidates:
        try:
            setattr(options, name, value)
            return True
        except TypeError as error:
            # "can't build Style value from 'str'": an object of that type.
            wanted = re.match(r"can't build (\w+) value from", str(error))
            if wanted and wanted.group(1)[0].isupper():
                one = made(velto, probe, standin, wanted.group(1), where)
                try:
                    setattr(options, name, one)
                except TypeError:  # an array of them
                    setattr(options, name, [one])
                return True
        except AttributeError:
            return False
    raise AssertionError("no value other than the default for " + name)
