# Builds the .deb of this build into an empty folder:
#   cmake -DCPACK=... -DCONFIG=<build>/CPackConfig.cmake -DOUTPUT=<folder> -P BuildDeb.cmake
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -G DEB -B "${OUTPUT}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed (${result})")
endif()
file(GLOB debs "${OUTPUT}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${OUTPUT}, found: ${debs}")
endif()
