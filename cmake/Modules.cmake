# One static library per engine module, built from every source in its folder, so a module can grow
# without anyone touching a shared list.
function(kv_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  # The browser build takes a module's web/ twins in place of the native files of the same name.
  if(KV_WEB AND IS_DIRECTORY ${dir}/web)
    file(GLOB _web_sources CONFIGURE_DEPENDS ${dir}/web/*.cpp)
    foreach(_web ${_web_sources})
      get_filename_component(_base ${_web} NAME)
      list(REMOVE_ITEM _sources ${dir}/${_base})
    endforeach()
    list(APPEND _sources ${_web_sources})
  endif()
  if(NOT _sources)
    # A module still being written: headers only for now.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KV_SOURCE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${name} INTERFACE KV_ASSET_DIR="${KV_ASSET_DIR}")
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${KV_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC KV_ASSET_DIR="${KV_ASSET_DIR}")
endfunction()

# One test executable per folder of tests/, registered case by case with CTest.
function(kv_test_dir name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources} ${KV_SOURCE_ROOT}/tests/support/LeakChecks.cpp
                         ${KV_SOURCE_ROOT}/tests/support/TempHome.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock ${CMAKE_DL_LIBS})
  target_compile_definitions(${name} PRIVATE KV_TESTDATA_DIR="${KV_SOURCE_ROOT}/tests/data"
                                             KV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
