# Compiler settings shared by every target of a tree.
set(ZV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(WIN32)
  enable_language(RC)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 WINVER=0x0601)
  # The program must need nothing but Windows' own DLLs and DirectX: the MinGW runtime
  # (libgcc, libstdc++, winpthread) goes in statically.
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
else()
  option(ZV_SANITIZE "Build the native tree with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
  if(ZV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Applies the project's warnings to one target.
function(zv_warnings target)
  target_compile_options(${target} PRIVATE ${ZV_WARNINGS})
endfunction()

# zv_family_library(NAME [LINKS libs...]): the library of one half of a scene-object family
# (its device-free core, or its device side) from every .cpp file of the calling folder, so
# that a new class's files need no CMake line.
function(zv_family_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  zv_warnings(${name})
endfunction()
