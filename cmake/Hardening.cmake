# SPDX-License-Identifier: MIT
# calc_hardening: the protections Debian's dpkg-buildflags gives a package by default, for the
# program that is shipped and the libraries it is made of. Each flag is used only where the
# compiler and linker take it, so cross and Windows builds of the same tree get what their target
# has and nothing more. On in optimised builds (_FORTIFY_SOURCE needs optimisation); off under the
# sanitizers, which bring checks of their own and intercept the functions fortification replaces.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(CALC_HARDENING "Build the shipped program with dpkg-buildflags' hardening" ON)

add_library(calc_hardening INTERFACE)
if(NOT CALC_HARDENING OR CALC_SANITIZE OR CALC_FUZZ)
    return()
endif()
set(calc_optimised $<NOT:$<CONFIG:Debug>>)

# The stack protector needs a support library on some targets (libssp with MinGW): test that a
# program with a protected buffer both compiles and links.
function(calc_check_stack_protector result)
    set(CMAKE_REQUIRED_FLAGS -fstack-protector-strong)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fstack-protector-strong)
    check_cxx_source_compiles("
        #include <cstring>
        int main(int argc, char **argv) { char b[64]; std::strcpy(b, argv[argc - 1]); return b[0]; }
        " ${result})
endfunction()
calc_check_stack_protector(CALC_HAVE_STACK_PROTECTOR)
if(CALC_HAVE_STACK_PROTECTOR)
    target_compile_options(calc_hardening INTERFACE -fstack-protector-strong)
    target_link_options(calc_hardening INTERFACE -fstack-protector-strong)
endif()

# Fortified string and memory functions are a glibc feature.
check_cxx_source_compiles("
    #include <cstdio>
    #ifndef __GLIBC__
    #error not glibc
    #endif
    int main() { return 0; }
    " CALC_HAVE_GLIBC)
if(CALC_HAVE_GLIBC)
    target_compile_options(calc_hardening INTERFACE
        $<${calc_optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
endif()

foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "CALC_HAVE${flag}" have)
    check_cxx_compiler_flag(${flag} ${have})
    if(${have})
        target_compile_options(calc_hardening INTERFACE ${flag})
    endif()
endforeach()

# Read-only relocations bound at start-up: ELF linkers only.
check_linker_flag(CXX "LINKER:-z,relro,-z,now" CALC_HAVE_BINDNOW)
if(CALC_HAVE_BINDNOW)
    target_link_options(calc_hardening INTERFACE "LINKER:-z,relro,-z,now")
endif()

check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set_property(TARGET calc_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
endif()
