// Every function handed to .NET runs Python code. .NET normally calls them
// on the thread of the Python call in progress, which holds the interpreter
// lock already: then nothing is taken. A call from any other thread waits
// for the lock instead of corrupting the interpreter.
//
// Whether this thread holds the lock is read from the thread state that is
// current, not asked of PyGILState_Ensure: up to 3.11 that one knows only
// the main interpreter's thread state of each thread, so inside a
// sub-interpreter it would wait for the lock its own thread holds.
#pragma once

#include <Python.h>

// True when the calling thread holds the interpreter lock: the thread state
// running now belongs to this thread (before 3.12 the current thread state
// is process-wide, the one of whichever thread holds the lock).
inline bool fn_thread_holds_interpreter_lock() {
    PyThreadState* running = _PyThreadState_UncheckedGet();
    return running && running->thread_id == PyThread_get_thread_ident();
}

class PyCallbackLock {
public:
    PyCallbackLock() : m_taken(!fn_thread_holds_interpreter_lock()) {
        if (m_taken) m_state = PyGILState_Ensure();
    }
    ~PyCallbackLock() {
        if (m_taken) PyGILState_Release(m_state);
    }
    PyCallbackLock(const PyCallbackLock&) = delete;
    PyCallbackLock& operator=(const PyCallbackLock&) = delete;

private:
    bool m_taken;
    PyGILState_STATE m_state{};
};
