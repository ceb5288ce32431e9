"""The chart, sparkline, frame and axis types: their descriptions against the
host-assembly contract, and their registration in the built module."""
import enum
import os
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


CAST = ["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"]
ENUM_CAST = ["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_AsUniEnum", "btp_CastAs",
             "btp_IsAssignable", "btp_GetType"]
CAST_METHODS = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable"]
LIST_METHODS = ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy",
                "append", "remove", "clear", "contains"]


def entry_points(methods="", properties="", ctors=()):
    """The binding order written compactly: methods as Name or Name:overloads,
    properties as Name (read-only) or Name+ (read and write)."""
    out = ["ctor_%03d_%s" % (n, name) for n, name in enumerate(ctors)]
    for token in methods.split():
        name, _, count = token.partition(":")
        out += ["call_%03d_%s" % (n, name) for n in range(int(count or 1))]
    for token in properties.split():
        name = token.rstrip("+")
        out.append("get_" + name)
        if token.endswith("+"):
            out.append("set_" + name)
    return out + CAST


FRAME = """IsInnerMode+ Border Area TextFont TextOptions Font AutoScaleFont+ BackgroundMode+ Background+
           IsAutomaticSize+ X+ Y+ Height+ Width+ Shadow+ ShapeProperties IsDefaultPosBeSet DefaultX DefaultY
           DefaultWidth DefaultHeight"""
TEXT_FRAME = """IsAutoText+ IsDeleted+ TextHorizontalAlignment+ TextVerticalAlignment+ RotationAngle+
                IsAutomaticRotation Text+ LinkedSource+ TextDirection+ ReadingOrder+ DirectionType+
                IsTextWrapped+ IsResizeShapeToFitText+"""
COLLECTION = "CopyTo:2 IndexOf:2 LastIndexOf:3"

