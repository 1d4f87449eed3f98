# Every target of the project is built with the same strict warnings; they
# stop the build only with GALLERY_WARNINGS_AS_ERRORS (the presets and CI).
# The flags are the compiler's own: a compiler of neither family below gets
# none, rather than options it would refuse.
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  add_compile_options(-Wall -Wextra)
  if(GALLERY_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
  endif()
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
  add_compile_options(/W4)
  if(GALLERY_WARNINGS_AS_ERRORS)
    add_compile_options(/WX)
  endif()
endif()
