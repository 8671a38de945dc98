# SPDX-License-Identifier: MIT
# calc_left_out(TEXT): says that a test (or a tool the tests need) is left out of this build
# because something it needs is missing. A notice scrolls past unseen, so a build that is meant
# to run every test (the ci preset sets CALC_REQUIRE_EVERY_TEST) fails its configure instead.
option(CALC_REQUIRE_EVERY_TEST "Fail the configure when a test would be left out" OFF)

function(calc_left_out text)
    if(CALC_REQUIRE_EVERY_TEST)
        message(SEND_ERROR "${text} (CALC_REQUIRE_EVERY_TEST is on: install what is missing)")
    else()
        message(STATUS "${text}")
    endif()
endfunction()