# name: (H, N, base, typed-list element, entry points in binding order)
TYPES = {
    "Chart": ("3EABE515", "5EC83F3F", None, None, entry_points(
        """Calculate:2 ToImage:7 ToPdf:4 IsReferedByChart IsCellReferedByChart IsChartDataChanged
           RefreshPivotData ChangeTemplate Move GetActualSize HasAxis SwitchRowColumn GetChartDataRange
           SetChartDataRange""",
        """Style+ ChartObject HidePivotFieldButtons+ PivotOptions PivotSource+ PlotBy PlotEmptyVevadType+
           PlotVisibleVevad+ PlotVisibleVevadOnly+ DisplayNaAsBlank+ Name+ SizeWithWindow+ Worksheet Shapes
           PrintSize+ Type+ NSeries FilteredNSeries Title SubTitle PlotArea ChartArea CategoryAxis ValueAxis
           SecondValueAxis SecondCategoryAxis SeriesAxis Legend ChartDataTable ShowLegend+
           IsRectangularCornered+ ShowDataTable+ FirstSliceAngle+ GapWidth+ GapDepth+ Floor Walls BackWall
           SideWall WallsAndGridlines2D+ RotationAngle+ Elevation+ RightAngleAxes+ AutoScaling+ HeightPercent+
           Perspective+ Is3D DepthPercent+ ActualChartSize Placement+ PageSetup Line""")),
    "ChartCollection": ("00636101", "6041D712", None, "5EC83F3F",
                        entry_points("Add:4 Get:2 " + COLLECTION + " AddFloatingChart BinarySearch", "Capacity+")),
    "ChartCalculateOptions": ("42458C6E", "E23B3825", None, None,
                              entry_points("", "UpdateAllPoints+", ctors=["ChartCalculateOptions"])),
    "ChartGlobalizationSettings": ("8E11890E", "6E61A016", None, None, entry_points(
        """GetSeriesName GetChartTitleName GetLegendIncreaseName GetLegendDecreaseName GetLegendTotalName
           GetAxisTitleName GetOtherName GetAxisUnitName""", ctors=["ChartGlobalizationSettings"])),
    "PivotOptions": ("AE146780", "4EEAE317", None, None, entry_points(
        "", "DropZoneFilter+ DropZoneCategories+ DropZoneData+ DropZoneSeries+ DropZonesVisible+")),
    "Sparkline": ("CF432434", "EF9FFDEB", None, None, entry_points("ToImage:2", "DataRange+ Row Column")),
    "SparklineCollection": ("112C519C", "F1405E9E", None, "EF9FFDEB",
                            entry_points(COLLECTION + " Add BinarySearch", "Capacity+")),
    "SparklineGroup": ("A8E1B3F2", "C891806D", None, None, entry_points("ResetRanges", """
        PresetStyle+ SparklineCollection Sparklines Type+ PlotEmptyVevadType+ DisplayHidden+ ShowHighPoint+
        HighPointColor+ ShowLowPoint+ LowPointColor+ ShowNegativePoints+ NegativePointsColor+ ShowFirstPoint+
        FirstPointColor+ ShowLastPoint+ LastPointColor+ ShowMarkers+ MarkersColor+ SeriesColor+
        PlotRightToLeft+ LineWeight+ HorizontalAxisColor+ ShowHorizontalAxis+ HorizontalAxisDateRange+
        VerticalAxisMaxValueType+ VerticalAxisMaxValue+ VerticalAxisMinValueType+ VerticalAxisMinValue+""")),
    "SparklineGroupCollection": ("D64D2A3A", "363E66A8", None, "C891806D", entry_points(
        "Add:2 " + COLLECTION + " ClearSparklines ClearSparklineGroups BinarySearch", "Capacity+")),
    "ChartFrame": ("638C3822", "03414B6D", None, None, entry_points("SetPositionAuto", FRAME)),
    "ChartArea": ("D115CED1", "31529E04", "ChartFrame", None, entry_points("", "X+ Y+ Height+ Width+ Font")),
    "PlotArea": ("6A70B6C9", "8AC81229", "ChartFrame", None, entry_points(
        "SetPositionAuto", "X+ Y+ Height+ Width+ InnerX+ InnerY+ InnerHeight+ InnerWidth+ IsAutomaticSize+")),
    "ChartTextFrame": ("EE71788B", "CEA46C6F", "ChartFrame", None, entry_points("Characters", TEXT_FRAME)),
    "Title": ("5AA823B8", "7AC57DE1", "ChartTextFrame", None,
              entry_points("Characters", "Text+ IsVisible+ X+ Y+ OverLay+")),
    "DataLabels": ("6FD206AD", "8FF2AD88", "ChartTextFrame", None, entry_points("ApplyFont", """
        Border Area IsAutoText+ DirectionType+ Text+ IsTextWrapped+ BackgroundMode+ ShowValue+ ShowCellRange+
        ShowPercentage+ ShowBubbleSize+ ShowCategoryName+ ShowSeriesName+ ShowLegendKey+ NumberFormat+ Number+
        NumberFormatLinked+ Font SeparatorType+ SeparatorValue+ Position+ IsNeverOverlap+ ShapeType+""")),
    "DisplayUnitLabel": ("48A5170E", "28C69575", "ChartTextFrame", None,
                         entry_points("", "Text+ Font AutoScaleFont+")),
    "Legend": ("F3A90741", "D34180A2", "ChartTextFrame", None,
               entry_points("GetLegendLabels", "Position+ LegendEntries LegendEntriesLabels IsOverLay+")),
    "LegendEntry": ("FF4370B7", "DFBE1C46", None, None, entry_points(
        "", "IsDeleted+ Font TextFont IsTextNoFill+ AutoScaleFont+ Background+ BackgroundMode+")),
    "LegendEntryCollection": ("A10A4515", "C1836367", None, "DFBE1C46",
                              entry_points(COLLECTION + " BinarySearch", "Capacity+")),
    "Axis": ("49D2E399", "29221E69", None, None, entry_points("GetAxisTexts", """
        Area IsAutomaticMinValue+ MinValue+ IsAutomaticMaxValue+ MaxValue+ IsAutomaticMajorUnit+ MajorUnit+
        IsAutomaticMinorUnit+ MinorUnit+ AxisLine MajorTickMark+ MinorTickMark+ TickLabelPosition+ CrossAt+
        CrossType+ LogBase+ IsLogarithmic+ IsPlotOrderReversed+ AxisBetweenCategories+ TickLabels
        TickLabelSpacing+ IsAutoTickLabelSpacing+ TickMarkSpacing+ DisplayUnit+ CustUnit+ CustomUnit+
        DisplayUnitLabel IsDisplayUnitLabelShown+ Title CategoryType+ BaseUnitScale+ MajorUnitScale+
        MinorUnitScale+ IsVisible+ MajorGridLines MinorGridLines HasMultiLevelLabels+ AxisLabels Bins""")),
    "AxisBins": ("9FE29F5D", "3FCBAB6D", None, None, entry_points(
        "ResetOverflow ResetUnderflow", "IsByCategory+ IsAutomatic+ Width+ Count+ Overflow+ Underflow+")),
    "TickLabels": ("EA595094", "0A529064", None, None, entry_points("", """
        Font AutoScaleFont+ BackgroundMode+ RotationAngle+ IsAutomaticRotation+ NumberFormat+ Number+
        NumberFormatLinked+ DisplayNumberFormat Offset+ TextDirection+ ReadingOrder+ DirectionType+
        TickLabelItems AlignmentType+""")),
    "TickLabelItem": ("74E5A259", "942897B5", None, None, entry_points("", "X Y Width Height")),
    "ChartDataTable": ("9842C643", "F8F66032", None, None, entry_points("", """
        Font AutoScaleFont+ BackgroundMode+ HasBorderHorizontal+ HasHorizontalBorder+ HasBorderVertical+
        HasVerticalBorder+ HasBorderOutline+ HasOutlineBorder+ ShowLegendKey+ Border""")),
    "Floor": ("E2E6FDDD", "0225B768", "Area", None, entry_points("", "Border+")),
    "Walls": ("B7D24200", "D707E4FF", "Floor", None, entry_points(
        "GetCubePointCount GetCubePointXPx GetCubePointYPx",
        "CenterX CenterY Width Depth Height CenterXPx CenterYPx WidthPx DepthPx HeightPx")),
}

