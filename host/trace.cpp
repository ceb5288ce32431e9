#include "trace.h"

#include <cstdarg>

#include "pal.h"

namespace trace {

bool g_enabled = false;

void initialize() {
    if (g_enabled) return;
    pal::string_t value;
    if (!pal::getenv("COREHOST_TRACE", value)) return;
    g_enabled = pal::to_int(value) > 0;
    if (g_enabled) info("%s", "CLR host tracing enabled");
}

#define ZVX_TRACE_TO(sink)          \
    va_list args;                   \
    va_start(args, format);         \
    sink(format, args);             \
    va_end(args)

void info(const char* format, ...) {
    if (!g_enabled) return;
    ZVX_TRACE_TO(pal::out_vprintf);
}

void verbose(const char* format, ...) {
    if (!g_enabled) return;
    ZVX_TRACE_TO(pal::out_vprintf);
}

void warning(const char* format, ...) {
    if (!g_enabled) return;
    ZVX_TRACE_TO(pal::out_vprintf);
}

void error(const char* format, ...) { ZVX_TRACE_TO(pal::err_vprintf); }

void enable() { g_enabled = true; }
void disable() { g_enabled = false; }
bool is_enabled() { return g_enabled; }

}  // namespace trace
