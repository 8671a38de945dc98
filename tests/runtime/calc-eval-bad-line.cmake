# SPDX-License-Identifier: MIT
# cmake -DPROGRAM=calc-eval [-DEMULATOR=...] -DWORK=DIR -P calc-eval-bad-line.cmake
# calc-eval answers the lines up to a bad one, then names it on standard error and exits with 2.
# The program runs through EMULATOR in a cross build.
set(input ${WORK}/calc-eval-bad-line.txt)
file(WRITE ${input} "1\t+\t2\n1 + 2\n3\t+\t4\n")
execute_process(COMMAND ${EMULATOR} ${PROGRAM}
    INPUT_FILE ${input} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT out STREQUAL "3\n")
    message(FATAL_ERROR "standard output: [${out}], expected [3\\n]")
endif()
if(NOT status EQUAL 2)
    message(FATAL_ERROR "exit status ${status}, expected 2")
endif()
if(NOT err MATCHES "^calc-eval: line 2:")
    message(FATAL_ERROR "standard error: [${err}], expected to start with calc-eval: line 2:")
endif()