# The entry-point counts the host classes bind, as the contract states them.
ENTRY_COUNTS = {"Chart": 107, "ChartCollection": 22, "Sparkline": 11, "SparklineCollection": 16,
                "SparklineGroup": 60, "SparklineGroupCollection": 19, "ChartFrame": 37, "ChartArea": 14,
                "PlotArea": 24, "ChartTextFrame": 31, "Title": 16, "DataLabels": 49, "DisplayUnitLabel": 10,
                "Legend": 12, "LegendEntry": 17, "LegendEntryCollection": 15, "Axis": 75, "AxisBins": 19,
                "TickLabels": 32, "TickLabelItem": 9, "ChartDataTable": 25, "Floor": 7, "Walls": 18}

CHART_TYPES = """AREA AREA_STACKED AREA_100_PERCENT_STACKED AREA_3D AREA_3D_STACKED AREA_3D100_PERCENT_STACKED BAR
    BAR_STACKED BAR_100_PERCENT_STACKED BAR_3D_CLUSTERED BAR_3D_STACKED BAR_3D100_PERCENT_STACKED BUBBLE BUBBLE_3D
    COLUMN COLUMN_STACKED COLUMN_100_PERCENT_STACKED COLUMN_3D COLUMN_3D_CLUSTERED COLUMN_3D_STACKED
    COLUMN_3D100_PERCENT_STACKED CONE CONE_STACKED CONE_100_PERCENT_STACKED CONICAL_BAR CONICAL_BAR_STACKED
    CONICAL_BAR_100_PERCENT_STACKED CONICAL_COLUMN_3D CYLINDER CYLINDER_STACKED CYLINDER_100_PERCENT_STACKED
    CYLINDRICAL_BAR CYLINDRICAL_BAR_STACKED CYLINDRICAL_BAR_100_PERCENT_STACKED CYLINDRICAL_COLUMN_3D DOUGHNUT
    DOUGHNUT_EXPLODED LINE LINE_STACKED LINE_100_PERCENT_STACKED LINE_WITH_DATA_MARKERS
    LINE_STACKED_WITH_DATA_MARKERS LINE_100_PERCENT_STACKED_WITH_DATA_MARKERS LINE_3D PIE PIE_3D PIE_PIE
    PIE_EXPLODED PIE_3D_EXPLODED PIE_BAR PYRAMID PYRAMID_STACKED PYRAMID_100_PERCENT_STACKED PYRAMID_BAR
    PYRAMID_BAR_STACKED PYRAMID_BAR_100_PERCENT_STACKED PYRAMID_COLUMN_3D RADAR RADAR_WITH_DATA_MARKERS
    RADAR_FILLED SCATTER SCATTER_CONNECTED_BY_CURVES_WITH_DATA_MARKER SCATTER_CONNECTED_BY_CURVES_WITHOUT_DATA_MARKER
    SCATTER_CONNECTED_BY_LINES_WITH_DATA_MARKER SCATTER_CONNECTED_BY_LINES_WITHOUT_DATA_MARKER STOCK_HIGH_LOW_CLOSE
    STOCK_OPEN_HIGH_LOW_CLOSE STOCK_VOLUME_HIGH_LOW_CLOSE STOCK_VOLUME_OPEN_HIGH_LOW_CLOSE SURFACE_3D
    SURFACE_WIREFRAME_3D SURFACE_CONTOUR SURFACE_CONTOUR_WIREFRAME BOX_WHISKER FUNNEL PARETO_LINE SUNBURST
    TREEMAP WATERFALL HISTOGRAM MAP RADIAL_HISTOGRAM""".split()


