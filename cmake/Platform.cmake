# SPDX-License-Identifier: MIT
# The arithmetic needs a 64-bit-significand binary floating-point format. On x86-64 `long double`
# is the x87 extended format and the runtime uses it, unless CALC_SOFT_EXTENDED asks for the
# software format; where `long double` is another format, the software format is the only one.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, \"not x87 extended\");
int main() { return 0; }
" CALC_HAVE_X87_LONG_DOUBLE)
option(CALC_SOFT_EXTENDED "Compute in the software 64-bit-significand format, not long double"
    OFF)
if(NOT CALC_HAVE_X87_LONG_DOUBLE AND NOT CALC_SOFT_EXTENDED)
    message(STATUS "long double is not the x87 extended format here: "
        "the arithmetic uses the software 64-bit-significand format")
    set(CALC_SOFT_EXTENDED ON CACHE BOOL
        "Compute in the software 64-bit-significand format, not long double" FORCE)
endif()

# The software format computes in unsigned __int128 where the compiler has it (a faster path),
# and in pairs of 64-bit words everywhere.
check_cxx_source_compiles("
#ifndef __SIZEOF_INT128__
#error no unsigned __int128
#endif
int main() { return 0; }
" CALC_HAVE_INT128)
option(CALC_PORTABLE_UINT128
    "Compute the software format in pairs of 64-bit words even where unsigned __int128 exists" OFF)

# The x87 arithmetic sets its own rounding mode: the compiler must not fold floating-point
# expressions across it. calc_keep_rounding_mode(TARGET) says so where the compiler can.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-frounding-math CALC_HAVE_ROUNDING_MATH)
function(calc_keep_rounding_mode target)
    if(CALC_HAVE_ROUNDING_MATH)
        target_compile_options(${target} PRIVATE -frounding-math)
    endif()
endfunction()
