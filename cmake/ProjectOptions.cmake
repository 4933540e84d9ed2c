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