def ordinals(names):
    return [(name, n) for n, name in enumerate(names.split() if isinstance(names, str) else names)]


# name: (module, H, N, members in registration order)
ENUMS = {
    "AxisType": ("charts", "B1347FCC", "51168332", ordinals("CATEGORY VALUE SERIES")),
    "ChartType": ("charts", "163DE7EA", "7672AF73", ordinals(CHART_TYPES)),
    "PlotDataByType": ("charts", "FE81B30F", "9EDCE81C", ordinals("ROW COLUMN")),
    "PlotEmptyVevadType": ("charts", "85C35A49", "A5B220C4", ordinals("NOT_PLOTTED ZERO INTERPOLATED")),
    "SparklineAxisMinMaxType": ("charts", "32BD55D8", "52AAA6E3", ordinals("AUTO_INDIVIDUAL GROUP CUSTOM")),
    "SparklinePresetStyleType": ("charts", "15BE89CD", "357D5737",
                                 ordinals(["STYLE%d" % k for k in range(1, 37)] + ["CUSTOM"])),
    "SparklineType": ("charts", "973554C7", "77219C20", ordinals("LINE COLUMN STACKED")),
    "BackgroundMode": ("charts", "E733A809", "07936AD2", ordinals("AUTOMATIC OPAQUE TRANSPARENT")),
    "CategoryType": ("charts", "1A431A36", "BAC244C9", ordinals("AUTOMATIC_SCALE CATEGORY_SCALE TIME_SCALE")),
    "ChartTextDirectionType": ("charts", "FEC5AA5F", "1E4222A6",
                               ordinals("HORIZONTAL VERTICAL ROTATE90 ROTATE270 STACKED")),
    "CrossType": ("charts", "CC4FD6C4", "AC939720", ordinals("AUTOMATIC MAXIMUM MINIMUM CUSTOM")),
    "DataLabelsSeparatorType": ("charts", "BAA13F00", "9A412BE3",
                                ordinals("AUTO SPACE COMMA SEMICOLON PERIOD NEW_LINE CUSTOM")),
    "DisplayUnitType": ("charts", "56A622ED", "7684C734", ordinals(
        "NONE HUNDREDS THOUSANDS TEN_THOUSANDS HUNDRED_THOUSANDS MILLIONS TEN_MILLIONS HUNDRED_MILLIONS BILLIONS "
        "TRILLIONS PERCENTAGE CUST CUSTOM")),
    "LabelPositionType": ("charts", "8D03C1BE", "2D11E6C3", ordinals(
        "CENTER INSIDE_BASE INSIDE_END OUTSIDE_END ABOVE BELOW LEFT RIGHT BEST_FIT MOVED")),
    "LegendPositionType": ("charts", "9AF69CAC", "7AE74BF6", [("BOTTOM", 0), ("CORNER", 1), ("LEFT", 4),
                                                             ("NOT_DOCKED", 7), ("RIGHT", 3), ("TOP", 2)]),
    "TickLabelAlignmentType": ("charts", "7E669319", "9ED641C5", ordinals("CENTER LEFT RIGHT")),
    "TickLabelPositionType": ("charts", "10759CC9", "F031F592", ordinals("HIGH LOW NEXT_TO_AXIS NONE")),
    "TickMarkType": ("charts", "0AF96C5D", "6AB151F2", ordinals("CROSS INSIDE NONE OUTSIDE")),
    "TimeUnit": ("charts", "01BE3DBD", "21055BF0", ordinals("DAYS MONTHS YEARS")),
    "ImageType": ("drawing", "12F73B44", "32A00DBE", [
        ("UNKNOWN", 0), ("EMF", 2), ("WMF", 3), ("PICT", 4), ("JPEG", 5), ("PNG", 6), ("BMP", 7), ("GIF", 66),
        ("TIFF", 67), ("SVG", 68), ("SVM", 69), ("GLTF", 70), ("OFFICE_COMPATIBLE_EMF", 71), ("WEB_P", 72)]),
    "DataLabelShapeType": ("drawing", "E46EE13C", "C46F2741", ordinals(
        "RECT ROUND_RECT ELLIPSE RIGHT_ARROW_CALLOUT DOWN_ARROW_CALLOUT LEFT_ARROW_CALLOUT UP_ARROW_CALLOUT "
        "WEDGE_RECT_CALLOUT WEDGE_ROUND_RECT_CALLOUT WEDGE_ELLIPSE_CALLOUT LINE_CALLOUT BENT_LINE_CALLOUT "
        "LINE_WITH_ACCENT_BAR_CALLOUT BENT_LINE_WITH_ACCENT_BAR_CALLOUT LINE")),
}

