/*
 * The Python bridge: a colony plug-in whose ants are steered by a Python
 * module. The module's source is built into the library (the file that
 * FORMICOR_PYTHON_MODULE names when this file is compiled), so that the
 * library is the whole colony: the match process, which reads only the
 * colony files it is named, runs it from its private copy, and its SHA-256
 * changes with every change of the module.
 *
 * The module defines exec_ai(ant, memory), called once per ant per frame,
 * and may define NAME, EXTRA1, EXTRA2 (texts) and EXTRA_NUMBER (up to 8
 * bytes) for AIInfo. One interpreter serves every Python colony of the
 * process, started by the first of them; each colony keeps its module apart
 * (not in sys.modules) and runs on a thread state of its own.
 *
 * An exception out of the module is thrown on as a C++ exception whose text
 * is the traceback's last line, which the program reports as the plug-in's
 * fault; the whole traceback goes to standard error.
 */
#include "python_ant.h"

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#define FORMICOR_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORMICOR_LEAK_CHECKER 1
#endif
#endif
#if defined(FORMICOR_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#if !defined(FORMICOR_PYTHON_MODULE) || !defined(FORMICOR_PYTHON_HOME)
#error "FORMICOR_PYTHON_MODULE names the colony's .py file, FORMICOR_PYTHON_HOME Python's prefix"
#endif

// The module's source text and a closing zero (source code holds no zero).
__asm__(".pushsection .rodata\n"
        ".globl formicor_python_source\n"
        ".hidden formicor_python_source\n"
        "formicor_python_source:\n"
        ".incbin \"" FORMICOR_PYTHON_MODULE "\"\n"
        ".byte 0\n"
        ".popsection\n");
extern "C" const char formicor_python_source[] __attribute__((visibility("hidden")));

namespace formicor::python {

namespace {

struct Colony {
    std::string name; // the module's name: its file name without ".py"
    PyObject *module = nullptr;
    PyObject *execAi = nullptr;
    PyObject *formatException = nullptr; // traceback.format_exception_only
    PyThreadState *thread = nullptr;
    // The ant's block is copied in and out around each call, and memory is
    // a view of this copy: a view kept past its call never reaches the
    // program's memory.
    uint8_t block[sizeof(TAntMemory)] = {};
    PyObject *memory = nullptr;
    // The ant of the call under way; still set at the next call when a call
    // never came back (the program ends a call past its time limit inside an
    // operation by a jump, skipping the interpreter's frames).
    PyObject *ant = nullptr;
    std::string failure; // why the module could not be run, for every call
};

Colony colony;

// The interpreter is never finalised: what Python allocates lives until the
// process ends, which the leak checker of a sanitizer build would report.
// Nothing allocated while one of these lives is counted.
class LeakCheckPause {
  public:
#if defined(FORMICOR_LEAK_CHECKER)
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#else
    LeakCheckPause() = default;
#endif
    LeakCheckPause(const LeakCheckPause &) = delete;
    LeakCheckPause &operator=(const LeakCheckPause &) = delete;
};

std::string ModuleName() {
    std::string name = FORMICOR_PYTHON_MODULE;
    name = name.substr(name.find_last_of('/') + 1);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".py") == 0) {
        name.resize(name.size() - 3);
    }
    return name;
}

void Check(PyStatus status, const char *step) {
    if (PyStatus_Exception(status)) {
        throw std::runtime_error(std::string("Python did not start (") + step + "): " +
                                 (status.err_msg != nullptr ? status.err_msg : "no reason given"));
    }
}

// Once per process, whichever Python colony comes first. The interpreter is
// isolated from the environment and the user's files, reads only its
// standard library, writes no bytecode, installs no signal handler (the
// program's fault guard owns the signals), and hashes with a fixed seed, so
// that a match repeats byte for byte.
void StartPython() {
    if (Py_IsInitialized()) {
        return;
    }
    // The standard library's extension modules take Python's symbols from
    // the global scope, and the program loads colonies into a local one.
    Dl_info python{};
    if (dladdr(reinterpret_cast<void *>(&Py_InitializeFromConfig), &python) != 0 &&
        python.dli_fname != nullptr) {
        dlopen(python.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_GLOBAL);
    }
    PyPreConfig preConfig;
    PyPreConfig_InitIsolatedConfig(&preConfig);
    preConfig.utf8_mode = 1;
    Check(Py_PreInitialize(&preConfig), "pre-initialisation");
    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    config.site_import = 0;
    config.write_bytecode = 0;
    config.buffered_stdio = 0;
    config.install_signal_handlers = 0;
    config.use_hash_seed = 1;
    config.hash_seed = 0;
    PyStatus status = PyConfig_SetBytesString(&config, &config.home, FORMICOR_PYTHON_HOME);
    if (!PyStatus_Exception(status)) {
        status = Py_InitializeFromConfig(&config);
    }
    PyConfig_Clear(&config);
    Check(status, "initialisation");
}

// The traceback's last line of the exception set, which is cleared; the
// whole traceback goes to standard error.
std::string TakeException() {
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback != nullptr) {
        PyException_SetTraceback(value, traceback);
    }
    PyErr_Display(type, value, traceback);
    std::string line = "an exception that could not be described";
    PyObject *lines =
        colony.formatException != nullptr
            ? PyObject_CallFunctionObjArgs(colony.formatException, type, value, nullptr)
            : nullptr;
    if (lines != nullptr && PyList_Check(lines) && PyList_Size(lines) > 0) {
        if (const char *last = PyUnicode_AsUTF8(PyList_GetItem(lines, PyList_Size(lines) - 1))) {
            line = last;
            line.erase(line.find_last_not_of("\r\n ") + 1);
        }
    }
    PyErr_Clear();
    Py_XDECREF(lines);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return line;
}

