# Installs a build into a scratch prefix and follows every relative link of
# every installed Markdown document: each leads to an installed file or
# folder, and the same link of the document in the source tree leads to one
# there. Every document of docs/ is installed.
#
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch>
#         -P installed_links.cmake
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
set(share ${prefix}/share/formicor)
file(REMOVE_RECURSE ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}\n${errors}")
endif()

file(GLOB source_documents RELATIVE ${SOURCE_DIR}/docs ${SOURCE_DIR}/docs/*.md)
foreach(document ${source_documents})
    if(NOT EXISTS ${share}/docs/${document})
        message(FATAL_ERROR "docs/${document} is not installed in ${share}/docs")
    endif()
endforeach()

# The relative targets of the inline links and pictures of a document
# ("[text](target)", "![text](target)"), without their #anchors; links with a
# scheme (https:, mailto:) and links within the document are left out.
function(relative_links document out)
    file(READ ${document} text)
    # A list element may not begin with "]": mark the links another way.
    string(REPLACE "](" " link-to:" text "${text}")
    string(REGEX MATCHALL " link-to:[^) ]+" links "${text}")
    set(targets "")
    foreach(link ${links})
        string(SUBSTRING "${link}" 9 -1 target)
        string(REGEX REPLACE "#.*" "" target "${target}")
        if(target STREQUAL "" OR target MATCHES "^[a-z]+:")
            continue()
        endif()
        list(APPEND targets ${target})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Each broken link, as "document: target".
set(broken "")
set(followed 0)
file(GLOB_RECURSE documents ${prefix}/*.md)
foreach(document ${documents})
    get_filename_component(folder ${document} DIRECTORY)
    relative_links(${document} targets)
    foreach(target ${targets})
        math(EXPR followed "${followed} + 1")
        if(NOT EXISTS ${folder}/${target})
            list(APPEND broken "${document}: ${target}")
        endif()
        # The same link from the document's place in the source tree.
        file(RELATIVE_PATH place ${share} ${document})
        if(place MATCHES "^docs/" AND NOT EXISTS ${SOURCE_DIR}/docs/${target})
            list(APPEND broken "${SOURCE_DIR}/${place} in the source tree: ${target}")
        endif()
    endforeach()
endforeach()
list(JOIN broken "\n" broken)
if(NOT broken STREQUAL "")
    message(FATAL_ERROR "links that lead nowhere:\n${broken}")
endif()

# The guide's links to plugin_api.h and to the samples' ant_kit.h lead to the
# installed headers themselves.
foreach(link include/formicor/plugin_api.h colonies/ant_kit.h)
    get_filename_component(header ${link} NAME)
    file(REAL_PATH ${share}/${link} linked)
    file(REAL_PATH ${prefix}/include/formicor/${header} installed)
    if(NOT linked STREQUAL installed)
        message(FATAL_ERROR "share/formicor/${link} leads to ${linked}, not to ${installed}")
    endif()
endforeach()
if(followed LESS 50)
    message(FATAL_ERROR "only ${followed} links found in:\n${documents}")
endif()
message(STATUS "${followed} links followed in the installed documents")
