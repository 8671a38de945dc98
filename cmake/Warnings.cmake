# SPDX-License-Identifier: MIT
# Every target of the project links calc_warnings, so warnings are set in one place.
add_library(calc_warnings INTERFACE)
target_compile_options(calc_warnings INTERFACE -Wall -Wextra -Wpedantic
    -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Woverloaded-virtual)
if(CALC_WERROR)
    target_compile_options(calc_warnings INTERFACE -Werror)
endif()