[[noreturn]] void Fail(const std::string &why) {
    colony.failure = why;
    throw std::runtime_error(why);
}

PyObject *Checked(PyObject *object) {
    if (object == nullptr) {
        Fail("the Python colony " + colony.name + " raised " + TakeException());
    }
    return object;
}

// Runs the module's source in a module object of its own.
void RunModule() {
    const std::string file = colony.name + ".py";
    colony.module = Checked(PyModule_New(colony.name.c_str()));
    PyObject *globals = PyModule_GetDict(colony.module);
    PyObject *fileName = Checked(PyUnicode_FromString(file.c_str()));
    PyDict_SetItemString(globals, "__file__", fileName);
    Py_DECREF(fileName);
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject *code = Checked(Py_CompileString(formicor_python_source, file.c_str(), Py_file_input));
    PyObject *result = PyEval_EvalCode(code, globals, globals);
    Py_DECREF(code);
    Py_DECREF(Checked(result));
    colony.execAi = PyDict_GetItemString(globals, "exec_ai");
    if (colony.execAi == nullptr || PyCallable_Check(colony.execAi) == 0) {
        Fail("the Python colony " + colony.name + " defines no function exec_ai(ant, memory)");
    }
    Py_INCREF(colony.execAi);
}

// Makes the colony ready on its first call; throws why it cannot be.
Colony &Ready() {
    if (!colony.failure.empty()) {
        throw std::runtime_error(colony.failure);
    }
    if (colony.execAi != nullptr) {
        PyThreadState_Swap(colony.thread);
        return colony;
    }
    colony.name = ModuleName();
    try {
        StartPython();
    } catch (const std::runtime_error &error) {
        Fail(error.what());
    }
    colony.thread = PyThreadState_New(PyInterpreterState_Main());
    PyThreadState_Swap(colony.thread);
    std::string error;
    if (!ReadyAntType(error)) {
        Fail(error);
    }
    PyObject *traceback = Checked(PyImport_ImportModule("traceback"));
    colony.formatException = Checked(PyObject_GetAttrString(traceback, "format_exception_only"));
    Py_DECREF(traceback);
    colony.memory = Checked(PyMemoryView_FromMemory(reinterpret_cast<char *>(colony.block),
                                                    sizeof colony.block, PyBUF_WRITE));
    RunModule();
    return colony;
}

// Writes the module's text attribute into field, cut at 255 bytes; fallback
// when the module does not define it.
void WriteText(TShortString field, const char *attribute, const std::string &fallback) {
    std::string text = fallback;
    if (PyObject_HasAttrString(colony.module, attribute) != 0) {
        PyObject *value = Checked(PyObject_GetAttrString(colony.module, attribute));
        const char *utf8 = PyUnicode_Check(value) ? PyUnicode_AsUTF8(value) : nullptr;
        Py_DECREF(value);
        if (utf8 == nullptr) {
            PyErr_Clear();
            Fail(std::string("the Python colony's ") + attribute + " is not a text");
        }
        text = utf8;
    }
    field[0] = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
    std::memcpy(field + 1, text.data(), field[0]);
}

void WriteExtraNumber(uint8_t (&field)[8]) {
    if (PyObject_HasAttrString(colony.module, "EXTRA_NUMBER") == 0) {
        return;
    }
    PyObject *value = Checked(PyObject_GetAttrString(colony.module, "EXTRA_NUMBER"));
    Py_buffer bytes;
    const bool readable = PyObject_GetBuffer(value, &bytes, PyBUF_SIMPLE) == 0;
    Py_DECREF(value);
    if (!readable || bytes.len > static_cast<Py_ssize_t>(sizeof field)) {
        if (readable) {
            PyBuffer_Release(&bytes);
        }
        PyErr_Clear();
        Fail("the Python colony's EXTRA_NUMBER is not up to 8 bytes");
    }
    std::memcpy(field, bytes.buf, static_cast<size_t>(bytes.len));
    PyBuffer_Release(&bytes);
}

} // namespace

} // namespace formicor::python

using formicor::python::colony;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    [[maybe_unused]] const formicor::python::LeakCheckPause pause;
    formicor::python::Ready();
    formicor::python::WriteText(info->Name, "NAME", colony.name);
    formicor::python::WriteText(info->Extra1, "EXTRA1", "");
    formicor::python::WriteText(info->Extra2, "EXTRA2", "");
    formicor::python::WriteExtraNumber(info->ExtraNumber);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    [[maybe_unused]] const formicor::python::LeakCheckPause pause;
    formicor::python::Ready();
    if (colony.ant != nullptr) {
        // The last call was ended inside an operation: its thread state still
        // holds the frames it skipped, so it is left as it is for a new one.
        formicor::python::RetireAnt(colony.ant);
        colony.thread = PyThreadState_New(PyInterpreterState_Main());
        PyThreadState_Swap(colony.thread);
        Py_DECREF(colony.ant);
        colony.ant = nullptr;
    }
    colony.ant = formicor::python::NewAnt(&api);
    if (colony.ant == nullptr) {
        throw std::runtime_error("the Python colony raised " + formicor::python::TakeException());
    }
    std::memcpy(colony.block, memory->Bytes, sizeof colony.block);
    PyObject *arguments[] = {colony.ant, colony.memory};
    PyObject *result = PyObject_Vectorcall(colony.execAi, arguments, 2, nullptr);
    std::memcpy(memory->Bytes, colony.block, sizeof colony.block);
    formicor::python::RetireAnt(colony.ant);
    Py_DECREF(colony.ant);
    colony.ant = nullptr;
    if (result == nullptr) {
        throw std::runtime_error("the Python colony raised " + formicor::python::TakeException());
    }
    Py_DECREF(result);
}
