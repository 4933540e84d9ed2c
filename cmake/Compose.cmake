# Show documents composed at build time from scene descriptions (*.scene; the format is
# in tools/compose/scene_composer.h) by the native tree's composer, zv_compose.

# zv_compose_document(OUTPUT DESCRIPTION... [DEFINE NAME=VALUE ...] [SUMMARY FILE]
#                     [DEPENDS FILE-OR-TARGET ...])
# Composes OUTPUT from the descriptions, read in order (relative to the calling folder or
# absolute). Every description may use ${source} (the source tree), ${made} (the images
# and regions files that content/ paints) and ${effects} (the compiled effects), and
# ${NAME} of each DEFINE. The files the composer reads are dependencies through its
# depfile; the content it embeds is made first (the target zv_document_content, which
# every file a description embeds from content/ belongs to), and DEPENDS adds what else
# must be made before (a test's own pictures or sounds). SUMMARY writes the slides and
# their objects' areas as JSON, for the end-to-end tests.
function(zv_compose_document output)
  cmake_parse_arguments(ARG "" "SUMMARY" "DEFINE;DEPENDS" ${ARGN})
  zv_host_tool(composer zv_compose)
  set(descriptions "")
  foreach(d IN LISTS ARG_UNPARSED_ARGUMENTS)
    get_filename_component(d ${d} ABSOLUTE)
    list(APPEND descriptions ${d})
  endforeach()
  set(defines -D source=${CMAKE_SOURCE_DIR} -D made=${CMAKE_BINARY_DIR}/content/made
              -D effects=${CMAKE_BINARY_DIR}/effects)
  foreach(d IN LISTS ARG_DEFINE)
    list(APPEND defines -D ${d})
  endforeach()
  set(outputs ${output})
  set(summary "")
  if(ARG_SUMMARY)
    list(APPEND outputs ${ARG_SUMMARY})
    set(summary --summary ${ARG_SUMMARY})
  endif()
  get_filename_component(name ${output} NAME)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${composer} ${output} ${descriptions} ${defines} --depfile ${output}.d ${summary}
    DEPENDS ${descriptions} ${composer} zv_document_content ${ARG_DEPENDS}
    DEPFILE ${output}.d
    COMMENT "Composing ${name}"
    VERBATIM)
endfunction()
