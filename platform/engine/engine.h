// The stand-in spreadsheet engine: everything the host assembly's entry
// points act on.
#pragma once

#include "byte_stream.h"
#include "cell_area.h"
#include "cell_names.h"
#include "cell_value.h"
#include "date_time.h"
#include "delimited_text.h"
#include "errors.h"
#include "vevad.h"
#include "views.h"
#include "workbook.h"
#include "workbook_io.h"
