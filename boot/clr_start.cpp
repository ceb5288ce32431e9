#include "clr_start.h"

#include <Python.h>

#include <exception>

#include "../generic/generic_callbacks.h"
#include "../runtime/callbacks/callback_tables.h"
#include "../runtime/callbacks/error_text.h"
#include "../runtime/core/errors.h"
#include "../runtime/conversion/string_conversion.h"
#include "../host/exchange_host.h"
#include "../host/host_environment.h"

namespace {

int32_t fail_with(const std::string& text) {
    PyErr_SetString(PyExc_TypeError, text.c_str());
    return -1;
}

void hand_over_callbacks(const ExchangeHost& exchange) {
    exchange.set_exception_callback(on_clr_exception);
    exchange.set_catch_and_clear_error_callback(fn_catch_and_clear_py_error);
    exchange.set_u16_bytes_builder_callback(fn_create_u16_buffer);
    exchange.set_py_str_builder_callback(fn_conv_clr_string_to_py_string);
    exchange.set_py_unraisable_str_builder(fn_conv_clr_string_to_py_unraisable);
    exchange.set_py_obj_api_callbacks(&m_py_obj_api_callbacks);
    exchange.set_py_static_callbacks(get_all_py_wrapper_callbacks());
    exchange.set_py_generic_callbacks(get_all_pygn_generic_callbacks());
    exchange.set_py_bytes_builder_callback(fn_conv_clr_bytes_to_py_bytes);
}

}  // namespace

int32_t initialize_clr_host(std::string reserved, const char* assembly, bool debug, std::string maker_prefix,
                            std::string product) {
    try {
        HostEnvironment::instance(reserved.c_str(), debug, maker_prefix.c_str(), product.c_str(), nullptr, nullptr);
        ExchangeHost& exchange = ExchangeHost::get_instance();
        if (!exchange.initialize(assembly)) return fail_with(exchange.error_msg());
        hand_over_callbacks(exchange);
        exchange.init_services();
        ObjectHost& object_host = ObjectHost::get_instance();
        if (object_host.is_not_valid()) return fail_with(object_host.error_msg());
        return 0;
    } catch (const std::exception& error) {
        return fail_with(error.what());
    }
}