NAMESPACES = {"charts": "Zorvex.Velto.Charts", "drawing": "Zorvex.Velto.Drawing"}


# ---- the descriptions ----------------------------------------------------------------------
@pytest.mark.parametrize("name", sorted(TYPES))
def test_type_identity_base_and_entry_points_in_binding_order(api, name):
    H, N, base, element, entries = TYPES[name]
    t = api.by_full["Zorvex.Velto.Charts." + name]
    assert (t.H, t.N, getattr(t.base, "name", t.base), t.list_element) == (H, N, base, element)
    assert t.delegate == "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Charts.WrpCs_%s_%s" % (name[:8], N)
    assert [e.name for e in t.entries] == entries
    if name in ENTRY_COUNTS:
        assert len(entries) == ENTRY_COUNTS[name]


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_and_members_in_registration_order(api, name):
    module, H, N, members = ENUMS[name]
    e = api.by_full["%s.%s" % (NAMESPACES[module], name)]
    assert (e.H, e.N, e.base, e.members) == (H, N, "IntEnum", members)
    assert [x.name for x in e.entries] == ENUM_CAST


def test_charts_frames_and_axes_bind_their_stated_number_of_entry_points(api):
    classes = sum(len(api.by_full["Zorvex.Velto.Charts." + n].entries) for n in TYPES)
    enums = sum(len(api.by_full["%s.%s" % (NAMESPACES[m], n)].entries) for n, (m, *_rest) in ENUMS.items())
    assert (len(TYPES), len(ENUMS), classes + enums) == (26, 21, 829)


# ---- the built module ------------------------------------------------------------------------
def test_both_import_forms_give_the_charts_module(run):
    result = run("""
        import sys
        import zorvex.velto.charts
        from zorvex.velto import charts
        m = sys.modules["zorvex.velto.charts"]
        assert m is charts is zorvex.velto.charts
        assert (m.__name__, m.__package__, m.__doc__, hasattr(m, "__path__")) == (
            "zorvex.velto.charts", "zorvex.velto", None, False)
        assert not [v for v in vars(m).values() if callable(v) and not isinstance(v, type)]
        print("ok")
    """)
    assert result.lines == ["ok"], result


def test_module_registers_enumerations_before_classes_each_in_name_order(velto):
    names = [n for n in vars(velto.charts) if not n.startswith("__")]
    enums = [n for n in names if isinstance(vars(velto.charts)[n], enum.EnumMeta)]
    classes = [n for n in names if n not in enums]
    assert names == enums + classes
    assert enums == sorted(enums) and classes == sorted(classes)
    assert set(classes) >= set(TYPES)
    # The series, fill and line formats add enumerations of their own to charts.
    assert set(enums) >= {n for n, e in ENUMS.items() if e[0] == "charts"} | {"ChartLineFormattingType", "FormattingType"}
    assert not {"ImageType", "DataLabelShapeType"} & set(names)


