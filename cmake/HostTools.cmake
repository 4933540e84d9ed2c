# The Windows tree runs tools of the native tree at build time (effect compiler, document
# composer, content generators). ZV_HOST_TOOLS_DIR names the native tree's tools folder.
set(ZV_HOST_TOOLS_DIR "" CACHE PATH "tools folder of the native build tree")

# The host's own Python (Debian's, with PIL and numpy), not one from a user's PATH.
find_program(ZV_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZV_PYTHON)
  find_program(ZV_PYTHON NAMES python3 REQUIRED)
endif()

# zv_host_tool(VAR name): the path of a native tool for use in custom commands.
function(zv_host_tool var name)
  if(NOT WIN32)
    set(${var} $<TARGET_FILE:${name}> PARENT_SCOPE)
    return()
  endif()
  if(NOT ZV_HOST_TOOLS_DIR)
    message(FATAL_ERROR "ZV_HOST_TOOLS_DIR is not set: build the native tree first (scripts/build.sh does both)")
  endif()
  find_program(_tool_${name} NAMES ${name} PATHS ${ZV_HOST_TOOLS_DIR} PATH_SUFFIXES bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _tool_${name})
    message(FATAL_ERROR "host tool ${name} not found under ${ZV_HOST_TOOLS_DIR}")
  endif()
  set(${var} ${_tool_${name}} PARENT_SCOPE)
endfunction()
