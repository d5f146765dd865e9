# A short match of all sample colonies with the runner: it must end normally
# without a fault or sanitizer report, hold at least one fight, and leave
# every colony on the field.
#
#   cmake -DRUNNER=<formicor-run> -DCOLONIES=<file,file...> -P sample_match.cmake
cmake_minimum_required(VERSION 3.25)

set(frames 300)
string(REPLACE "," ";" colonies "${COLONIES}")
execute_process(COMMAND ${RUNNER} --frames ${frames} --seed 1 --log ${colonies}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR errors MATCHES "occured|fault|runtime error|Sanitizer")
    message(FATAL_ERROR "the match failed (${result}):\n${errors}")
endif()
if(NOT output MATCHES "(won|lost) fight")
    message(FATAL_ERROR "no fight in ${frames} frames")
endif()

string(REGEX MATCHALL "\n +${frames} +[0-9]+ +[^\n]+" standings "${output}")
list(LENGTH colonies colony_count)
list(LENGTH standings standing_count)
if(NOT standing_count EQUAL colony_count)
    message(FATAL_ERROR "expected ${colony_count} standings, got:\n${standings}")
endif()
foreach(line ${standings})
    if(line MATCHES " 0 +-?[0-9]+$")
        message(FATAL_ERROR "a colony is gone by frame ${frames}:${line}")
    endif()
endforeach()
