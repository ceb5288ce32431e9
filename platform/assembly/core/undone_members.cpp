// What the fallback behaviour does not do, it refuses after the call was
// logged; a behaviour that does the generated work lifts that for its call.
#include "behaviour.h"

#include <cstring>
#include <string>

namespace standin {

namespace {
thread_local bool g_fallback_work = false;
}  // namespace

FallbackWork::FallbackWork() : outer_(g_fallback_work) { g_fallback_work = true; }
FallbackWork::~FallbackWork() { g_fallback_work = outer_; }

bool refuse_undone(const char* type_name, const char* member) {
    if (g_fallback_work) return false;
    const char* type = std::strrchr(type_name, '.');
    std::string text = std::string("The stand-in does not do ") + (type ? type + 1 : type_name) + "." + member + ".";
    raise_exception(engine::exception_types::kNotSupported, text.c_str());
    return true;
}
}  // namespace standin
