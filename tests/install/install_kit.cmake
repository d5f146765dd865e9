# Installs a build into a scratch prefix and uses it as a colony author would:
# builds a colony out of tree with find_package(Formicor), builds it again
# with a plain compiler line, and runs both with the installed runner.
#
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DKIT_SOURCE_DIR=<kit_colony>
#         -DGENERATOR=<generator> -DC_COMPILER=<cc> -DMODULE_SUFFIX=.so
#         -DSAMPLES=<name,name...> -P install_kit.cmake
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
set(kit_build ${WORK_DIR}/kit-build)
set(plain_build ${WORK_DIR}/plain-build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${plain_build})

# Runs a command and stops with its output if it fails; leaves its standard
# output and error in step_output and step_errors.
function(run_step what)
    execute_process(COMMAND ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} failed (${result}):\n${output}\n${errors}")
    endif()
    set(step_output "${output}" PARENT_SCOPE)
    set(step_errors "${errors}" PARENT_SCOPE)
endfunction()

# expect(<message> <condition>...): stops with message unless the condition holds.
function(expect message)
    if(NOT (${ARGN}))
        message(FATAL_ERROR "${message}")
    endif()
endfunction()

# Runs a kit colony for a few frames: it must load, greet in the event log
# and stand in the standings under its own name.
function(expect_kit_run runner plugin)
    run_step("formicor-run with ${plugin}" ${runner} --frames 5 --seed 1 --log ${plugin})
    if(NOT step_output MATCHES "DLL: Kit Colony says hello")
        message(FATAL_ERROR "no greeting from ${plugin} in the log:\n${step_output}")
    endif()
    if(NOT step_output MATCHES "\n +5 +0 +Kit Colony +1 ")
        message(FATAL_ERROR "standings do not name the colony of ${plugin}:\n${step_output}")
    endif()
    if(step_errors MATCHES "occured|fault")
        message(FATAL_ERROR "running ${plugin} reported:\n${step_errors}")
    endif()
endfunction()

run_step("cmake --install (is the build complete?)"
    ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
expect("the header is not installed" EXISTS ${prefix}/include/formicor/plugin_api.h)

expect("the samples' helper header is not installed" EXISTS ${prefix}/include/formicor/ant_kit.h)
expect("the author's guide is not installed" EXISTS ${prefix}/share/formicor/docs/writing-a-colony.md)

# Out of tree, through the package, with no build type chosen: the colony is
# still built optimised, with debug information and with warnings on.
run_step("configuring the kit colony"
    ${CMAKE_COMMAND} -S ${KIT_SOURCE_DIR} -B ${kit_build} -G ${GENERATOR}
        -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${prefix}
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
run_step("building the kit colony" ${CMAKE_COMMAND} --build ${kit_build})
file(READ ${kit_build}/compile_commands.json kit_commands)
foreach(flag -O2 -g -Wall -Wextra)
    expect("the kit colony was built without ${flag}:\n${kit_commands}"
        kit_commands MATCHES " ${flag} ")
endforeach()
set(kit_plugin ${kit_build}/kit_colony${MODULE_SUFFIX})
expect("formicor_add_colony did not make ${kit_plugin}" EXISTS ${kit_plugin})
expect("the plug-in got a lib prefix" NOT EXISTS ${kit_build}/libkit_colony${MODULE_SUFFIX})

# The package's runner lies in the program folder, next to the samples, and
# bin/ links to it.
file(READ ${kit_build}/runner_path.txt package_runner)
get_filename_component(program_dir ${package_runner} DIRECTORY)
set(runner_link ${prefix}/bin/formicor-run)
expect("bin/formicor-run is not a link" IS_SYMLINK ${runner_link})
file(REAL_PATH ${runner_link} linked_runner)
file(REAL_PATH ${package_runner} real_runner)
expect("bin/formicor-run leads to ${linked_runner}" linked_runner STREQUAL real_runner)
string(REPLACE "," ";" samples "${SAMPLES}")
set(sample_files "")
foreach(sample ${samples})
    set(file ${program_dir}/${sample}${MODULE_SUFFIX})
    expect("the sample ${sample} is not in ${program_dir}" EXISTS ${file})
    list(APPEND sample_files ${file})
endforeach()

# The plain compiler line of the author's guide, against the installed header.
set(plain_plugin ${plain_build}/kit_colony${MODULE_SUFFIX})
run_step("the plain compiler line"
    ${C_COMPILER} -std=c99 -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror
        -I${prefix}/include -o ${plain_plugin} ${KIT_SOURCE_DIR}/kit_colony.c)

expect_kit_run(${runner_link} ${kit_plugin})
expect_kit_run(${package_runner} ${plain_plugin})

# A sample's installed source builds against the installed headers alone.
set(sample_source ${prefix}/share/formicor/colonies/gatherer.c)
expect("the samples' sources are not installed" EXISTS ${sample_source})
run_step("building an installed sample"
    ${C_COMPILER} -std=c99 -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror
        -I${prefix}/include -o ${plain_build}/gatherer${MODULE_SUFFIX} ${sample_source})
run_step("formicor-run with the rebuilt sample"
    ${runner_link} --frames 5 --seed 1 ${plain_build}/gatherer${MODULE_SUFFIX})
expect("the rebuilt sample did not play:\n${step_output}" step_output MATCHES "\n +5 +0 +[^\n]+ +[1-9]")

# The installed samples load and play from the program folder.
list(LENGTH sample_files sample_count)
run_step("formicor-run with the installed samples"
    ${runner_link} --frames 5 --seed 1 ${sample_files})
string(REGEX MATCHALL "\n +5 +[0-9]+ +[^\n]+ +[1-9][0-9]* +[0-9]+" standing_lines
    "${step_output}")
list(LENGTH standing_lines standing_count)
if(NOT standing_count EQUAL sample_count OR step_errors MATCHES "occured|fault")
    message(FATAL_ERROR "the installed samples did not all play:\n${step_output}\n${step_errors}")
endif()
