"""A workbook's data connections, their parameters, its Power Query formulas
and its data model through the module against the stand-in: what a script
reads and sets, which entry point each step reaches with what it passes,
what is refused, and the handles it leaves behind."""
import datetime
import decimal
import uuid

import pytest

from support.refcounts import steady

NET = {"externalconnections": "Zorvex.Velto.ExternalConnections.", "querytables": "Zorvex.Velto.QueryTables.",
       "datamodels": "Zorvex.Velto.DataModels."}


@pytest.fixture
def ec(velto):
    return velto.externalconnections


@pytest.fixture
def qt(velto):
    return velto.querytables


@pytest.fixture
def new(probe, standin, velto):
    """A wrapper, as `as_type` (default its own class), over a fresh
    stand-in object of the class ("querytables.PowerQueryFormula"); a
    collection class with `count` fresh elements."""
    def new(path, count=None, as_type=None):
        module, _, name = path.partition(".")
        handle = standin.new_object(NET[module] + name) if count is None else standin.new_element_list(NET[module] + name, count)
        return probe.wrap(handle, as_type or getattr(getattr(velto, module), name))

    return new


@pytest.fixture
def connections(velto, new):
    """A workbook's connections holding a database, a web query and a data
    model connection, in that order."""
    conns = velto.Workbook().data_connections
    for kind in ("DBConnection", "WebQueryConnection", "DataModelConnection"):
        conns.append(new("externalconnections." + kind))
    return conns


@pytest.fixture
def ident(probe, standin):
    """The identity of the .NET object behind a wrapper."""
    return lambda obj: standin.object_id(probe.handle_of(obj))


def refused(action, error, text):
    with pytest.raises(error) as caught:
        action()
    assert str(caught.value) == text
    return caught.value


# ---- connections and their kinds ------------------------------------------------------------
def test_connections_come_back_as_the_base_and_cast_to_their_kind(ec, connections, ident, standin):
    items = list(connections)
    assert [type(c) for c in items] == [ec.ExternalConnection] * 3
    C = ec.ExternalConnectionClassType
    assert [c.class_type for c in items] == [C.DATABASE, C.WEB_QUERY, C.DATA_MODEL]
    db_item = items[0]
    cast = ec.DBConnection._cast_to(db_item)
    db = cast.value
    assert (cast.status, type(db)) == (1, ec.DBConnection) and ident(db) == ident(db_item)
    # Shadowed properties go to the kind's delegate, the others to the base's, with the same object.
    standin.clear_log()
    db.sever_command, db.name = "DROP", "sales"
    assert (db.class_type, db.sever_command, db_item.name) == (C.DATABASE, "DROP", "sales")
    log = [tuple(m.rsplit(".", 1)) for m, _ in standin.call_log() if ".WrpNs_ExternalConnections." in m]
    assert [(owner[-8:], member) for owner, member in log] == [
        ("853E5642", "set_SeverCommand"), ("06494B91", "set_Name"), ("853E5642", "get_ClassType"),
        ("853E5642", "get_SeverCommand"), ("06494B91", "get_Name")]
    assert isinstance(db, ec.ExternalConnection) and not isinstance(db_item, ec.DBConnection)
    # The wrong kind: .NET refuses the cast; the views of other values are empty or refused.
    refused(lambda: ec.WebQueryConnection._cast_to(db_item), RuntimeError,
            "Proxy error(System.InvalidCastException): Specified cast is not valid.")
    assert ec.WebQueryConnection._cast_as(items[1]).value.class_type == C.WEB_QUERY
    assert (ec.DBConnection._cast_to(2).status, ec.DBConnection._cast_as(None).status) == (0, 0)
    assert (ec.DBConnection._is_assignable("x"), ec.DBConnection._is_assignable(db_item)) == (False, True)
    refused(lambda: ec.DBConnection._reinterpret_obj(2), TypeError,
            "_reinterpret_obj() expects a .Net Object argument, got a int object")
    for cls in (ec.ExternalConnection, ec.ExternalConnectionCollection, ec.DBConnection, ec.WebQueryConnection):
        refused(cls, TypeError, "type has no available constructor")


