# formicor_add_colony(name SOURCES file...)
# Builds a colony plug-in: a shared library named exactly <name> plus the
# platform's library suffix (.so, .dll), without the "lib" prefix, that
# exports ExecAI (and AIInfo, where the sources define it) and nothing else by
# default. A 32-bit Windows DLL keeps its exports' plain names and needs no
# DLL of the compiler's runtime.
# Warnings are on; without a chosen build type the colony is built as
# RelWithDebInfo would build it (optimised, with debug information).
function(formicor_add_colony name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "formicor_add_colony(${name}): SOURCES is required")
    endif()
    add_library(${name} MODULE ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
    if(MSVC)
        target_compile_options(${name} PRIVATE /W4)
    else()
        target_compile_options(${name} PRIVATE -Wall -Wextra)
    endif()
    if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
        foreach(language C CXX)
            separate_arguments(flags NATIVE_COMMAND "${CMAKE_${language}_FLAGS_RELWITHDEBINFO}")
            target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:${language}>:${flags}>")
        endforeach()
    endif()
    if(TARGET Formicor::plugin_api)
        target_link_libraries(${name} PRIVATE Formicor::plugin_api)
    else()
        target_link_libraries(${name} PRIVATE formicor_plugin_api)
    endif()
    if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        # stdcall exports keep their undecorated names.
        target_link_options(${name} PRIVATE -Wl,--kill-at)
    endif()
    if(MINGW)
        # The DLL carries its own runtime (libgcc's unwinder, libstdc++ and
        # the thread library) instead of needing MinGW's DLLs beside the
        # program that loads it.
        target_link_options(${name} PRIVATE -static -static-libgcc
                            $<$<LINK_LANGUAGE:CXX>:-static-libstdc++>)
    endif()
endfunction()
