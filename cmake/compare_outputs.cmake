# Runs PROGRAM (with ARGS, through EMULATOR when cross-compiling) and checks
# that its output is the same text as that of OTHER, or as the file REFERENCE
# without its comment lines (those starting with #). Lists are passed with |
# for ; so that they survive the command line.
#   cmake -DPROGRAM=... [-DOTHER=...] [-DREFERENCE=...] [-DEMULATOR=...] [-DARGS=...] -P compare_outputs.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")

function(run_program program result)
    execute_process(COMMAND ${emulator} ${program} ${args}
        OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${program} exited with ${status}:\n${output}")
    endif()
    set(${result} "${output}" PARENT_SCOPE)
endfunction()

run_program("${PROGRAM}" actual)
if(DEFINED OTHER)
    run_program("${OTHER}" expected)
    set(source "${OTHER}")
else()
    file(STRINGS "${REFERENCE}" lines REGEX "^[^#]")
    list(JOIN lines "\n" expected)
    string(APPEND expected "\n")
    set(source "${REFERENCE}")
endif()
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "output of ${PROGRAM}:\n${actual}\ndiffers from ${source}:\n${expected}")
endif()
message(STATUS "same output:\n${actual}")
