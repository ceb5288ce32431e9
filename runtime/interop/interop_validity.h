// Validity of the interop wrapper types: each computed once from its own
// host and the hosts of the types it relies on.
#pragma once

#include <string>

#include "interop_hosts.h"

// Quiet queries: true, with the text copied, when the type is not valid.
bool wrpPye_bltp_idisposable_is_not_valid(std::string& text);
bool wrpPye_bltp_iter_is_not_valid(std::string& text);
bool wrpPye_bltp_iterable_is_not_valid(std::string& text);
bool wrpPye_bltp_icollection_is_not_valid(std::string& text);
bool wrpPye_bltp_ilist_is_not_valid(std::string& text);
bool wrpPye_bltp_array_is_not_valid(std::string& text);
bool wrpPye_bltp_arrlist_is_not_valid(std::string& text);
bool wrpPye_bltp_colbase_is_not_valid(std::string& text);
bool wrpPye_bltp_rocolbase_is_not_valid(std::string& text);
bool wrpPye_bltp_stream_is_not_valid(std::string& text);

// Gates: true, with the TypeError raised, when the type must not be used.
bool wrpPye_uafn_idisposable_invalidate();
bool wrpPye_uafn_iter_invalidate();
bool wrpPye_uafn_iterable_invalidate();
bool wrpPye_uafn_icollection_invalidate();
bool wrpPye_uafn_ilist_invalidate();
bool wrpPye_uafn_array_invalidate();
bool wrpPye_uafn_arrlist_invalidate();
bool wrpPye_uafn_colbase_invalidate();
bool wrpPye_uafn_rocolbase_invalidate();
bool wrpPye_uafn_stream_invalidate();

// The gate of a host kind, for code shared by several wrapper types.
bool fn_interop_invalidate(PyInteropHost::Kind kind);
