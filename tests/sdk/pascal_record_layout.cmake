# The Formicor unit's records, constants and slots against the C compiler's:
# record_layout.pas, built with fpc against the kit's unit, prints its
# figures under the names record_layout.c uses, and every line it prints must
# be one the C program prints.
#
#   cmake -DFPC=<fpc, empty if missing> -DKIT_DIR=<sdk/pascal>
#         -DSOURCE=<record_layout.pas> -DC_LAYOUT=<record_layout program>
#         -DWORK_DIR=<scratch> -P pascal_record_layout.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT FPC OR FPC MATCHES "-NOTFOUND$")
    message(FATAL_ERROR "fpc was not found when the tree was configured: run scripts/setup.sh "
        "(it installs fpc) and configure again")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(program ${WORK_DIR}/record_layout)
execute_process(COMMAND ${FPC} -v0 -l- -Mobjfpc -Sew -Fu${KIT_DIR} -Fi${KIT_DIR} -FU${WORK_DIR}
        -o${program} ${SOURCE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "fpc failed (${result}):\n${output}\n${errors}")
endif()

foreach(side pascal c)
    if(side STREQUAL "pascal")
        set(command ${program})
    else()
        set(command ${C_LAYOUT})
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE ${side}_output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${command} failed (${result})")
    endif()
    string(REGEX MATCHALL "[^\n]+" ${side}_lines "${${side}_output}")
endforeach()

set(differing "")
foreach(line ${pascal_lines})
    if(NOT line IN_LIST c_lines)
        list(APPEND differing "${line}")
    endif()
endforeach()
list(LENGTH pascal_lines compared)
if(compared LESS 50 OR NOT differing STREQUAL "")
    list(JOIN differing "\n" differing)
    message(FATAL_ERROR "${compared} figures compared; the unit says\n${differing}\n"
        "where C says\n${c_output}")
endif()
