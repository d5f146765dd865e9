/*
 * Exposes the operation table of one ExecAI call to Python as an object of type formicor.Ant, with
 * one method per operation. Each method takes the table pointer from the object, converts and
 * range-checks its Python arguments into the C shape of its slot, calls that slot's Code with its
 * Context, and returns the result as a Python int, a tuple or None. ReadyAntType must succeed
 * before NewAnt is used. NewAnt binds a table and RetireAnt clears it, after which every method
 * raises RuntimeError without touching the table.
 */
#include "python_ant.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace formicor::python {

namespace {

// The PyObject header comes first so that a pointer to this struct and a PyObject pointer can be
// cast into each other. table is null once the ant is retired.
struct AntObject {
    PyObject base;
    const TAntApi *table;
};

// Null until ReadyAntType succeeds; NewAnt allocates from it.
PyTypeObject *antType = nullptr;

// Null, with RuntimeError set, after RetireAnt; every method returns nullptr on that, so the error
// reaches the Python caller.
const TAntApi *TableOf(PyObject *self) {
    const TAntApi *table = reinterpret_cast<AntObject *>(self)->table;
    if (table == nullptr) {
        PyErr_SetString(PyExc_RuntimeError,
                        "this ant's exec_ai call is over: an ant is valid only during its call");
    }
    return table;
}

template <typename Operation> Operation CodeOf(const TAntApi *table, int slot) {
    return reinterpret_cast<Operation>(table->Entries[slot].Code);
}

void *ContextOf(const TAntApi *table, int slot) {
    return table->Entries[slot].Context;
}

// Fast-call methods get only an array and a count, so their arity is checked here: food_at(1)
// raises "takes 2 arguments, 1 given".
bool CountIs(Py_ssize_t given, Py_ssize_t wanted) {
    if (given == wanted) {
        return true;
    }
    PyErr_Format(PyExc_TypeError, "takes %zd arguments, %zd given", wanted, given);
    return false;
}

// PyLong_AsLongLong returns -1 with an error set for non-integers and values beyond 64 bits. A
// bare -1 is valid input, hence the PyErr_Occurred test. For example, 2**31 passes that call but
// fails the range test below.
bool ToInt32(PyObject *value, int32_t &result) {
    const long long number = PyLong_AsLongLong(value);
    if (number == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        PyErr_SetString(PyExc_OverflowError, "the number does not fit 32 bits");
        return false;
    }
    result = static_cast<int32_t>(number);
    return true;
}

// Out-of-range values are refused rather than wrapped: drop_scent(256) raises ValueError instead
// of writing 0.
bool ToByte(PyObject *value, uint8_t &result) {
    const long number = PyLong_AsLong(value);
    if (number == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    if (number < 0 || number > 255) {
        PyErr_SetString(PyExc_ValueError, "a byte is 0 to 255");
        return false;
    }
    result = static_cast<uint8_t>(number);
    return true;
}

// Two whole numbers: (side, ahead), (ahead, side) or a cell's (x, y).
bool ToPair(PyObject *const *args, Py_ssize_t count, int32_t &first, int32_t &second) {
    // Short-circuit order matters: the count is checked first, so args[0] and args[1] are never
    // read when fewer arguments were given.
    return CountIs(count, 2) && ToInt32(args[0], first) && ToInt32(args[1], second);
}

// ---- The operation shapes, one method template each ----------------------

template <int kSlot> PyObject *Plain(PyObject *self, PyObject *) {
    // The METH_NOARGS form; its second argument is always null and goes unused.
    const TAntApi *table = TableOf(self);
    if (table == nullptr) {
        return nullptr;
    }
    CodeOf<TAntOpVoid>(table, kSlot)(ContextOf(table, kSlot));
    Py_RETURN_NONE;
}

// Differs from ByteResult only in the operation type the Code is cast to; that type must match the
// slot's shape in the plug-in header.
template <int kSlot> PyObject *Number(PyObject *self, PyObject *) {
    const TAntApi *table = TableOf(self);
    if (table == nullptr) {
        return nullptr;
    }
    return PyLong_FromLong(CodeOf<TAntOpInt>(table, kSlot)(ContextOf(table, kSlot)));
}

template <int kSlot> PyObject *ByteResult(PyObject *self, PyObject *) {
    const TAntApi *table = TableOf(self);
    if (table == nullptr) {
        return nullptr;
    }
    return PyLong_FromLong(CodeOf<TAntOpByte>(table, kSlot)(ContextOf(table, kSlot)));
}

// Both conversions run before the call, so a bad argument never reaches the operation.
template <int kSlot> PyObject *WithNumber(PyObject *self, PyObject *const *args, Py_ssize_t count) {
    const TAntApi *table = TableOf(self);
    int32_t amount = 0;
    if (table == nullptr || !CountIs(count, 1) || !ToInt32(args[0], amount)) {
        return nullptr;
    }
    CodeOf<TAntOpVoidInt>(table, kSlot)(ContextOf(table, kSlot), amount);
    Py_RETURN_NONE;
}

template <int kSlot> PyObject *WithByte(PyObject *self, PyObject *const *args, Py_ssize_t count) {
    const TAntApi *table = TableOf(self);
    uint8_t value = 0;
    if (table == nullptr || !CountIs(count, 1) || !ToByte(args[0], value)) {
        return nullptr;
    }
    CodeOf<TAntOpVoidByte>(table, kSlot)(ContextOf(table, kSlot), value);
    Py_RETURN_NONE;
}

// The two numbers are passed in the order given, so the reversed slots take (ahead, side) where
// food_at takes (side, ahead).
template <int kSlot> PyObject *NumberAt(PyObject *self, PyObject *const *args, Py_ssize_t count) {
    const TAntApi *table = TableOf(self);
    int32_t first = 0;
    int32_t second = 0;
    if (table == nullptr || !ToPair(args, count, first, second)) {
        return nullptr;
    }
    return PyLong_FromLong(
        CodeOf<TAntOpIntIntInt>(table, kSlot)(ContextOf(table, kSlot), first, second));
}

// Kept apart from NumberAt because this slot returns a byte, not an int32.
PyObject *ScentAt(PyObject *self, PyObject *const *args, Py_ssize_t count) {
    const TAntApi *table = TableOf(self);
    int32_t side = 0;
    int32_t ahead = 0;
    if (table == nullptr || !ToPair(args, count, side, ahead)) {
        return nullptr;
    }
    constexpr int kSlot = FORMICOR_SLOT_SCENT_AT;
    return PyLong_FromLong(
        CodeOf<TAntOpByteIntInt>(table, kSlot)(ContextOf(table, kSlot), side, ahead));
}

// Operation picks the return shape: a byte for direction_of and an int32 for distance_to. The cell
// lives on this stack frame and is handed over by pointer.
template <int kSlot, typename Operation>
PyObject *AtCell(PyObject *self, PyObject *const *args, Py_ssize_t count) {
    const TAntApi *table = TableOf(self);
    TCell cell{};
    if (table == nullptr || !ToPair(args, count, cell.X, cell.Y)) {
        return nullptr;
    }
    return PyLong_FromLong(CodeOf<Operation>(table, kSlot)(ContextOf(table, kSlot), &cell));
}

// ---- Operations of their own shape ---------------------------------------

PyObject *LayEgg(PyObject *self, PyObject *const *args, Py_ssize_t count) {
    // The second argument may be any object that exposes a simple buffer, such as bytes, bytearray
    // or memoryview.
    const TAntApi *table = TableOf(self);
    int32_t amount = 0;
    if (table == nullptr || !CountIs(count, 2) || !ToInt32(args[0], amount)) {
        return nullptr;
    }
    // The hatchling's block: the bytes given, zeros after them.
    Py_buffer given;
    if (PyObject_GetBuffer(args[1], &given, PyBUF_SIMPLE) != 0) {
        return nullptr;
    }
    TAntMemory child{};
    // At most 128 bytes are copied and the rest stay zero: a 10-byte block gives those 10 bytes
    // and then 118 zeros, and a 200-byte block is cut to its first 128.
    std::memcpy(child.Bytes, given.buf,
                std::min(static_cast<size_t>(given.len), sizeof child.Bytes));
    // The buffer is released before the operation runs, because the child block already holds its
    // own copy.
    PyBuffer_Release(&given);
    constexpr int kSlot = FORMICOR_SLOT_LAY_EGG;
    CodeOf<TAntOpLayEgg>(table, kSlot)(ContextOf(table, kSlot), amount, &child);
    Py_RETURN_NONE;
}

// The operation's -1, meaning no scented cell, becomes None; any other distance becomes an int.
PyObject *NearestScentDistance(PyObject *self, PyObject *) {
    const TAntApi *table = TableOf(self);
    if (table == nullptr) {
        return nullptr;
    }
    constexpr int kSlot = FORMICOR_SLOT_NEAREST_SCENT_DISTANCE;
    const int32_t distance = CodeOf<TAntOpInt>(table, kSlot)(ContextOf(table, kSlot));
    if (distance < 0) {
        Py_RETURN_NONE;
    }
    return PyLong_FromLong(distance);
}

// Returns home as an (x, y) tuple. If Py_BuildValue fails, its null result and the Python error it
// sets are passed up.
PyObject *Home(PyObject *self, PyObject *) {
    const TAntApi *table = TableOf(self);
    if (table == nullptr) {
        return nullptr;
    }
    TCell home{};
    constexpr int kSlot = FORMICOR_SLOT_GET_HOME;
    CodeOf<TAntOpVoidCellOut>(table, kSlot)(ContextOf(table, kSlot), &home);
    return Py_BuildValue("(ii)", home.X, home.Y);
}

// The argument must be a str; any other object makes PyUnicode_AsUTF8AndSize return null with
// TypeError set.
PyObject *Log(PyObject *self, PyObject *const *args, Py_ssize_t count) {
    const TAntApi *table = TableOf(self);
    if (table == nullptr || !CountIs(count, 1)) {
        return nullptr;
    }
    Py_ssize_t length = 0;
    const char *text = PyUnicode_AsUTF8AndSize(args[0], &length);
    if (text == nullptr) {
        return nullptr;
    }
    uint8_t message[256];
    // The text is cut at 255 UTF-8 bytes, and such a cut can split a multi-byte character.
    message[0] = static_cast<uint8_t>(std::min<Py_ssize_t>(length, 255));
    std::memcpy(message + 1, text, message[0]);
    constexpr int kSlot = FORMICOR_SLOT_LOG_MESSAGE;
    CodeOf<TAntOpText>(table, kSlot)(ContextOf(table, kSlot), message);
    Py_RETURN_NONE;
}

// A METH_FASTCALL method as the method table stores it.
template <typename Method> PyCFunction Entry(Method method) {
    // METH_FASTCALL functions take (self, args, count), which is not PyCFunction's shape. The
    // method table still stores them as PyCFunction, and Python calls each one by the signature
    // its flags name, so the pointer is only retyped here.
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(method));
}

constexpr int kFast = METH_FASTCALL;

// Every operation of the table; the twin slots 9, 23 and 24 do what 7, 20
// and 21 do.
PyMethodDef antMethods[] = {
    {"move_forward", Plain<FORMICOR_SLOT_MOVE_FORWARD>, METH_NOARGS, nullptr},
    {"eat_food", Entry(WithNumber<FORMICOR_SLOT_EAT_FOOD>), kFast, nullptr},
    {"cut_weed", Entry(WithNumber<FORMICOR_SLOT_CUT_WEED>), kFast, nullptr},
    {"lay_egg", Entry(LayEgg), kFast, nullptr},
    {"food_at", Entry(NumberAt<FORMICOR_SLOT_FOOD_AT>), kFast, nullptr},
    {"weed_at", Entry(NumberAt<FORMICOR_SLOT_WEED_AT>), kFast, nullptr},
    {"ant_at", Entry(NumberAt<FORMICOR_SLOT_ANT_AT>), kFast, nullptr},
    {"ant_at_reversed", Entry(NumberAt<FORMICOR_SLOT_ANT_AT_REVERSED>), kFast, nullptr},
    {"weed_at_reversed", Entry(NumberAt<FORMICOR_SLOT_WEED_AT_REVERSED>), kFast, nullptr},
    {"face_north", Plain<FORMICOR_SLOT_FACE_NORTH>, METH_NOARGS, nullptr},
    {"face_east", Plain<FORMICOR_SLOT_FACE_EAST>, METH_NOARGS, nullptr},
    {"face_south", Plain<FORMICOR_SLOT_FACE_SOUTH>, METH_NOARGS, nullptr},
    {"face_west", Plain<FORMICOR_SLOT_FACE_WEST>, METH_NOARGS, nullptr},
    {"set_direction", Entry(WithByte<FORMICOR_SLOT_SET_DIRECTION>), kFast, nullptr},
    {"turn_left", Plain<FORMICOR_SLOT_TURN_LEFT>, METH_NOARGS, nullptr},
    {"turn_right", Plain<FORMICOR_SLOT_TURN_RIGHT>, METH_NOARGS, nullptr},
    {"face_home", ByteResult<FORMICOR_SLOT_FACE_HOME>, METH_NOARGS, nullptr},
    {"direction", ByteResult<FORMICOR_SLOT_GET_DIRECTION>, METH_NOARGS, nullptr},
    {"direction_of", Entry(AtCell<FORMICOR_SLOT_DIRECTION_OF, TAntOpByteCell>), kFast, nullptr},
    {"increase_aggression", Plain<FORMICOR_SLOT_INCREASE_AGGRESSION>, METH_NOARGS, nullptr},
    {"decrease_aggression", Plain<FORMICOR_SLOT_DECREASE_AGGRESSION>, METH_NOARGS, nullptr},
    {"aggression", Number<FORMICOR_SLOT_GET_AGGRESSION>, METH_NOARGS, nullptr},
    {"drop_scent", Entry(WithByte<FORMICOR_SLOT_DROP_SCENT>), kFast, nullptr},
    {"scent_at", Entry(ScentAt), kFast, nullptr},
    {"nearest_scent_distance", NearestScentDistance, METH_NOARGS, nullptr},
    {"home", Home, METH_NOARGS, nullptr},
    {"log", Entry(Log), kFast, nullptr},
    {"energy", Number<FORMICOR_SLOT_GET_ENERGY>, METH_NOARGS, nullptr},
    {"distance_to", Entry(AtCell<FORMICOR_SLOT_DISTANCE_TO, TAntOpIntCell>), kFast, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// No constructor slot is given, and the spec's flags forbid instantiation, so ants come only from
// NewAnt.
PyType_Slot antSlots[] = {
    {Py_tp_methods, antMethods},
    {Py_tp_doc, const_cast<char *>("The ant of one exec_ai call and its operations.")},
    {0, nullptr},
};

// The instance size is AntObject's, with no variable-length items.
PyType_Spec antSpec = {"formicor.Ant", sizeof(AntObject), 0,
                       Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, antSlots};

} // namespace

// Any Python error from PyType_FromSpec is cleared and reported through error instead.
bool ReadyAntType(std::string &error) {
    antType = reinterpret_cast<PyTypeObject *>(PyType_FromSpec(&antSpec));
    if (antType == nullptr) {
        PyErr_Clear();
        error = "the ant type could not be made";
        return false;
    }
    return true;
}

// On allocation failure this returns null with a Python error set, and the caller must handle it.
// The object only points at table and does not own it.
PyObject *NewAnt(const TAntApi *table) {
    AntObject *ant = PyObject_New(AntObject, antType);
    if (ant != nullptr) {
        ant->table = table;
    }
    return reinterpret_cast<PyObject *>(ant);
}

// The object itself may stay alive past this call, but its methods then raise through TableOf.
void RetireAnt(PyObject *ant) {
    reinterpret_cast<AntObject *>(ant)->table = nullptr;
}

} // namespace formicor::python
