// Every function handed to .NET runs Python code. .NET normally calls them
// on the thread of the Python call in progress, which holds the interpreter
// lock, and then taking it again only counts up; a call from any other
// thread waits for the lock instead of corrupting the interpreter.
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
