# A Python colony that raises at a known frame: the runner reports the fault
# at that frame with the traceback's last line, and the whole traceback
# reaches standard error. The match runs in the whole sandbox (no layer left
# out), except in the sanitizer build, which leaves two layers out.
#
#   cmake -DRUNNER=<formicor-run> -DCOLONY=<python_raise_at_frame file>
#         -DOPPONENT=<file> -DSANITIZED=<ON or OFF> -P python_fault.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${COLONY}")
    message(FATAL_ERROR "${COLONY} was not built: the Python bridge needs python3-dev "
        "(run scripts/setup.sh and configure again)")
endif()

execute_process(COMMAND ${RUNNER} --seed 3 --frames 6 --json ${COLONY} ${OPPONENT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the runner failed (${result}):\n${errors}")
endif()
if(NOT SANITIZED AND errors MATCHES "left out")
    message(FATAL_ERROR "the match did not run in the whole sandbox:\n${errors}")
endif()

# CMake lists split at semicolons: the fault text's become commas, and the
# output is split at its line breaks alone.
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(count 0)
foreach(line ${lines})
    string(JSON fault ERROR_VARIABLE no_fault GET "${line}" fault)
    if(NOT no_fault)
        math(EXPR count "${count} + 1")
        string(JSON frame GET "${line}" frame)
        set(report "${fault}")
    endif()
endforeach()
set(expected "The plug-in of Python Raiser (team 0) failed in ExecAI at frame 4 with a C++ \
exception: the Python colony raised ValueError: raised in call 4, its ant was at cell (")
string(FIND "${report}" "${expected}" at)
if(NOT count EQUAL 1 OR NOT frame EQUAL 4 OR NOT at EQUAL 0)
    message(FATAL_ERROR "expected one fault at frame 4 reported as\n  ${expected}X, Y).\n"
        "got ${count}, the last at frame ${frame}:\n  ${report}")
endif()
if(NOT errors MATCHES "File \"python_raise_at_frame.py\", line [0-9]+, in exec_ai\n")
    message(FATAL_ERROR "no traceback on standard error:\n${errors}")
endif()
message(STATUS "${report}")
