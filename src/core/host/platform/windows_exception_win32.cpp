/*
 * Maps Windows structured exception codes to a name and a short meaning for fault reports. The
 * table is fixed and searched in order; a code not in it gives nullptr.
 */
#include "core/host/windows_exception.h"

#include <windows.h>

namespace formicor {

namespace {

// One table entry: a code and the string literal returned for it. Callers may keep the pointer for
// the whole run and must not free it.
struct ExceptionName {
    DWORD code;
    const char *text;
};

// Several codes share one meaning, such as all the floating-point ones and the two invalid memory
// access ones, so the code's name is what tells them apart. Each code appears once, so the first
// match is the only one.
constexpr ExceptionName kExceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION (invalid memory access)"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR (invalid memory access)"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT (misaligned memory access)"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED (array bounds exceeded)"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW (stack overflow)"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO (integer division by zero)"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW (integer overflow)"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO (floating-point fault)"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION (floating-point fault)"},
    {EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW (floating-point fault)"},
    {EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW (floating-point fault)"},
    {EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT (floating-point fault)"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND (floating-point fault)"},
    {EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK (floating-point fault)"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION (illegal instruction)"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION (privileged instruction)"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT (breakpoint)"},
};

} // namespace

// A linear walk over the table's seventeen entries; its order has no effect on the result.
const char *WindowsExceptionName(uint32_t code) {
    for (const ExceptionName &name : kExceptionNames) {
        if (name.code == code) {
            return name.text;
        }
    }
    return nullptr;
}

} // namespace formicor
