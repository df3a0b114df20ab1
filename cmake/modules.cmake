# One static library per folder of src/. Every .cpp in the folder (and below it)
# belongs to the library, except the program entry points under entry/.
# The arguments after the folder are target_link_libraries arguments: modules
# the library builds on go PUBLIC, outside libraries that only this layer may
# include go PRIVATE (their folders then stay off every other module's search
# path). Which files may include SDL and GL headers at all is checked over the
# sources and the compiler's dependency files by tests/fence.
function(krv_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/${dir}/entry/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${ARGN})
endfunction()


# One test program per folder of tests/, run through ctest. Tests labelled "gl"
# need a display (they run under Xvfb) and are left out of the sanitizer run.
function(krv_test_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target krv_test_${dir})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE krv_sim GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    KRV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KRV_BINARY_DIR="${PROJECT_BINARY_DIR}"
    KRV_RUN_DIR="${KRV_RUN_DIR}")
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;KRV_TEST_OUT=${PROJECT_BINARY_DIR}/test-out")
endfunction()
