# SPDX-License-Identifier: MIT
# cmake -DPROGRAM=calc-eval [-DEMULATOR=...] -DINPUT=FILE -DEXPECTED=FILE -DWORK=DIR -P this
# calc-eval's answers to INPUT must be EXPECTED byte for byte, on every platform. The program
# runs through EMULATOR in a cross build.
set(answers ${WORK}/calc-eval-answers.out)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --separator ,
    INPUT_FILE ${INPUT} OUTPUT_FILE ${answers} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
file(SHA256 ${answers} actual)
file(SHA256 ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
    file(READ ${answers} text)
    message(FATAL_ERROR "the answers in ${answers} differ from ${EXPECTED}:\n${text}")
endif()
