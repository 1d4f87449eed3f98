# The stand-in engine libraries of the foundation tests, for Linux (.so, a
# version script for the exports) and for Windows (.dll, a module
# definition file). Each is TestEngine.cpp with its own list of exported
# names, taken from the interface list: complete, called-only, no-version,
# version-zero and one without each called name.
#
# add_stand_in_engines(<target prefix> <folder>) sets test_engine_targets in
# the caller's scope.
function(add_stand_in_engines prefix engines_dir)
  set(called_names ${GALLERY_ENGINE_OPERATIONS})
  set(uncalled_names ${GALLERY_ENGINE_NAMES_ONLY})
  set(targets "")
  # engine(<name> <version> <exported names...>)
  macro(engine name version)
    set(file_name ${name}${CMAKE_SHARED_MODULE_SUFFIX})
    set(names ${ARGN})
    string(MAKE_C_IDENTIFIER "${prefix}_engine_${file_name}" target)
    add_library(${target} MODULE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TestEngine.cpp)
    if(WIN32)
      set(exports_file ${CMAKE_CURRENT_BINARY_DIR}/exports/${file_name}.def)
      list(JOIN names "\n  " exports)
      file(WRITE ${exports_file} "EXPORTS\n  TestEngineLastCall DATA\n  ${exports}\n")
      target_sources(${target} PRIVATE ${exports_file})
    else()
      set(exports_file ${CMAKE_CURRENT_BINARY_DIR}/exports/${file_name}.map)
      list(JOIN names ";\n    " globals)
      file(WRITE ${exports_file}
        "{\n  global:\n    TestEngineLastCall;\n    ${globals};\n  local: *;\n};\n")
      target_link_options(${target} PRIVATE "LINKER:--version-script=${exports_file}")
      set_target_properties(${target} PROPERTIES LINK_DEPENDS ${exports_file})
    endif()
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE TEST_ENGINE_VERSION=${version})
    set_target_properties(${target} PROPERTIES
      PREFIX "" SUFFIX "" OUTPUT_NAME ${file_name}
      LIBRARY_OUTPUT_DIRECTORY ${engines_dir}
      RUNTIME_OUTPUT_DIRECTORY ${engines_dir})
    list(APPEND targets ${target})
  endmacro()

  engine(complete 1 DLL_ver ${called_names} ${uncalled_names})
  engine(called-only 1 DLL_ver ${called_names})
  engine(no-version 1 ${called_names} ${uncalled_names})
  engine(version-zero 0 DLL_ver ${called_names} ${uncalled_names})
  foreach(missing IN LISTS called_names)
    set(kept ${called_names})
    list(REMOVE_ITEM kept ${missing})
    engine(without-${missing} 1 DLL_ver ${kept} ${uncalled_names})
  endforeach()
  set(test_engine_targets ${targets} PARENT_SCOPE)
endfunction()
