# SPDX-License-Identifier: MIT
# The arithmetic needs a 64-bit-significand binary floating-point format. On x86-64 `long double`
# is the x87 extended format; refuse other platforms here rather than compute other counts.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, \"not x87 extended\");
int main() { return 0; }
" CALC_HAVE_X87_LONG_DOUBLE)
if(NOT CALC_HAVE_X87_LONG_DOUBLE)
    message(FATAL_ERROR
        "Calculadora's arithmetic needs `long double` to be the 64-bit-significand extended "
        "format (x86-64). This compiler's `long double` is another format.")
endif()
