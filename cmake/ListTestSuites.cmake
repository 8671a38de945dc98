# SPDX-License-Identifier: MIT
# Run by calc_discover_test_suites after a build (cmake -D SETTINGS=... -D OUTPUT=... -P): asks
# the test program for its suites and writes OUTPUT, which adds one CTest entry per suite.
include(${SETTINGS})
execute_process(COMMAND ${emulator} ${executable} --gtest_list_tests
    WORKING_DIRECTORY ${working_directory}
    TIMEOUT 60
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${executable} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# A suite's line has no indent and ends its name with a full stop ("Suite." or "Prefix/Suite.",
# perhaps followed by "  # TypeParam = ..."); the cases under it are indented.
set(quoted "")
foreach(property IN LISTS properties)
    string(APPEND quoted " [==[${property}]==]")
endforeach()
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite ${CMAKE_MATCH_1})
        string(APPEND script
            "add_test([==[${suite}]==] ${emulator} [==[${executable}]==]"
            " [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES"
            " WORKING_DIRECTORY [==[${working_directory}]==]${quoted})\n")
    endif()
endforeach()
file(WRITE ${OUTPUT} "${script}")
