"""Compile units of bounded size.

A module's types and enumerations are grouped, in registration order, into
units of at most about ENTRY_POINTS_PER_UNIT entry points, so that no single
file dominates the build however large the namespace grows. Where a unit
ends depends on the types themselves, not on their position: besides the
cap, a unit may end after a type whose identifier says so. A new type then
changes only the unit it joins (and a unit is named after its first type),
instead of shifting every later boundary.
"""

ENTRY_POINTS_PER_UNIT = 240
# Below this a unit does not end at a content boundary: tiny units would pay
# the shared headers more often than their own code.
MINIMUM_ENTRY_POINTS = ENTRY_POINTS_PER_UNIT // 3


def cost(t):
    return max(1, len(t.entries))


def ends_unit(t):
    return int(t.H, 16) % 3 == 0


class Unit:
    def __init__(self, module):
        self.module = module
        self.types = []

    @property
    def cost(self):
        return sum(cost(t) for t in self.types)

    @property
    def name(self):
        return self.types[0].name


def split(module):
    """The units of a module, in registration order of their types."""
    units = []
    current = Unit(module)
    for t in module.types + module.enums:
        if current.types and current.cost + cost(t) > ENTRY_POINTS_PER_UNIT:
            units.append(current)
            current = Unit(module)
        current.types.append(t)
        if current.cost >= MINIMUM_ENTRY_POINTS and ends_unit(t):
            units.append(current)
            current = Unit(module)
    if current.types:
        units.append(current)
    return units
