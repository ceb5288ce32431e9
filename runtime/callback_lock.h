// Every callback that .NET calls runs under the interpreter lock. .NET calls
// them from inside a wrapper call, on the thread that holds the lock, where
// taking it again is only a counter; the guard makes a callback that reaches
// us on any other thread wait for the lock instead of touching the
// interpreter without it.
#pragma once

#include <Python.h>

class PyCallbackLock {
public:
    PyCallbackLock() : m_state(PyGILState_Ensure()) {}
    ~PyCallbackLock() { PyGILState_Release(m_state); }
    PyCallbackLock(const PyCallbackLock&) = delete;
    PyCallbackLock& operator=(const PyCallbackLock&) = delete;

private:
    PyGILState_STATE m_state;
};
