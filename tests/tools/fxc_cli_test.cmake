# Runs zv_fxc on broken sources (it must fail, say "file:line: error:", and leave no output)
# and on one that includes a header through -I (its depfile names the header).
set(src ${WORK}/broken.fx)
set(out ${WORK}/broken.fxo)
file(WRITE ${src} "float A = 1;\n\ntechnique T { pass { CullMode = Sideways; } }\n")
file(REMOVE ${out})
execute_process(COMMAND ${FXC} ${src} ${out} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "zv_fxc accepted a broken source")
endif()
if(NOT err MATCHES "broken.fx:3: error: 'Sideways' is not a value of state CullMode")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(EXISTS ${out})
  message(FATAL_ERROR "zv_fxc wrote output for a broken source")
endif()

# An include from an -I folder: the output is written and the depfile names the header.
file(WRITE ${WORK}/inc/shared.fxh "float Shared = 1;\n")
file(WRITE ${WORK}/uses_header.fx "#include \"shared.fxh\"\ntechnique T { pass { CullMode = None; } }\n")
file(REMOVE ${WORK}/uses_header.fxo ${WORK}/uses_header.d)
execute_process(COMMAND ${FXC} -I ${WORK}/inc --depfile ${WORK}/uses_header.d ${WORK}/uses_header.fx
                        ${WORK}/uses_header.fxo RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/uses_header.fxo)
  message(FATAL_ERROR "zv_fxc failed on an include from -I: ${err}")
endif()
file(READ ${WORK}/uses_header.d deps)
if(NOT deps MATCHES "uses_header.fxo: .*uses_header.fx .*inc/shared.fxh")
  message(FATAL_ERROR "unexpected depfile: ${deps}")
endif()

# A fault in a header is reported at the header's own file and line.
file(WRITE ${WORK}/inc/broken.fxh "float Fine;\nfloot Broken;\n")
file(WRITE ${WORK}/uses_broken.fx "#include \"broken.fxh\"\n")
execute_process(COMMAND ${FXC} -I ${WORK}/inc ${WORK}/uses_broken.fx ${WORK}/uses_broken.fxo
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "inc/broken.fxh:2: error: unknown type 'floot'")
  message(FATAL_ERROR "unexpected result for a broken header (${rc}): ${err}")
endif()
