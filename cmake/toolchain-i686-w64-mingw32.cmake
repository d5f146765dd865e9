# Cross-compiles for 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686).
# The posix flavour of the compilers gives the full C++ thread library.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(FORMICOR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${FORMICOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FORMICOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FORMICOR_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FORMICOR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs and plug-ins carry their own runtime: no MinGW DLLs beside them.
set(FORMICOR_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${FORMICOR_MINGW_STATIC_RUNTIME})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${FORMICOR_MINGW_STATIC_RUNTIME})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${FORMICOR_MINGW_STATIC_RUNTIME})

# Installed with the Formicor package (lib/cmake/Formicor/), it leads
# find_package(Formicor) to the package beside it: a colony for Windows is
# configured with this file alone.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/FormicorConfig.cmake)
    set(Formicor_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE PATH "The Formicor package")
endif()
