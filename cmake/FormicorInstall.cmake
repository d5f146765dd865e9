# What `cmake --install` lays out under the prefix:
#   lib/formicor/                 the programs (formicor-match among them, the
#                                 match process of the runner and the window)
#                                 and the sample colonies:
#                                 the window lists the plug-ins of its own folder
#   bin/formicor, bin/formicor-run, bin/formicor-tournament
#                                 symbolic links into lib/formicor
#   include/formicor/plugin_api.h the one header a colony needs
#   include/formicor/ant_kit.h    the sample colonies' helpers
#   share/formicor/docs/          the author's guide and the manuals
#   share/formicor/colonies/      the samples' sources
#   share/formicor/sdk/rust/      the Rust kit: the formicor crate and Forager
#   share/formicor/sdk/pascal/    the Free Pascal kit: the Formicor unit and
#                                 Harvester
#   share/formicor/sdk/python/    the Python kit: the bridge's sources and
#                                 Grazer
#   share/formicor/scripts/       the Slurm script of the tournament
#   share/formicor/include        a symbolic link to include/
#   lib/cmake/Formicor/           the package: find_package(Formicor) gives
#                                 Formicor::plugin_api, formicor_add_colony and
#                                 the programs as Formicor::formicor-run ...;
#                                 with the toolchain file for 32-bit Windows
#                                 colonies (MinGW-w64)
# share/formicor/ repeats the folders of the source tree, so the documents'
# links (../include/formicor/plugin_api.h, ../colonies/ant_kit.h, ../sdk/rust)
# lead to the same files in both.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(FORMICOR_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/formicor)
set(FORMICOR_INSTALL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Formicor)

set(FORMICOR_INSTALLED_PROGRAMS formicor-run)
foreach(program formicor formicor-tournament)
    if(TARGET ${program})
        list(APPEND FORMICOR_INSTALLED_PROGRAMS ${program})
    endif()
endforeach()

install(TARGETS ${FORMICOR_INSTALLED_PROGRAMS} EXPORT FormicorTargets
    RUNTIME DESTINATION ${FORMICOR_INSTALL_PROGRAM_DIR})
# The match process of the runner and the window, found beside them; nobody
# starts it by hand, so it gets no link in bin/.
if(TARGET formicor-match)
    install(TARGETS formicor-match RUNTIME DESTINATION ${FORMICOR_INSTALL_PROGRAM_DIR})
endif()
install(TARGETS ${FORMICOR_SAMPLE_COLONIES}
    LIBRARY DESTINATION ${FORMICOR_INSTALL_PROGRAM_DIR})

# formicor_install_link(folder name target): installs folder/name, a
# symbolic link to target (relative to folder).
function(formicor_install_link folder name target)
    install(CODE "
        set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}\")
        message(STATUS \"Installing: \${folder}/${name}\")
        file(MAKE_DIRECTORY \"\${folder}\")
        file(CREATE_LINK \"${target}\" \"\${folder}/${name}\" SYMBOLIC)
    ")
endfunction()

# The programs find their folder through the resolved path of their own
# executable, so a link in bin/ still lists the plug-ins of lib/formicor.
cmake_path(RELATIVE_PATH FORMICOR_INSTALL_PROGRAM_DIR
    BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
    OUTPUT_VARIABLE FORMICOR_PROGRAM_DIR_FROM_BIN)
foreach(program ${FORMICOR_INSTALLED_PROGRAMS})
    formicor_install_link(${CMAKE_INSTALL_BINDIR} ${program}
        ${FORMICOR_PROGRAM_DIR_FROM_BIN}/${program})
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/include/formicor/plugin_api.h
    ${PROJECT_SOURCE_DIR}/colonies/ant_kit.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/formicor)
set(FORMICOR_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/formicor)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${FORMICOR_INSTALL_SHARE_DIR}
    FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/slurm-tournament.sbatch
    DESTINATION ${FORMICOR_INSTALL_SHARE_DIR}/scripts)
# share/formicor/include leads to the installed headers, and the samples'
# header ant_kit.h stands beside their sources as it does in the source tree.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_INCLUDEDIR
    BASE_DIRECTORY ${FORMICOR_INSTALL_SHARE_DIR}
    OUTPUT_VARIABLE FORMICOR_INCLUDE_DIR_FROM_SHARE)
formicor_install_link(${FORMICOR_INSTALL_SHARE_DIR} include ${FORMICOR_INCLUDE_DIR_FROM_SHARE})
formicor_install_link(${FORMICOR_INSTALL_SHARE_DIR}/colonies ant_kit.h
    ../include/formicor/ant_kit.h)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sdk/rust ${PROJECT_SOURCE_DIR}/sdk/pascal
    DESTINATION ${FORMICOR_INSTALL_SHARE_DIR}/sdk
    PATTERN target EXCLUDE)
# The figures of the header as the C compiler sees them, which the Rust
# crate's tests compare with its own.
install(FILES ${PROJECT_SOURCE_DIR}/sdk/record_layout.c DESTINATION ${FORMICOR_INSTALL_SHARE_DIR}/sdk)
# The bridge is built by an author's own compiler line, so its tree build
# file stays behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sdk/python
    DESTINATION ${FORMICOR_INSTALL_SHARE_DIR}/sdk
    FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.py")
foreach(sample ${FORMICOR_SAMPLE_COLONIES})
    get_target_property(sources ${sample} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(c|cpp)$")
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/colonies/)
    install(FILES ${sources} DESTINATION ${FORMICOR_INSTALL_SHARE_DIR}/colonies)
endforeach()

# The package.
set_target_properties(formicor_plugin_api PROPERTIES EXPORT_NAME plugin_api)
install(TARGETS formicor_plugin_api EXPORT FormicorTargets)
install(EXPORT FormicorTargets
    NAMESPACE Formicor::
    DESTINATION ${FORMICOR_INSTALL_PACKAGE_DIR})
configure_package_config_file(
    ${CMAKE_CURRENT_LIST_DIR}/FormicorConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/FormicorConfig.cmake
    INSTALL_DESTINATION ${FORMICOR_INSTALL_PACKAGE_DIR}
    PATH_VARS FORMICOR_INSTALL_PROGRAM_DIR)
# The package serves colonies of any architecture, 32-bit Windows DLLs built
# with its toolchain file among them: the header is the same for all.
write_basic_package_version_file(
    ${CMAKE_CURRENT_BINARY_DIR}/FormicorConfigVersion.cmake
    COMPATIBILITY SameMajorVersion
    ARCH_INDEPENDENT)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/FormicorConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/FormicorConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/FormicorColony.cmake
    ${CMAKE_CURRENT_LIST_DIR}/toolchain-i686-w64-mingw32.cmake
    DESTINATION ${FORMICOR_INSTALL_PACKAGE_DIR})
