# Every target of the project is built with the same strict warnings; they
# stop the build only with GALLERY_WARNINGS_AS_ERRORS (the presets and CI).
add_compile_options(-Wall -Wextra)
if(GALLERY_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
