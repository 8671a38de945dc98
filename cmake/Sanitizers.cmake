# SPDX-License-Identifier: MIT
# CALC_SANITIZE builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, stopping
# at the first report. float-cast-overflow is not part of "undefined" but guards the conversion
# of a rounded count to an integer. The options apply to every target of the tree, so that no
# library is left uninstrumented by a target that forgot to ask for them.
option(CALC_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(calc_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
if(CALC_SANITIZE)
    add_compile_options(${calc_sanitizers})
    add_link_options(${calc_sanitizers})
endif()

# CALC_FUZZ adds libFuzzer's coverage instrumentation to every target (clang only) and builds
# the fuzz targets of fuzz/ linked with libFuzzer; it implies the sanitizers.
option(CALC_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(CALC_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "CALC_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    if(NOT CALC_SANITIZE)
        add_compile_options(${calc_sanitizers})
        add_link_options(${calc_sanitizers})
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
