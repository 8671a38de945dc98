# SPDX-License-Identifier: MIT
# 64-bit Windows with Debian's mingw-w64 compilers, POSIX threads, every library linked
# statically so that a program runs without the compiler's DLLs; programs built for it, the tests
# among them, run under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
