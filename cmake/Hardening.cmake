# Linux builds are hardened as Debian hardens its packages' programs: the C
# library's fortified calls where the compiler optimises (they check the
# sizes it knows), and a relocation table made read-only once the program
# is loaded (-z relro -z now, every symbol bound at start). The fuzz
# targets are left as they are, for their sanitizer's own checks.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$"
   AND NOT GALLERY_FUZZING)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
