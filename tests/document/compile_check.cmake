# Compiles SOURCE with -DZV_CASE=CASE (syntax only) and checks the outcome: with EXPECT
# empty the source must compile; otherwise it must fail with EXPECT in the compiler's output.
# cmake -DCOMPILER=... -DROOT=... -DSOURCE=... -DCASE=... [-DEXPECT=regex] -P compile_check.cmake
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${ROOT} -DZV_CASE=${CASE} ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT DEFINED EXPECT OR EXPECT STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the matching registration did not compile:\n${output}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiled; the registration check let it through")
elseif(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "case ${CASE} failed to compile, but not with \"${EXPECT}\":\n${output}")
endif()
