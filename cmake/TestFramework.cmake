# SPDX-License-Identifier: MIT
# GoogleTest for the tests. A native build uses the installed libraries (libgtest-dev); a cross
# build compiles Debian's googletest sources with the cross compiler instead, as the host's
# libraries are built for the host.
if(CMAKE_CROSSCOMPILING)
    set(CALC_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
        "GoogleTest's sources, built for the target when cross-compiling")
    if(NOT EXISTS ${CALC_GTEST_SOURCE_DIR}/CMakeLists.txt)
        message(FATAL_ERROR "A cross build with tests compiles GoogleTest from its sources: "
            "install Debian's googletest package or set CALC_GTEST_SOURCE_DIR")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${CALC_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)
