// The start-up trace: the only logging of the module, switched on by
// COREHOST_TRACE and written to standard output.
#pragma once

namespace trace {

void initialize();
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void verbose(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void enable();
void disable();
bool is_enabled();

}  // namespace trace
