"""Sheet protection, editable ranges and a workbook's write protection run
through the module against the stand-in: every permission pair bound on its
own, passwords checked by .NET, the editable ranges as a typed list, and the
handles and references a road leaves behind."""
import pytest

from support.refcounts import steady
from support.contract_manifest import manifest_properties
from support.handles import HandleCount

# The permission pairs (allow_ name, is_..._allowed name), in table order.
NAMES = [n for n, _ in manifest_properties("comments_links", "Zorvex.Velto.Protection") if "password" not in n]
PAIRS = list(zip(NAMES[::2], NAMES[1::2]))


# ---- sheet protection -------------------------------------------------------------------------
# What a protection takes away: a new sheet allows it.
TAKEN = {"allow_editing_content", "allow_editing_object", "allow_editing_scenario"}


@pytest.mark.parametrize("allow, allowed", PAIRS)
def test_each_permission_is_one_value_under_two_net_properties(sheet, calls, allow, allowed):
    protection = sheet.protection
    default = allow in TAKEN
    assert getattr(protection, allow) is getattr(protection, allowed) is default
    calls()
    setattr(protection, allow, not default)
    assert calls() == [("Protection", "set_" + "".join(p.title() for p in allow.split("_")), [str(not default)])]
    assert getattr(sheet.protection, allow) is getattr(sheet.protection, allowed) is (not default)
    setattr(protection, allowed, default)  # the other name sets the same value
    assert (getattr(protection, allow), getattr(protection, allowed)) == (default, default)
    with pytest.raises(TypeError, match="^can't build bool from 'int'$"):
        setattr(protection, allow, 1)
    assert getattr(protection, allow) is default


def test_the_password_is_checked_by_net(sheet, calls, standin):
    protection = sheet.protection
    assert protection.is_protected_with_password is False and protection.get_password_hash() == 0
    protection.password = "s3cret"
    assert sheet.protection.is_protected_with_password is True  # another wrapper, the same .NET object
    assert protection.verify_password("s3cret") is True and protection.verify_password(password=None) is False
    hashes = {p: (setattr(protection, "password", p), protection.get_password_hash())[1] for p in ("a", "b", "zz")}
    assert len(set(hashes.values())) == 3 and all(-2**31 <= h < 2**31 for h in hashes.values())
    calls()
    protection.password = "hidden"
    protection.verify_password("hidden")
    protection.password = None
    # The log shows whether a password was given, never its text.
    assert calls() == [("Protection", "set_Password", ["<password>"]),
                       ("Protection", "call_000_VerifyPassword", ["<password>"]),
                       ("Protection", "set_Password", ["None"])]
    assert protection.is_protected_with_password is False and protection.verify_password(None) is True
    with pytest.raises(TypeError):
        protection.get_password_hash(1)
    with pytest.raises(TypeError, match="^can't build String from 'int'$"):
        protection.verify_password(5)
    with pytest.raises(AttributeError):
        protection.is_protected_with_password = True
    steady(standin, lambda: (sheet.protection.verify_password("x"), sheet.protection.get_password_hash()))


def test_copy_takes_another_protection_and_refuses_none(velto, sheet, calls, standin, probe):
    protection = sheet.protection
    other_sheet = velto.Workbook().worksheets[0]
    other_sheet.protect(velto.ProtectionType.OBJECTS, "pw", None)
    other = other_sheet.protection
    other.allow_sorting = True
    calls()
    assert protection.copy(other) is None
    with pytest.raises(RuntimeError, match=r"ArgumentNullException.*'source'"):
        protection.copy(source=None)
    (first, source), (second, null) = [(c[1], c[2][0]) for c in calls("Protection")]
    assert (first, second, null) == ("call_000_Copy", "call_000_Copy", "null")
    assert source == "<Zorvex.Velto.Protection#%d>" % standin.object_id(probe.handle_of(other))
    assert (sheet.is_protected, protection.allow_editing_object, protection.allow_editing_content) == (True, False, True)
    assert (protection.is_sorting_allowed, protection.verify_password("pw")) == (True, True)
    other.allow_sorting = False  # a copy, not the same settings
    assert protection.allow_sorting is True
    with pytest.raises(TypeError, match="^can't build Protection value from 'zorvex.velto.Worksheet'$"):
        protection.copy(sheet)
    assert protection != other and sheet.protection == protection and sheet.protection is not protection


# ---- protecting and unprotecting -------------------------------------------------------------
def editing(protection):
    return (protection.allow_editing_content, protection.allow_editing_object, protection.allow_editing_scenario)


