# SPDX-License-Identifier: MIT
# Builds in different folders make the same bytes: file names that the compiler writes into
# objects (__FILE__, debug information) are given relative to the source and build folders. The
# build folder is mapped last so that it wins when it lies inside the source folder.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-ffile-prefix-map=a=b CALC_HAVE_FILE_PREFIX_MAP)
if(CALC_HAVE_FILE_PREFIX_MAP)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
        -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()
