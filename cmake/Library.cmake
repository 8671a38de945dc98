# SPDX-License-Identifier: MIT
# calc_add_library(NAME [DETAIL] SOURCES ...): one layer of the program, the static library
# Calc::NAME in C++20, built with the project's warnings, that exports its include/ folder and
# keeps its src/ folder to itself. DETAIL adds Calc::NAME_detail, which shows src/ as well, for
# the layer's own tests.
function(calc_add_library name)
    cmake_parse_arguments(ARG "DETAIL" "" "SOURCES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    add_library(Calc::${name} ALIAS ${name})
    target_include_directories(${name}
        PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
        PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_link_libraries(${name} PRIVATE calc_warnings)
    if(ARG_DETAIL)
        add_library(${name}_detail INTERFACE)
        add_library(Calc::${name}_detail ALIAS ${name}_detail)
        target_include_directories(${name}_detail INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${name}_detail INTERFACE ${name})
    endif()
endfunction()