def test_connection_settings_keep_each_kind_and_refuse_what_does_not_convert(ec, connections, probe, standin, entries):
    c = connections[0]
    D, R, K, O = ec.ConnectionDataSourceType, ec.ReConnectionMethodType, ec.CredentialsMethodType, ec.OLEDBCommandType
    values = [("type", D.TABLE), ("source_type", D.UNKNOWN), ("reconnection_method", R.NEVER),
              ("credentials", K.INTEGRATED), ("command_type", O.SQL_STATEMENT), ("save_data", True),
              ("keep_alive", False), ("refresh_internal", -(2 ** 31)), ("name", "sales"), ("sso_id", "")]
    for name, value in values:
        setattr(c, name, value)
    for name, value in values:
        got = getattr(c, name)
        assert got == value and type(got) is type(value), name
    assert c.type is D.WORKSHEET_DATA_MODEL  # TABLE is its alias: 102 reads back by the first name
    entries("06494B91")
    c.type = D.TABLE
    c.name = None
    assert entries("06494B91") == [("set_Type", ["102"]), ("set_Name", ["None"])]
    for name, value, error, text in [
        ("type", 4, TypeError, "can't build ConnectionDataSourceType value from 'int'"),
        ("credentials", R.ALWAYS, TypeError, "can't build CredentialsMethodType value from 'ReConnectionMethodType'"),
        ("command_type", 2, TypeError, "can't build OLEDBCommandType value from 'int'"),
        ("save_data", 1, TypeError, "can't build bool from 'int'"),
        ("name", 5, TypeError, "can't build String from 'int'"),
        ("refresh_internal", 2 ** 31, OverflowError, "value '2147483648' is out of the INT32 range"),
        ("refresh_internal", 1.0, TypeError, "integer argument expected, got 'float'"),
    ]:
        refused(lambda: setattr(c, name, value), error, text)
    assert entries("06494B91") == []  # nothing reached .NET
    for name in ("id", "connection_id", "class_type", "power_query_formula", "connection_file", "parameters"):
        with pytest.raises(AttributeError):
            setattr(c, name, None)
    with pytest.raises(TypeError):
        del c.name
    # A value that is no member, straight from .NET.
    standin.set_int_property(probe.handle_of(c), "ReconnectionMethod", 0)
    with pytest.raises(ValueError):
        c.reconnection_method


def test_credentials_in_connection_texts_stay_out_of_the_call_log(ec, connections, standin):
    c = connections[0]
    views = [c, ec.DBConnection._cast_to(c).value, ec.DataModelConnection._cast_to(connections[2]).value]
    standin.clear_log()
    for view in views:
        view.connection_string = "Server=db;Password=hunter2"
    c.sso_id, c.command = "sso-hunter2", "SELECT 1"
    assert [(v.connection_string, c.sso_id) for v in views[:2]] == [("Server=db;Password=hunter2", "sso-hunter2")] * 2
    shown = [(m.rsplit(".", 1)[1], args[1:]) for m, args in standin.call_log() if m.rsplit(".", 1)[1].startswith("set_")]
    assert shown == [("set_ConnectionString", ["<password>"])] * 3 + [("set_SSOId", ["<password>"]),
                                                                    ("set_Command", ["'SELECT 1'"])]
    c.connection_string = None
    assert c.connection_string is None


def test_web_query_settings_on_the_kind(ec, connections, entries):
    web = ec.WebQueryConnection._cast_to(connections[1]).value
    H = ec.HtmlFormatHandlingType
    web.html_format, web.is_xl2000, web.url = H.NONE, True, None
    assert (web.html_format, web.is_xl2000, web.url) == (H.NONE, True, None)
    refused(lambda: setattr(web, "html_format", ec.OLEDBCommandType.NONE), TypeError,
            "can't build HtmlFormatHandlingType value from 'OLEDBCommandType'")
    refused(lambda: setattr(web, "is_xml", 1), TypeError, "can't build bool from 'int'")
    assert [e for e in entries("594B7951") if e[0].startswith("set_")] == [
        ("set_HtmlFormat", ["1"]), ("set_IsXl2000", ["True"]), ("set_Url", ["None"])]


