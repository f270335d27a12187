# Checks that a program holds no window code: it needs no Qt Widgets library, and it defines no
# symbol of the skin engine or of the device pages.
#   cmake -DPROGRAM=build/stage/kavixctl -DREADELF=readelf -DNM=nm -P scripts/check-windowless.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT PROGRAM OR NOT READELF OR NOT NM)
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DREADELF=... -DNM=... -P check-windowless.cmake")
endif()

execute_process(COMMAND ${READELF} --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} could not read ${PROGRAM}")
endif()
set(faults 0)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed "${dynamic}")
foreach(entry ${needed})
    if(entry MATCHES "libQt[0-9]*Widgets")
        message(SEND_ERROR "${PROGRAM} needs ${entry}")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()

execute_process(COMMAND ${NM} -C --defined-only ${PROGRAM} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*kavix::(TSkin|TMousePages|TKeyboardPages|TPageSet)[^\n]*" window
       "${symbols}")
list(LENGTH window count)
if(count GREATER 0)
    list(GET window 0 first)
    message(SEND_ERROR "${PROGRAM} defines ${count} symbol(s) of the windows, such as ${first}")
    math(EXPR faults "${faults} + 1")
endif()
if(faults GREATER 0)
    message(FATAL_ERROR "${PROGRAM} holds window code")
endif()
message(STATUS "${PROGRAM} holds no window code")