@pytest.mark.parametrize("protect, allowed, password", [
    (lambda s, t: s.protect(t.ALL), (False, False, False), None),
    (lambda s, t: s.protect(t.CONTENTS), (False, True, True), None),
    (lambda s, t: s.protect(type=t.OBJECTS), (True, False, True), None),
    (lambda s, t: s.protect(t.SCENARIOS, "pw", None), (True, True, False), "pw"),
    (lambda s, t: s.protect(t.ALL, "pw", ""), (False, False, False), "pw"),
])
def test_protecting_a_sheet_takes_away_what_its_type_says(velto, sheet, protect, allowed, password):
    types = velto.ProtectionType
    assert sheet.is_protected is False and editing(sheet.protection) == (True, True, True)
    protect(sheet, types)
    protection = sheet.protection
    assert sheet.is_protected is True and editing(protection) == allowed
    assert (protection.is_editing_contents_allowed, protection.is_editing_objects_allowed,
            protection.is_editing_scenarios_allowed) == allowed
    assert protection.password == password and protection.is_protected_with_password is (password is not None)
    if password:
        for refused in (lambda: sheet.unprotect(), lambda: sheet.unprotect("wrong"),
                        lambda: sheet.protect(types.ALL, "new", "wrong")):
            with pytest.raises(RuntimeError, match=r"ArgumentException\): .*password"):
                refused()
        assert sheet.is_protected is True and sheet.protection.password == password
        sheet.unprotect(password)
    else:
        sheet.unprotect()
    assert sheet.is_protected is False and editing(sheet.protection) == (True, True, True)
    assert sheet.protection.password is None


@pytest.mark.parametrize("protect, error", [
    (lambda s, t: s.protect(t.STRUCTURE), "ArgumentException"),
    (lambda s, t: s.protect(t.WINDOWS, "pw", None), "ArgumentException"),
])
def test_a_workbook_only_protection_is_refused_for_a_sheet(velto, sheet, protect, error):
    with pytest.raises(RuntimeError, match=error):
        protect(sheet, velto.ProtectionType)
    assert sheet.is_protected is False and sheet.protection.password is None


def test_a_permission_taken_away_by_hand_protects_the_sheet(sheet):
    sheet.protection.is_editing_objects_allowed = False
    assert sheet.is_protected is True and sheet.protection.allow_editing_object is False
    sheet.unprotect()
    assert sheet.is_protected is False and sheet.protection.is_editing_objects_allowed is True


@pytest.mark.parametrize("kind, shown", [("ALL", "ALL"), ("STRUCTURE", "STRUCTURE"), ("WINDOWS", "WINDOWS")])
def test_protecting_a_workbook_shows_in_its_settings(velto, calls, kind, shown):
    book = velto.Workbook()
    types = velto.ProtectionType
    settings = book.settings
    assert (settings.protection_type, settings.is_protected, book.is_workbook_protected_with_password) == (
        types.NONE, False, False)
    calls()
    book.protect(getattr(types, kind), "pw")
    assert calls("Workbook") == [("Workbook", "call_000_Protect", [str(getattr(types, kind).value), "<password>"])]
    assert (settings.protection_type, book.settings.is_protected, book.is_workbook_protected_with_password) == (
        getattr(types, shown), True, True)
    for refused in (lambda: book.unprotect(None), lambda: book.protect(types.ALL, "other"),
                    lambda: book.protect(types.CONTENTS, "pw")):
        with pytest.raises(RuntimeError, match="ArgumentException"):
            refused()
    assert settings.protection_type is getattr(types, shown)
    book.protect(types.WINDOWS if kind == "STRUCTURE" else types.STRUCTURE, "pw")
    assert settings.protection_type is types.ALL
    book.unprotect("pw")
    assert (settings.protection_type, settings.is_protected, book.is_workbook_protected_with_password) == (
        types.NONE, False, False)
    book.protect(types.STRUCTURE, None)
    assert (settings.is_protected, book.is_workbook_protected_with_password) == (True, False)


def test_protecting_leaves_no_handle_behind(velto, sheet, standin):
    types = velto.ProtectionType

    def road():
        sheet.protect(types.ALL, "pw", None)
        assert sheet.is_protected
        sheet.unprotect("pw")
        sheet.workbook.protect(types.ALL, None)
        sheet.workbook.unprotect(None)

    steady(standin, road)