def test_connections_are_found_by_id_searched_copied_and_sized(ec, connections, probe, standin, ident, entries):
    web = connections[1]
    standin.set_int_property(probe.handle_of(web), "ConnectionId", 7)
    found = connections.get_external_connection_by_id(conn_id=7)
    assert type(found) is ec.ExternalConnection and ident(found) == ident(web)
    assert connections.get_external_connection_by_id(8) is None
    refused(lambda: connections.get_external_connection_by_id(True), TypeError,
            "integer argument expected, got 'bool'")
    db = ec.DBConnection._cast_to(connections[0]).value  # a kind is taken where its base is expected
    assert (connections.index_of(db, 0), connections.last_index_of(web), connections.index_of(None, 0)) == (0, 1, -1)
    assert connections.last_index_of(web, 2, 3) == 1 and db in connections
    out = [None] * 4
    connections.copy_to(out)
    assert [type(x) for x in out] == [ec.DBConnection, ec.WebQueryConnection, ec.DataModelConnection, type(None)]
    # Every form refused: the list of what each overload said, in order.
    for call, forms in [(connections.copy_to, 2), (connections.last_index_of, 3), (lambda: connections.index_of(web), 2)]:
        with pytest.raises(TypeError) as caught:
            call()
        assert len(caught.value.args) == 1 and len(caught.value.args[0]) == forms
    with pytest.raises(TypeError) as caught:
        connections.copy_to(5)
    assert caught.value.args[0][0] == "can't build Array value from 'int'"
    entries("48E8B482")
    connections.capacity = 10
    assert connections.capacity == 10
    refused(lambda: setattr(connections, "capacity", 2), RuntimeError,
            "Proxy error(System.ArgumentOutOfRangeException): capacity was less than the current size.")
    refused(lambda: setattr(connections, "capacity", 2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range")
    assert connections.capacity == 10
    assert [e[0] for e in entries("48E8B482")] == ["set_Capacity", "get_Capacity", "set_Capacity", "get_Capacity"]


def test_a_connection_road_leaves_no_handle_or_reference(ec, connections, parameter, new, standin):
    other = new("externalconnections.WebQueryConnection")

    def road():
        for c in connections:
            db = ec.DBConnection._cast_as(c).value
            if db is not None:
                db.command_type = ec.OLEDBCommandType.TABLE_NAME
            c.name = "n"
            c.parameters.capacity
        connections.copy_to([None] * 3)
        connections.get_external_connection_by_id(0)
        parameter.value = other
        assert type(parameter.value) is ec.WebQueryConnection
        parameter.value = 1

    steady(standin, road)


# ---- parameters -----------------------------------------------------------------------------
@pytest.fixture
def parameter(connections, new):
    params = connections[0].parameters
    params.append(new("externalconnections.ConnectionParameter"))
    return params[0]


def test_parameter_values_of_every_kind_read_back(ec, parameter, new):
    db = new("externalconnections.DBConnection")
    for value in [None, True, 3, 2.5, decimal.Decimal("1.25"), datetime.datetime(2024, 5, 6, 7, 8),
                  datetime.timedelta(days=1, seconds=2), uuid.UUID(int=5), "x", db]:
        parameter.value = value
        got = parameter.value
        assert got == value and type(got) is type(value), value
    refused(lambda: setattr(parameter, "value", object()), TypeError, "unknown variant type")
    assert type(parameter.value) is ec.DBConnection  # the refusal left the value as it was


def test_parameter_enumerations_take_only_their_own_members(ec, parameter):
    S, P = ec.SqlDataType, ec.ConnectionParameterType
    parameter.sql_type, parameter.type, parameter.prompt = S.SQL_INTEGER, P.PROMPT, None
    assert (parameter.sql_type, parameter.type, parameter.prompt) == (S.SQL_INTEGER, P.PROMPT, None)
    for name, value, text in [("sql_type", 4, "can't build SqlDataType value from 'int'"),
                              ("type", S.SQL_CHAR, "can't build ConnectionParameterType value from 'SqlDataType'"),
                              ("refresh_on_change", 1, "can't build bool from 'int'")]:
        refused(lambda: setattr(parameter, name, value), TypeError, text)
    assert parameter.sql_type is S.SQL_INTEGER


# ---- Power Query formulas -------------------------------------------------------------------
def test_formulas_come_back_as_the_base_and_tell_their_kind(velto, qt, new, standin):
    formulas = velto.Workbook().data_mashup.power_query_formulas
    for kind in ("PowerQueryFormula", "PowerQueryFormulaFunction", "PowerQueryFormulaParameter"):
        formulas.append(new("querytables." + kind))
    T = qt.PowerQueryFormulaType
    assert [(type(f), f.type) for f in formulas] == [(qt.PowerQueryFormula, T.FORMULA), (qt.PowerQueryFormula, T.FUNCTION),
                                                     (qt.PowerQueryFormula, T.PARAMETER)]
    parameter = qt.PowerQueryFormulaParameter._cast_to(formulas[2]).value
    parameter.value, parameter.name = "42", "rate"
    assert (parameter.value, formulas[2].name, parameter.type) == ("42", "rate", T.PARAMETER)
    assert (qt.PowerQueryFormulaParameter._is_assignable(formulas[1]), formulas.index_of(parameter, 0)) == (False, 2)
    function = qt.PowerQueryFormulaFunction._cast_to(formulas[1]).value
    assert function in formulas  # a kind is taken where its base is expected
    with pytest.raises(AttributeError):
        new("querytables.PowerQueryFormulaItem").name = "n"  # read-only on an item, not on a formula


def test_a_parameter_list_is_made_empty_and_takes_only_parameters(qt, new, entries):
    params = qt.PowerQueryFormulaParameterCollection()
    assert (len(params), params.length, list(params)) == (0, 0, [])
    for args, kwargs in [((1,), {}), ((), {"x": 1})]:
        with pytest.raises(TypeError):
            qt.PowerQueryFormulaParameterCollection(*args, **kwargs)
    # A formula object is taken only where .NET says it is a parameter.
    params.append(new("querytables.PowerQueryFormulaParameter", as_type=qt.PowerQueryFormula))
    refused(lambda: params.append(new("querytables.PowerQueryFormula")), TypeError,
            "can't build PowerQueryFormulaParameter value from 'zorvex.velto.querytables.PowerQueryFormula'")
    refused(lambda: params.append(new("querytables.PowerQueryFormulaItem")), TypeError,
            "can't build PowerQueryFormulaParameter value from 'zorvex.velto.querytables.PowerQueryFormulaItem'")
    params.append(None)
    assert len(params) == 2 and type(params[0]) is qt.PowerQueryFormulaParameter and params[1] is None
    for cls in (qt.DataMashup, qt.PowerQueryFormula, qt.PowerQueryFormulaItemCollection):
        refused(cls, TypeError, "type has no available constructor")


# ---- the data model -------------------------------------------------------------------------
def test_the_data_model_lists_its_tables_and_relationships(velto, new, entries):
    dm = velto.datamodels
    model = velto.Workbook().data_model
    assert (type(model.tables), len(model.tables), list(model.relationships)) == (dm.DataModelTableCollection, 0, [])
    tables = new("datamodels.DataModelTableCollection", 2)
    assert [type(t) for t in tables] == [dm.DataModelTable] * 2
    refused(lambda: new("datamodels.DataModelRelationshipCollection").append(tables[0]), TypeError,
            "can't build DataModelRelationship value from 'zorvex.velto.datamodels.DataModelTable'")
    for target, name in [(model, "tables"), (tables[0], "name"), (new("datamodels.DataModelRelationship"), "foreign_key_table")]:
        with pytest.raises(AttributeError):
            setattr(target, name, None)
    entries("CE1A228E")
    assert (tables.last_index_of(tables[1]), tables.index_of(None, 0)) == (1, -1)
    with pytest.raises(TypeError):
        tables.binary_search()
    assert [e[0] for e in entries("CE1A228E")] == ["call_000_LastIndexOf", "call_000_IndexOf"]


# ---- enumerations ---------------------------------------------------------------------------
def test_enumerations_keep_their_aliases_order_and_gaps(ec, velto, qt):
    D, E = ec.ConnectionDataSourceType, velto.richdatas.ErrorCellValueType
    assert (D.TABLE is D.WORKSHEET_DATA_MODEL, D(102).name, len(list(D)), len(D.__members__)) == (
        True, "WORKSHEET_DATA_MODEL", 13, 14)
    for cls, value in [(D, 0), (D, 9), (ec.ReConnectionMethodType, 0), (E, 5), (E, 15), (qt.PowerQueryFormulaType, 3)]:
        with pytest.raises(ValueError):
            cls(value)
    assert [m.name for m in E] == "BLOCKED BUSY CALC CONNECT NAME FIELD SPILL UNKNOWN TIME_OUT EXTERNAL".split()
    assert [m.name for m in sorted(E)] == "NAME SPILL CONNECT BLOCKED UNKNOWN FIELD CALC BUSY EXTERNAL TIME_OUT".split()
    assert (bool(ec.CredentialsMethodType.INTEGRATED), ec.ExternalConnectionClassType.UNKOWN, ec.HtmlFormatHandlingType.NONE) == (
        False, 4, 1)
    assert not hasattr(ec.ExternalConnectionClassType, "UNKNOWN")
    assert ec.OLEDBCommandType.NONE._cast_from(1).status == 0


def test_enumeration_helpers_pass_the_member_value(velto, standin):
    E = velto.richdatas.ErrorCellValueType
    standin.clear_log()
    E.BUSY.get_type()
    E.BUSY._as_uni_enum()
    log = [(m.rsplit(".", 1)[1], args) for m, args in standin.call_log() if "WrpCs_ErrorCel_EBE9DFB3" in m]
    assert [(m, args[0]) for m, args in log] == [("btp_GetType", "14"), ("btp_AsUniEnum", "14")]
