"""The roads of the list protocol that put one element into a list, which
the road tests of every family walk: each takes the list and the element,
and the stores take over the list's first place."""

PUT_ROADS = {
    "append": lambda lst, element: lst.append(element),
    "insert": lambda lst, element: lst.insert(0, element),
    "extend": lambda lst, element: lst.extend([element]),
    "+=": lambda lst, element: lst.__iadd__([element]),
    "item store": lambda lst, element: lst.__setitem__(0, element),
    "slice store": lambda lst, element: lst.__setitem__(slice(0, 1), [element]),
}
STORES = {"item store", "slice store"}
