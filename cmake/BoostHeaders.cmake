# SPDX-License-Identifier: MIT
# The exact reference needs only Boost's header-only libraries (Boost.Multiprecision), so Boost is
# found as headers: the target Calc::boost_headers. They are the same for every architecture and
# a cross build takes the host's; it sees them through a folder that holds only boost/, so that
# no other header of the host's /usr/include can reach a cross compile.
find_path(CALC_BOOST_INCLUDE_DIR boost/multiprecision/cpp_int.hpp PATHS /usr/local/include /usr/include)
if(NOT CALC_BOOST_INCLUDE_DIR)
    message(FATAL_ERROR "The tests need Boost's headers (Debian's libboost-dev): "
        "set CALC_BOOST_INCLUDE_DIR to the folder that holds boost/")
endif()
file(STRINGS ${CALC_BOOST_INCLUDE_DIR}/boost/version.hpp calc_boost_version
    REGEX "^#define BOOST_VERSION [0-9]+")
string(REGEX REPLACE ".* " "" calc_boost_version "${calc_boost_version}")
if(calc_boost_version LESS 107400)
    message(FATAL_ERROR "The tests need Boost 1.74 or later; ${CALC_BOOST_INCLUDE_DIR} holds "
        "${calc_boost_version}")
endif()

add_library(calc_boost_headers INTERFACE)
add_library(Calc::boost_headers ALIAS calc_boost_headers)
if(CMAKE_CROSSCOMPILING)
    set(calc_boost_only ${CMAKE_BINARY_DIR}/boost-headers)
    file(MAKE_DIRECTORY ${calc_boost_only})
    file(CREATE_LINK ${CALC_BOOST_INCLUDE_DIR}/boost ${calc_boost_only}/boost SYMBOLIC)
    target_include_directories(calc_boost_headers SYSTEM INTERFACE ${calc_boost_only})
else()
    target_include_directories(calc_boost_headers SYSTEM INTERFACE ${CALC_BOOST_INCLUDE_DIR})
endif()
