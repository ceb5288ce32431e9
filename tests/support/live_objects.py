"""A live object of every modelled type (api/modelled.tab), each reached as a
script reaches it: from one workbook, from a constructor, or, for a type
only a file the stand-in does not read would bring, made by the stand-in."""
import datetime
import io

PREFIX = "Zorvex.Velto."


def live_objects(velto):
    """A live object of each modelled type, by its name below Zorvex.Velto,
    all reached from one workbook as a script reaches them."""
    book = velto.Workbook()
    sheets = book.worksheets
    sheet = sheets[0]
    grid = sheet.vevad
    for row, values in enumerate((("Fruit", "Price"), ("apple", 3), ("pear", 5), ("apple", 7))):
        for column, value in enumerate(values):
            grid.get(row, column).put_value(value)
    charts = sheet.charts
    chart = charts[charts.add(velto.charts.ChartType.COLUMN, 6, 4, 16, 10)]
    series = chart.n_series
    series.add("B2:B4", True)
    shapes = sheet.shapes
    names = sheets.names
    comments = sheet.comments
    links = sheet.hyperlinks
    tables = sheet.list_objects
    pivots = sheet.pivot_tables
    pivot = pivots[pivots.add("=Sheet1!$A$1:$B$4", "E3", "T")]
    validations = sheet.validations
    formats = sheet.conditional_formattings
    conditions = formats[formats.add()]
    conditions.add_area(velto.CellArea.create_cell_area(0, 0, 1, 1))
    return {
        "Workbook": book, "WorksheetCollection": sheets, "Worksheet": sheet, "Vevad": grid,
        "Range": grid.create_range("A1:B4"), "Cell": grid.get("A1"), "Row": grid.rows[0], "RowCollection": grid.rows,
        "Column": grid.columns[0], "ColumnCollection": grid.columns,
        "Style": grid.get("A1").get_style(), "Name": names[names.add("Total")], "NameCollection": names,
        "Comment": comments[comments.add("C1")], "CommentCollection": comments,
        "Hyperlink": links[links.add("C2", 1, 1, "http://example.invalid")], "HyperlinkCollection": links,
        "Charts.Chart": chart, "Charts.ChartCollection": charts, "Charts.Series": series[0],
        "Charts.SeriesCollection": series,
        "Drawing.Shape": shapes.add_rectangle(1, 0, 1, 0, 100, 100), "Drawing.ShapeCollection": shapes,
        "Tables.ListObject": tables[tables.add(0, 0, 3, 1, True)], "Tables.ListObjectCollection": tables,
        "Pivot.PivotTable": pivot, "Pivot.PivotTableCollection": pivots, "Pivot.PivotField": pivot.base_fields[0],
        "Validation": validations[validations.add(velto.CellArea.create_cell_area(0, 3, 1, 3))],
        "ValidationCollection": validations,
        "FormatCondition": conditions[conditions.add_condition(velto.FormatConditionType.CELL_VALUE,
                                                               velto.OperatorType.BETWEEN, "=1", "=5")],
        "FormatConditionCollection": conditions, "ConditionalFormattingCollection": formats,
        "AutoFilter": sheet.auto_filter, "DataSorter": book.data_sorter,
    }


