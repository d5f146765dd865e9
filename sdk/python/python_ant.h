#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <formicor/plugin_api.h>

#include <string>

namespace formicor::python {

// The `ant` handed to a Python colony's exec_ai: the operation table of one
// ExecAI call, with a method per operation (ant.food_at(side, ahead),
// ant.move_forward(), ant.lay_egg(200, block) ...). It is valid only during
// its call: once retired, every method raises RuntimeError.

// Makes the type; false, with error set, when Python refuses it. Called once
// per library, with Python running.
bool ReadyAntType(std::string &error);

// A new ant bound to table, which must outlive it until RetireAnt.
PyObject *NewAnt(const TAntApi *table);

// Unbinds ant from its table, for good.
void RetireAnt(PyObject *ant);

} // namespace formicor::python
