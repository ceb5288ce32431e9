// The callbacks through which .NET iterates Python iterators and reads and
// changes Python collections, lists and sequences handed to it.
#pragma once

#include "../../abi/records.h"

extern "C" {
// Returns 0 with an owned reference in *item and the record filled, 1 at the end, or 2 with the
// error pending; *item is null for 1 and 2.
int32_t fn_clbk_iter_next(ClrPyObject iterator, ClrPyObject* item, VariantArg* record);

int32_t fn_clbk_ucol_list_length(ClrPyObject list);
intptr_t fn_clbk_ucol_list_longlength(ClrPyObject list);
int32_t fn_clbk_ucol_remove_at(ClrPyObject list, int32_t index);
int32_t fn_clbk_ucol_clear(ClrPyObject object);
int32_t fn_clbk_ucol_sequence_length(ClrPyObject sequence);
intptr_t fn_clbk_ucol_sequence_longlength(ClrPyObject sequence);
ClrPyObject fn_clbk_ucol_get_enumerator(ClrPyObject object);
int32_t fn_clbk_ucol_object_length(ClrPyObject object);
// Returns the list's own item slots, valid only while the list lives and is not resized, or null
// on failure. A count of 0 gives a non-null pointer with no slot to fill.
ClrPyObject* fn_clbk_ucol_create_fast_list(int32_t count, ClrPyObject* out_list);
ClrPyObject* fn_clbk_ucol_create_fast_longlist(intptr_t count, ClrPyObject* out_list);

int32_t fn_clbk_olist_get_item(ClrPyObject list, int32_t index, VariantArg* record);
int32_t fn_clbk_olist_set_item(ClrPyObject list, int32_t index, ClrPyObject value);
// Returns the new length, 3 after adding to a list of two, or -1.
intptr_t fn_clbk_olist_add(ClrPyObject list, ClrPyObject value);
int32_t fn_clbk_olist_insert(ClrPyObject list, int32_t index, ClrPyObject value);
int32_t fn_clbk_olist_remove(ClrPyObject list, ClrPyObject value);
int32_t fn_clbk_olist_contains(ClrPyObject list, ClrPyObject value);
// Here -1 means not found, with no error pending; -2 is the failure.
int32_t fn_clbk_olist_index_of(ClrPyObject list, ClrPyObject value);
void fn_clbk_olist_set_fast_item(ClrPyObject* items, intptr_t index, ClrPyObject value);

int32_t fn_clbk_oseq_get_item(ClrPyObject sequence, int32_t index, VariantArg* record, ClrPyObject* item);
int32_t fn_clbk_oseq_contains(ClrPyObject sequence, ClrPyObject value);
int32_t fn_clbk_oseq_index_of(ClrPyObject sequence, ClrPyObject value);
}
