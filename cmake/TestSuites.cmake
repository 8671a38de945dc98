# SPDX-License-Identifier: MIT
# calc_discover_test_suites(TARGET [PROPERTIES ...]): one CTest entry for each GoogleTest suite
# of TARGET, named after the suite and running all its cases in one process. For the quick
# tests: a process for each case costs more than most cases themselves. Like
# gtest_discover_tests, it lists the suites after each build, through the cross-compiling
# emulator if there is one, and CTest reads the list when it runs.
set(CALC_LIST_TEST_SUITES ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(calc_discover_test_suites target)
    cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
    # The properties are written to a file of their own, as a list does not survive a command
    # line.
    file(GENERATE OUTPUT ${base}_settings.cmake CONTENT
        "set(executable [==[$<TARGET_FILE:${target}>]==])
set(emulator [==[$<TARGET_PROPERTY:${target},CROSSCOMPILING_EMULATOR>]==])
set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(properties [==[${ARG_PROPERTIES}]==])
")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D SETTINGS=${base}_settings.cmake -D OUTPUT=${base}.cmake
            -P ${CALC_LIST_TEST_SUITES}
        BYPRODUCTS ${base}.cmake
        VERBATIM)
    # Until the program is built, CTest shows one entry that says so, as gtest_discover_tests does.
    file(WRITE ${base}_include.cmake
        "if(EXISTS [==[${base}.cmake]==])\n"
        "    include([==[${base}.cmake]==])\n"
        "else()\n"
        "    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
