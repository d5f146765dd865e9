# Two colonies that decide alike, a kit's sample and its twin in another
# language, each play the same match against the C sample colonies: the
# runner's output must be the same but for the colony's file and name. Any
# operation the two kits wrap differently (a slot, an argument, a result, the
# memory block) shows as a difference.
#
#   cmake -DRUNNER=<formicor-run> -DFIRST=<file> -DFIRST_NAME=<name>
#         -DSECOND=<file> -DSECOND_NAME=<name> -DOPPONENTS=<file,file...>
#         -P twin_match.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" opponents "${OPPONENTS}")

# The runner's JSON output with colony file in slot 0, its file and name
# replaced by placeholders.
function(play file name result)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file} was not built: run scripts/setup.sh (it installs cargo, "
            "rustc, fpc and python3-dev) and configure again")
    endif()
    execute_process(COMMAND ${RUNNER} --seed 3 --frames 300 --every 30 --json ${file} ${opponents}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the runner failed (${status}) with ${name}:\n${errors}")
    endif()
    string(REPLACE "\"${file}\"" "\"FILE\"" output "${output}")
    string(REPLACE "\"name\": \"${name}\"" "\"name\": \"NAME\"" output "${output}")
    set(${result} "${output}" PARENT_SCOPE)
endfunction()

play("${FIRST}" "${FIRST_NAME}" first)
play("${SECOND}" "${SECOND_NAME}" second)
if(NOT first MATCHES "\"frame\": 300, \"colonies\": \\[{\"team\": 0, \"name\": \"NAME\"")
    message(FATAL_ERROR "${FIRST_NAME} has no standings at frame 300:\n${first}")
endif()
if(NOT first STREQUAL second)
    message(FATAL_ERROR "${FIRST_NAME} and ${SECOND_NAME} played differently:\n"
        "${FIRST_NAME}:\n${first}\n${SECOND_NAME}:\n${second}")
endif()
message(STATUS "${FIRST_NAME} and ${SECOND_NAME} played the same 300 frames")
