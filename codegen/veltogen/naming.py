""".NET names to Python names."""
import re

# Positions where an underscore goes, all found on the original name:
_BREAKS = re.compile(
    r"(?<=[a-z])(?=[A-Z])"          # lower-case letter, then a capital
    r"|(?<=[A-Z])(?=[A-Z][a-z])"    # inside a run of capitals, before the last one
    r"|(?<=[a-z])(?=[0-9]+[A-Z])"   # a digit run between a lower-case letter and a capital
    r"|(?<=[0-9])(?=[A-Z][a-z])"    # digits, then a word of capital and lower case
)


def snake(name):
    """IsAboveAverage -> is_above_average, Format3D -> format_3d, R1C1 -> r1c1."""
    return _BREAKS.sub("_", name).lower()
