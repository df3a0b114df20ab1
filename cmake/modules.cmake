set(KRV_FENCE_DIR ${PROJECT_SOURCE_DIR}/cmake/fence)

# One static library per folder of src/. Every .cpp in the folder (and below it)
# belongs to the library, except the program entry points under src/shell/entry/.
# The arguments after the folder are target_link_libraries arguments: modules
# the library builds on go PUBLIC, outside libraries that only this layer may
# include go PRIVATE (their headers then stay out of every other module).
function(krv_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/shell/entry/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${ARGN})
  # Above the platform and render layers, headers of the same names as SDL's
  # and GL's come first on the search path and stop the build.
  if(NOT name MATCHES "^krv_(platform|render)$")
    target_include_directories(${name} BEFORE PRIVATE ${KRV_FENCE_DIR})
  endif()
endfunction()

# The build check: a one-line source that includes HEADER, compiled exactly as
# a source of the module LIBRARY would be, must fail, either on the fence or
# because the header is not on the module's search path at all (SDL's own
# folder only reaches the modules that link SDL privately). Each check is a
# ctest test that builds that object.
function(krv_header_fence library header)
  string(MAKE_C_IDENTIFIER "${library}_${header}" id)
  set(source ${CMAKE_BINARY_DIR}/fence/${id}.cpp)
  file(WRITE ${source} "#include <${header}>\n")
  add_library(krv_fence_${id} OBJECT EXCLUDE_FROM_ALL ${source})
  target_include_directories(krv_fence_${id} PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
  target_link_libraries(krv_fence_${id} PRIVATE $<TARGET_PROPERTY:${library},LINK_LIBRARIES>)
  add_test(NAME fence.${id} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target krv_fence_${id})
  set_tests_properties(fence.${id} PROPERTIES
    PASS_REGULAR_EXPRESSION "belong to src/platform and src/render only|${header}: No such file"
    LABELS fence)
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
  target_link_libraries(${target} PRIVATE krv_shell GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    KRV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KRV_BINARY_DIR="${PROJECT_BINARY_DIR}"
    KRV_RUN_DIR="${KRV_RUN_DIR}")
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;KRV_TEST_OUT=${PROJECT_BINARY_DIR}/test-out")
endfunction()
