"""Every reference text a sheet keeps beside its cells, each set to name one
sheet and read back: the print area and titles, the filter's range, a
validation's and a rule's formulas, a chart series' data, name and
categories, and a sparkline's data. Each entry is (written, put, read):
`written % qualifier` is the text naming the sheet the qualifier writes
("Sheet1", "'My S'"), `put(v, sheet, text)` keeps it on `sheet`, and
`read(sheet)` gives it back."""


def _area(v, *corners):
    return v.CellArea.create_cell_area(*corners)


def _validation(v, sheet):
    rules = sheet.validations
    return rules[0] if len(rules) else rules[rules.add(_area(v, 9, 9, 9, 9))]


def _rule(v, sheet):
    formats = sheet.conditional_formattings
    if not len(formats):
        rules = formats[formats.add()]
        rules.add_area(_area(v, 9, 9, 9, 9))
        rules.add_condition(v.FormatConditionType.CELL_VALUE, v.OperatorType.BETWEEN, "=1", "=2")
    return formats[0][0]


def _chart(v, sheet):
    charts = sheet.charts
    if not len(charts):
        charts[charts.add(v.charts.ChartType.BUBBLE, 10, 0, 20, 5)].n_series.add("{1,2,3}", True)
    return charts[0]


def _series(v, sheet):
    return _chart(v, sheet).n_series[0]


def _sparkline(v, sheet, text):
    sheet.sparkline_groups.add(v.charts.SparklineType.LINE, text, True, _area(v, 9, 4, 9, 4))  # one sparkline of a row


def _setter(holder, attribute):
    return lambda v, sheet, text: setattr(holder(v, sheet), attribute, text)


# A series' x values are its collection's categories, so the two name one block.
KEPT = {
    "print area": ("%s!$A$1:$B$2", _setter(lambda v, s: s.page_setup, "print_area"),
                   lambda s: s.page_setup.print_area),
    "print title rows": ("%s!$1:$2", _setter(lambda v, s: s.page_setup, "print_title_rows"),
                         lambda s: s.page_setup.print_title_rows),
    "print title columns": ("%s!$A:$B", _setter(lambda v, s: s.page_setup, "print_title_columns"),
                            lambda s: s.page_setup.print_title_columns),
    "filter range": ("%s!A1:C9", _setter(lambda v, s: s.auto_filter, "range"), lambda s: s.auto_filter.range),
    "validation formula1": ("=%s!$A$1", _setter(_validation, "formula1"), lambda s: s.validations[0].formula1),
    "validation formula2": ("=%s!$A$2", _setter(_validation, "formula2"), lambda s: s.validations[0].formula2),
    "rule formula1": ("=%s!$A$1", _setter(_rule, "formula1"), lambda s: s.conditional_formattings[0][0].formula1),
    "rule formula2": ("=%s!$A$2", _setter(_rule, "formula2"), lambda s: s.conditional_formattings[0][0].formula2),
    "series values": ("%s!$B$1:$B$3", _setter(_series, "values"), lambda s: s.charts[0].n_series[0].values),
    "series x values": ("%s!$C$1:$C$3", _setter(_series, "x_values"), lambda s: s.charts[0].n_series[0].x_values),
    "series bubble sizes": ("%s!$D$1:$D$3", _setter(_series, "bubble_sizes"),
                            lambda s: s.charts[0].n_series[0].bubble_sizes),
    "series name": ("=%s!$E$1", _setter(_series, "name"), lambda s: s.charts[0].n_series[0].name),
    "category data": ("%s!$C$1:$C$3", _setter(lambda v, s: _chart(v, s).n_series, "category_data"),
                      lambda s: s.charts[0].n_series.category_data),
    "second category data": ("%s!$G$1:$G$3", _setter(lambda v, s: _chart(v, s).n_series, "second_category_data"),
                             lambda s: s.charts[0].n_series.second_category_data),
    "sparkline data": ("%s!A1:A3", _sparkline, lambda s: s.sparkline_groups[0].sparkline_collection[0].data_range),
}


def keep_all(v, sheet, qualifier, names=KEPT):
    """Every kept text of `sheet` (or those `names` names) set to name the
    sheet `qualifier` writes."""
    for name in names:
        written, put, _ = KEPT[name]
        put(v, sheet, written % qualifier)


def kept_all(sheet, names=KEPT):
    return {name: KEPT[name][2](sheet) for name in names}


def naming(qualifier, names=KEPT):
    """What `kept_all` reads of a sheet whose texts name `qualifier`."""
    return {name: KEPT[name][0] % qualifier for name in names}
