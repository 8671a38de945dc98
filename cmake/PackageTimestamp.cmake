# SPDX-License-Identifier: MIT
# Read by cpack before it builds a package: every time stamp in the package is SOURCE_DATE_EPOCH,
# which is the one given in the environment, else the time of the last commit, else the release
# date of the change log (2026-12-22 00:00 UTC) in a tree without git.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch 1797897600)
    find_program(CALC_GIT git)
    if(CALC_GIT)
        execute_process(COMMAND ${CALC_GIT} -C ${CPACK_CALC_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
            RESULT_VARIABLE git_status)
        if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
            set(epoch ${commit_time})
        endif()
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
