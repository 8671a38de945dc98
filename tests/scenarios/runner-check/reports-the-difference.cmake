# SPDX-License-Identifier: MIT
# cmake -DPYTHON=python3 -DRUNNER=run-scenarios.py -DCALC_SCRIPT=calc-script
#       -DSCENARIO=wrong-answer.scenario -P reports-the-difference.cmake
# The runner fails the file whose last answer is wrong with exit status 1, and reports that answer
# alone: the line, the answer the file expects and the one calc-script gave. A runner that ends
# on an exception, or a calc-script that crashes, reports something else.
execute_process(COMMAND ${PYTHON} ${RUNNER} ${CALC_SCRIPT} ${SCENARIO}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
set(report "FAIL ${SCENARIO}:5: [2 + 3 = does not show 6] (calc-script --separator ,)
  line 8: key Enter
    expected: {\"display\": \"6\", \"operation\": 1, \"first\": \"2\", \"focus\": \"EDisplay\"}
    actual:   {\"display\": \"5\", \"operation\": 1, \"first\": \"2\", \"focus\": \"EDisplay\"}
")
set(summary "0 of 1 scenario runs passed (1 scenarios in ${SCENARIO})\n")
# What calc-script wrote to its standard error (Qt's notes on its platform) may follow the report.
string(LENGTH "${report}" length)
string(SUBSTRING "${out}" 0 ${length} head)
string(SUBSTRING "${out}" ${length} -1 rest)
string(REGEX REPLACE "^  standard error:\n(    [^\n]*\n)*" "" rest "${rest}")
if(NOT status EQUAL 1 OR NOT head STREQUAL report OR NOT rest STREQUAL summary OR err)
    message(FATAL_ERROR "exit status ${status}, expected 1\nstandard output:\n${out}\n"
        "expected:\n${report}[  standard error: ...]\n${summary}\nstandard error:\n${err}")
endif()
