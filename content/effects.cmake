# Effect compilation for the Windows tree: effect sources (content/effects/*.fx) become
# fx_2_0 binaries through the native tree's effect compiler, zv_fxc.

# The folder of the shared effect headers (*.fxh), searched by every `#include` after the
# including file's own folder.
set(ZV_EFFECT_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/effects CACHE INTERNAL "the shared effect headers")

# zv_compile_effect(VAR source): adds the build step that compiles `source` (relative to
# the calling folder, or absolute) to ${CMAKE_BINARY_DIR}/effects/<name>.fxo and stores
# that path in VAR. A target of the calling folder must use the output (as a source,
# an OBJECT_DEPENDS or a DEPENDS of its own custom command). The headers it includes are
# dependencies through the depfile zv_fxc writes.
function(zv_compile_effect var source)
  zv_host_tool(fxc zv_fxc)
  get_filename_component(input ${source} ABSOLUTE)
  get_filename_component(name ${source} NAME_WE)
  set(output ${CMAKE_BINARY_DIR}/effects/${name}.fxo)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/effects
    COMMAND ${fxc} -I ${ZV_EFFECT_INCLUDE_DIR} --depfile ${output}.d ${input} ${output}
    DEPENDS ${input} ${fxc}
    DEPFILE ${output}.d
    COMMENT "Compiling effect ${name}"
    VERBATIM)
  set(${var} ${output} PARENT_SCOPE)
endfunction()