# ---- editable ranges ---------------------------------------------------------------------------
def test_editable_ranges_behave_as_a_list_of_ranges(velto, sheet, calls, standin):
    ranges = sheet.allow_edit_ranges
    assert ranges.add("r1", 0, 0, 3, 2) == 0 and ranges.add(None, 5, 5, 5, 5) == 1
    assert calls("ProtectedRangeCollection")[0][1:] == ("call_000_Add", ["'r1'", "0", "0", "3", "2"])
    ranges = sheet.allow_edit_ranges
    assert len(ranges) == ranges.length == 2 and [r.name for r in ranges] == ["r1", None]
    first = ranges[0]
    area = first.cell_area
    assert type(first) is velto.ProtectedRange and type(area) is velto.CellArea
    assert (area.start_row, area.start_column, area.end_row, area.end_column) == (0, 0, 3, 2)
    assert first.add_area(10, 1, 12, 2) is None
    areas = first.get_areas()
    assert type(areas) is velto._skeinor._generic._ArrayWrapper_FAC80651
    assert [(a.start_row, a.end_column) for a in areas] == [(0, 2), (10, 2)]
    with pytest.raises(ValueError, match="^elements removing not supported$"):
        del areas[0]
    with pytest.raises(TypeError, match="^integer argument expected, got 'float'$"):
        first.add_area(1.0, 2, 3, 4)
    first.password, first.security_descriptor = "pw", "O:BA"
    assert (first.is_protected_with_password, first.security_descriptor) == (True, "O:BA")
    assert ranges[-1].name is None and [r.name for r in ranges[0:1]] == ["r1"]
    popped = ranges.pop()
    assert type(popped) is velto.ProtectedRange and len(sheet.allow_edit_ranges) == 1
    with pytest.raises(AttributeError):
        first.is_protected_with_password = False
    steady(standin, lambda: (sheet.allow_edit_ranges.add("x", 1, 1, 1, 1), sheet.allow_edit_ranges.pop().get_areas()))


# An edit range's area is read as a validation's is: on the sheet, and not
# ending before it starts; a refused one leaves the ranges as they were.
@pytest.mark.parametrize("corners, fault", [
    ((5, 5, 2, 2), "ends before it starts"),
    ((5, 5, 5, 2), "ends before it starts"),
    ((0, 0, 1048576, 0), "goes beyond the sheet"),
    ((-1, 0, 3, 3), "goes beyond the sheet"),
], ids=["both backwards", "columns backwards", "past the last row", "before the first row"])
@pytest.mark.parametrize("road", [
    lambda ranges, corners: ranges.add("x", *corners),
    lambda ranges, corners: ranges[0].add_area(*corners),
], ids=["added", "area added"])
def test_an_edit_range_s_area_is_read_as_a_validation_s(velto, sheet, corners, fault, road):
    ranges = sheet.allow_edit_ranges
    ranges.add("kept", 1, 1, 2, 2)
    message = r"ArgumentException\): The area .* %s$" % fault
    with pytest.raises(RuntimeError, match=message):
        sheet.validations.add(velto.CellArea.create_cell_area(*corners))
    with pytest.raises(RuntimeError, match=message):
        road(ranges, corners)
    assert [(r.name, [(a.start_row, a.start_column, a.end_row, a.end_column) for a in r.get_areas()])
            for r in sheet.allow_edit_ranges] == [("kept", [(1, 1, 2, 2)])]


# ---- write protection ---------------------------------------------------------------------
def test_write_protection_is_made_from_python_and_checks_its_password(velto, book_settings_protection, standin,
                                                                     calls):
    made = velto.WriteProtection()
    for protection in (made, book_settings_protection):
        assert protection.is_write_protected is False
        protection.author, protection.recommend_read_only, protection.password = "Ann", True, "pw"
        assert (protection.author, protection.recommend_read_only, protection.is_write_protected) == ("Ann", True, True)
        assert protection.validate_password("pw") is True and protection.validate_password(None) is False
    with pytest.raises(TypeError, match="^can't build bool from 'int'$"):
        made.recommend_read_only = 1
    with pytest.raises(AttributeError):
        made.is_write_protected = False
    calls()
    handles = HandleCount(standin)
    made.__init__()  # a new .NET object; the first handle goes
    assert handles.made == 0
    assert calls("WriteProtection") == [("WriteProtection", "ctor_000_WriteProtection", [])]
    assert made.author is None and made.is_write_protected is False
    steady(standin, lambda: (velto.WriteProtection().validate_password("x"), made.__init__()))


@pytest.fixture
def book_settings_protection(velto):
    return velto.Workbook().settings.write_protection
