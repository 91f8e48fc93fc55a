# Configures the project in a scratch folder with OSTRAVEL_DIGITS=${DIGITS};
# passes when the configure step fails and its message says ${EXPECTED}.
#   cmake -DSOURCE=... -DSCRATCH=... -DGENERATOR=... -DDIGITS=... -DEXPECTED=... -P expect_size_refused.cmake
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" -G "${GENERATOR}" "-DOSTRAVEL_DIGITS=${DIGITS}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
file(REMOVE_RECURSE "${SCRATCH}")

if(status EQUAL 0)
  message(FATAL_ERROR "OSTRAVEL_DIGITS=${DIGITS} was accepted:\n${out}")
endif()
# CMake wraps its messages; compare with the line breaks and indents undone.
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
string(FIND "${flat}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "OSTRAVEL_DIGITS=${DIGITS} was refused without saying \"${EXPECTED}\":\n${out}")
endif()
