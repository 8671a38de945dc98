# SPDX-License-Identifier: MIT
# CALC_SANITIZE builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, stopping
# at the first report. float-cast-overflow is not part of "undefined" but guards the conversion
# of a rounded count to an integer. The options apply to every target of the tree, so that no
# library is left uninstrumented by a target that forgot to ask for them.
option(CALC_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(CALC_SANITIZE)
    set(calc_sanitizers -fsanitize=address,undefined,float-cast-overflow
        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${calc_sanitizers})
    add_link_options(${calc_sanitizers})
endif()
