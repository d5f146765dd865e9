# A kit's sample colony plays short matches against the C sample colonies,
# first in slot 0 and then in the last slot: it must load under its own
# name, the runner must report no fault, and the colony must have ants on
# the field at the end.
#
#   cmake -DRUNNER=<formicor-run>
#         -DTOOL=<cargo, fpc or python3-embed; empty if missing>
#         -DCOLONY=<file> -DNAME=<colony name> -DOPPONENTS=<file,file...>
#         -P kit_match.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT TOOL OR TOOL MATCHES "-NOTFOUND$")
    message(FATAL_ERROR "the kit's tool was not found when the tree was configured, so ${NAME} "
        "was not built: run scripts/setup.sh (it installs cargo, rustc, fpc and python3-dev) "
        "and configure again")
endif()
if(NOT EXISTS "${COLONY}")
    message(FATAL_ERROR "${COLONY} was not built")
endif()

set(frames 300)
string(REPLACE "," ";" opponents "${OPPONENTS}")
list(LENGTH opponents last_team)

# Checks one match's JSON lines with the kit's colony in slot team.
function(check_match team)
    if(team EQUAL 0)
        set(colonies ${COLONY} ${opponents})
    else()
        set(colonies ${opponents} ${COLONY})
    endif()
    execute_process(COMMAND ${RUNNER} --seed 3 --frames ${frames} --json ${colonies}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the runner failed (${result}) with ${NAME} in slot ${team}:\n${errors}")
    endif()
    string(REPLACE ";" "," output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(loaded_name "")
    set(count -1)
    foreach(line ${lines})
        string(JSON plugins ERROR_VARIABLE no_plugins GET "${line}" plugins)
        if(NOT no_plugins)
            string(JSON loaded GET "${plugins}" ${team} loaded)
            string(JSON loaded_name GET "${plugins}" ${team} name)
            if(NOT loaded)
                message(FATAL_ERROR "${COLONY} did not load:\n${line}")
            endif()
        endif()
        string(JSON fault ERROR_VARIABLE no_fault GET "${line}" fault)
        if(NOT no_fault)
            message(FATAL_ERROR "fault with ${NAME} in slot ${team}: ${fault}")
        endif()
        string(JSON frame ERROR_VARIABLE no_colonies GET "${line}" frame)
        string(JSON standings ERROR_VARIABLE no_colonies GET "${line}" colonies)
        if(NOT no_colonies AND frame EQUAL frames)
            string(JSON count GET "${standings}" ${team} count)
        endif()
    endforeach()
    if(NOT loaded_name STREQUAL NAME)
        message(FATAL_ERROR "slot ${team} is named '${loaded_name}', expected '${NAME}'")
    endif()
    if(count LESS_EQUAL 0)
        message(FATAL_ERROR "${NAME} in slot ${team} has ${count} ants at frame ${frames}")
    endif()
    message(STATUS "${NAME} in slot ${team}: ${count} ants at frame ${frames}")
endfunction()

check_match(0)
check_match(${last_team})