COLLECTIONS = [n for n, t in TYPES.items() if t[3]]


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_markers_and_base(velto, name):
    cls = getattr(velto.charts, name)
    assert (cls.__name__, cls.__module__) == (name, "zorvex.velto.charts")
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    assert "_external_ancestor" not in vars(cls)
    base = TYPES[name][2]
    assert cls.__base__.__name__ == (base or "object")
    if name in COLLECTIONS:
        for marker in ("_additional_interfaces", "_implicit_interfaces"):
            assert {t.__name__ for t in vars(cls)[marker]} == {"_IterableWrapper", "_IColWrapper"}
    else:
        assert "_additional_interfaces" not in vars(cls) and "_implicit_interfaces" not in vars(cls)
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


def test_inheritance_chains_cross_into_the_drawing_module(velto):
    charts, drawing = velto.charts, velto.drawing
    assert charts.Walls.__mro__ == (charts.Walls, charts.Floor, drawing.Area, object)
    assert charts.Title.__mro__ == (charts.Title, charts.ChartTextFrame, charts.ChartFrame, object)


def own(cls, kind):
    return [n for n, v in vars(cls).items() if type(v).__name__ == kind]


# Python method and property tables of a few types, in table order.
TABLES = [
    ("Chart", """calculate to_image to_pdf is_refered_by_chart is_cell_refered_by_chart is_chart_data_changed
                 refresh_pivot_data change_template move get_actual_size has_axis switch_row_column
                 get_chart_data_range set_chart_data_range""", 52),
    ("ChartCollection", " ".join(LIST_METHODS) + " add get copy_to index_of last_index_of add_floating_chart "
                                                 "binary_search", ["length", "capacity"]),
    ("SparklineGroupCollection", " ".join(LIST_METHODS) + " add copy_to index_of last_index_of clear_sparklines "
                                                          "clear_sparkline_groups binary_search", ["length", "capacity"]),
    ("ChartArea", "", ["x", "y", "height", "width", "font"]),
    ("Title", "characters", ["text", "is_visible", "x", "y", "over_lay"]),
    ("DisplayUnitLabel", "", ["text", "font", "auto_scale_font"]),
    ("Walls", "get_cube_point_count get_cube_point_x_px get_cube_point_y_px", 10),
    ("Axis", "get_axis_texts", 39),
]


@pytest.mark.parametrize("name, methods, properties", TABLES)
def test_method_and_property_tables(velto, name, methods, properties):
    cls = getattr(velto.charts, name)
    listed = [n for n in vars(cls) if n in own(cls, "method_descriptor") + own(cls, "staticmethod")
              + own(cls, "classmethod_descriptor")]
    assert listed == methods.split() + CAST_METHODS
    getset = own(cls, "getset_descriptor")
    assert (len(getset) if isinstance(properties, int) else getset) == properties


@pytest.mark.parametrize("module, name", [(m, n) for n, (m, *_rest) in sorted(ENUMS.items())])
def test_enumeration_is_published_with_its_members(velto, module, name):
    cls = getattr(getattr(velto, module), name)
    assert issubclass(cls, enum.IntEnum) and cls.__module__ == "zorvex.velto." + module
    assert [(m.name, m.value) for m in cls] == ENUMS[name][3]
    assert vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis
    assert list(vars(cls)).index("_type_of") < list(vars(cls)).index("get_type")


def test_enumeration_members_pickle_by_their_module(velto):
    import pickle

    for member in (velto.charts.ChartType.PIE, velto.drawing.ImageType.GIF, velto.charts.DisplayUnitType.CUST):
        assert pickle.loads(pickle.dumps(member)) is member


def test_a_failing_enumeration_builder_ends_the_import_with_its_code(run):
    result = run("""
        import enum
        real = enum.IntEnum
        def refusing(name, pairs):
            if name == "TimeUnit":
                raise RuntimeError("no TimeUnit")
            return real(name, pairs)
        enum.IntEnum = refusing
        try:
            import zorvex.velto
        except ImportError as error:
            chain, e = [], error
            while e is not None:
                chain.append(str(e))
                e = e.__cause__
            print(chain)
    """)
    assert result.lines == [str(["One or more errors occurred while loading the module 'zorvex.velto' (-1006)",
                                 "Type initialization internal error (-1013) <zorvex.velto.charts.TimeUnit>",
                                 "no TimeUnit"])], result
