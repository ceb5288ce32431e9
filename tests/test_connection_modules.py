"""Data connections, their parameters, Power Query formulas, the data model
and the rich-value error kinds: what the four modules register at import,
how the kinds derive, and which types a missing member fails. Each type's
identity, binding order and Python names are in
tests/manifests/connections_data_model.txt."""
import pytest

from support.contract_manifest import check_registered_module
from support.startup import check_missing_member


# module: the public attributes in the order the module adds them.
MODULES = {
    "externalconnections": """ConnectionDataSourceType ConnectionParameterType CredentialsMethodType
        ExternalConnectionClassType HtmlFormatHandlingType OLEDBCommandType ReConnectionMethodType SqlDataType
        ConnectionParameter ConnectionParameterCollection DBConnection DataModelConnection ExternalConnection
        ExternalConnectionCollection WebQueryConnection""",
    "querytables": """PowerQueryFormulaType DataMashup PowerQueryFormula PowerQueryFormulaCollection
        PowerQueryFormulaFunction PowerQueryFormulaItem PowerQueryFormulaItemCollection PowerQueryFormulaParameter
        PowerQueryFormulaParameterCollection""",
    "datamodels": "DataModel DataModelRelationship DataModelRelationshipCollection DataModelTable DataModelTableCollection",
    "richdatas": "ErrorCellValueType",
}


@pytest.mark.parametrize("module", sorted(MODULES))
def test_modules_register_their_types_with_their_markers(velto, module):
    check_registered_module(getattr(velto, module), MODULES[module].split())


def test_the_kinds_derive_from_their_base_and_shadow_only_what_they_declare(velto):
    ec, qt = velto.externalconnections, velto.querytables
    kinds = {ec.DBConnection: ec.ExternalConnection, ec.DataModelConnection: ec.ExternalConnection,
             ec.WebQueryConnection: ec.ExternalConnection, qt.PowerQueryFormulaFunction: qt.PowerQueryFormula,
             qt.PowerQueryFormulaParameter: qt.PowerQueryFormula}
    for kind, base in kinds.items():
        assert kind.__mro__[1:] == (base, object)
    shadowed = {name for name, value in vars(ec.WebQueryConnection).items() if type(value).__name__ == "getset_descriptor"}
    assert shadowed & set(vars(ec.ExternalConnection)) == {"class_type", "connection_file"}
    assert {"name", "formula_definition"} & set(vars(qt.PowerQueryFormulaFunction)) == set()


EC = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_ExternalConnections."


QT = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_QueryTables."


CONNECTION_NAME = EC + "WrpCs_External_06494B91.get_Name"


CONNECTIONS_BY_ID = EC + "WrpCs_External_48E8B482.call_000_GetExternalConnectionById"


CONNECTION_LIST = "Zorvex.Skeinor.Generic.SiApiCntList_06494B91.SqGetItem"


PARAMETER_COUNT = "Zorvex.Skeinor.Generic.SiApiCntCollection_DA848F13.SqLength"


FORMULA_NAME = QT + "WrpCs_PowerQue_D9DEC3E6.get_Name"


TABLE_ENUMERATOR = "Zorvex.Skeinor.Generic.SiApiEnumerable_4053686B.GetEnumerator"


IMPORTS = ("import zorvex.velto.externalconnections as e, zorvex.velto.querytables as q, "
           "zorvex.velto.datamodels as d")


@pytest.mark.parametrize("hidden, attempt, outcome", [
    (CONNECTION_NAME, "e.ExternalConnection", "own"),
    (CONNECTION_NAME, "e.DBConnection", "chained"),
    (CONNECTION_NAME, "e.WebQueryConnection", "chained"),
    (CONNECTION_NAME, "e.ExternalConnectionCollection", "valid"),  # the element type is not part of the chain
    (CONNECTIONS_BY_ID, "e.ExternalConnectionCollection", "own"),
    (CONNECTION_LIST, "e.ExternalConnectionCollection", "chained"),
    (CONNECTION_LIST, "e.ExternalConnection", "valid"),
    (PARAMETER_COUNT, "e.ConnectionParameterCollection", "chained"),
    (FORMULA_NAME, "q.PowerQueryFormulaParameter", "chained"),
    (FORMULA_NAME, "q.PowerQueryFormulaItem", "valid"),
    (TABLE_ENUMERATOR, "d.DataModelTableCollection", "chained"),
    (TABLE_ENUMERATOR, "d.DataModelRelationshipCollection", "valid"),
])
def test_a_missing_member_fails_its_type_and_the_types_built_on_it(run, standin, hidden, attempt, outcome):
    check_missing_member(run, standin, IMPORTS, hidden, attempt, outcome)