def live_file_objects(velto, made):
    """A live object of each type of the file, page setup, document part,
    VBA, connection and revision families, from a workbook and the
    constructors; `made(net name, class)` makes one of a type that only a
    file the stand-in does not read would bring."""
    book = velto.Workbook()
    sheet = book.worksheets[0]
    r, props, markup, vba, web = velto.rendering, velto.properties, velto.markup, velto.vba, velto.webextensions
    custom = book.custom_document_properties
    setting = sheet.smart_tag_setting
    setting.add(0, 0)
    tags = setting.get(0, 0)
    tags.add("urn:x", "t")
    references = book.vba_project.references
    references.add_registered_reference("stdole", "lib")
    extensions = book.worksheets.web_extensions
    extension = extensions[extensions.add()]
    mashup, model = book.data_mashup, book.data_model
    formula = made("QueryTables.PowerQueryFormula", velto.querytables.PowerQueryFormula)
    logs = made("Revisions.RevisionLogCollection", velto.revisions.RevisionLogCollection, 1)
    return {
        "LoadOptions": velto.LoadOptions(), "TxtLoadOptions": velto.TxtLoadOptions(),
        "SaveOptions": velto.TxtSaveOptions(), "TxtSaveOptions": velto.TxtSaveOptions(),
        "FileFormatUtil": velto.FileFormatUtil,
        "Metadata.WorkbookMetadata": velto.metadata.WorkbookMetadata(io.BytesIO(b"PK"), None),
        "PageSetup": sheet.page_setup, "HorizontalPageBreakCollection": sheet.horizontal_page_breaks,
        "VerticalPageBreakCollection": sheet.vertical_page_breaks, "PdfSaveOptions": velto.PdfSaveOptions(),
        "Rendering.ImageOrPrintOptions": r.ImageOrPrintOptions(),
        "Rendering.SheetRender": r.SheetRender(sheet, r.ImageOrPrintOptions()),
        "Rendering.WorkbookRender": r.WorkbookRender(book, r.ImageOrPrintOptions()),
        "Properties.DocumentProperty": custom.add("n", "x"),
        "Properties.DocumentPropertyCollection": book.built_in_document_properties,
        "Properties.CustomDocumentPropertyCollection": custom,
        "Properties.ContentTypePropertyCollection": book.content_type_properties,
        "Properties.CustomPropertyCollection": sheet.custom_properties,
        "Markup.CustomXmlPartCollection": book.custom_xml_parts, "Markup.SmartTag": tags[0],
        "Markup.SmartTagCollection": tags, "Markup.SmartTagSetting": setting,
        "Markup.SmartTagPropertyCollection": markup.SmartTagPropertyCollection(),
        "DigitalSignatures.DigitalSignature": velto.digitalsignatures.DigitalSignature(
            b"c", None, datetime.datetime(2024, 1, 2)),
        "DigitalSignatures.DigitalSignatureCollection": velto.digitalsignatures.DigitalSignatureCollection(),
        "FontConfigs": velto.FontConfigs(), "IndividualFontConfigs": velto.IndividualFontConfigs(),
        "Vba.VbaProject": book.vba_project, "Vba.VbaModuleCollection": book.vba_project.modules,
        "Vba.VbaProjectReference": references[0], "Vba.VbaProjectReferenceCollection": references,
        "WebExtensions.WebExtensionCollection": extensions,
        "WebExtensions.WebExtensionTaskPaneCollection": book.worksheets.web_extension_task_panes,
        "WebExtensions.WebExtensionBindingCollection": extension.bindings,
        "WebExtensions.WebExtensionPropertyCollection": extension.properties,
        "WebExtensions.WebExtensionReferenceCollection": extension.alter_references,
        "ExternalConnections.ExternalConnectionCollection": book.data_connections,
        "ExternalConnections.ConnectionParameterCollection":
            made("ExternalConnections.DBConnection", velto.externalconnections.DBConnection).parameters,
        "QueryTables.PowerQueryFormulaCollection": mashup.power_query_formulas,
        "QueryTables.PowerQueryFormulaItemCollection": formula.power_query_formula_items,
        "QueryTables.PowerQueryFormulaParameterCollection": mashup.power_query_formula_parameters,
        "DataModels.DataModelTableCollection": model.tables,
        "DataModels.DataModelRelationshipCollection": model.relationships,
        "Revisions.RevisionLogCollection": logs, "Revisions.RevisionCollection": logs[0].revisions,
    }


def every_modelled_object(velto, probe, standin):
    """Both of the above, by the type's name below Zorvex.Velto."""
    def made(name, cls, count=None):
        full = PREFIX + name
        return probe.wrap(standin.new_object(full) if count is None else standin.new_element_list(full, count), cls)

    objects = live_objects(velto)
    objects.update(live_file_objects(velto, made))
    return objects
