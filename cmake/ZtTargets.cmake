# Helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)

# Adds every immediate child folder of the current source folder that has a
# CMakeLists.txt, in name order.
function(zt_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT child MATCHES "^(build|\\.)")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zt_library(<target> [SHARED] SOURCES ... [DEPS ...] [GROUP <group>])
# A static library of one folder. GROUP (e.g. "common") collects it into the
# interface target of that subsystem, zt_<group>.
# SHARED makes a platform library: one shared library per process, installed
# beside the deliverables, exporting only what its headers declare (see
# platform/export.h) and linking every library it calls.
function(zt_library target)
  cmake_parse_arguments(A "SHARED" "GROUP" "SOURCES;DEPS" ${ARGN})
  if(A_SHARED)
    add_library(${target} SHARED ${A_SOURCES})
    set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
    install(TARGETS ${target} LIBRARY DESTINATION ${ZT_INSTALL_LIBDIR})
    # A header of the folder that sets no visibility would declare hidden
    # symbols: links that fail far from the cause, or two copies of a class.
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header IN LISTS headers)
      file(STRINGS ${header} marks REGEX "^#pragma GCC visibility push")
      if(NOT marks)
        message(FATAL_ERROR "${header} sets no visibility: declare its interface between "
                            "\"#pragma GCC visibility push(default)\" and \"pop\" (see platform/export.h)")
      endif()
    endforeach()
  else()
    add_library(${target} STATIC ${A_SOURCES})
  endif()
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  if(A_GROUP)
    set_property(GLOBAL APPEND PROPERTY ZT_GROUP_${A_GROUP} ${target})
  endif()
endfunction()

# Creates zt_<group> as an interface target over the libraries collected so far.
function(zt_group_target group)
  get_property(members GLOBAL PROPERTY ZT_GROUP_${group})
  add_library(zt_${group} INTERFACE)
  target_link_libraries(zt_${group} INTERFACE ${members})
endfunction()

# Seconds a discovered test may take before CTest ends it: a test that
# hangs fails fast. The slowest take a few seconds alone; this leaves room
# for a loaded machine. `ctest --timeout` does not shorten or lengthen it.
set(ZT_TEST_TIMEOUT 60 CACHE STRING "Default time-out of each discovered test, in seconds")

# zt_test(<name> SOURCES ... [DEPS ...] [TIMEOUT <seconds>] [PROPERTIES ...])
# A GoogleTest program test_<name>; each test case becomes a CTest test
# with the default time-out, or TIMEOUT for a program whose tests need more.
function(zt_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT ${ZT_TEST_TIMEOUT})
  endif()
  add_executable(test_${name} ${A_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
                       PROPERTIES ${A_PROPERTIES} TIMEOUT ${A_TIMEOUT})
endfunction()

# zt_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program bench_<name>.
function(zt_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(bench_${name} ${A_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# zt_version_stamp(<target> [VERSION a.b.c.d])
# Embeds the module's version record (the "zt_version" ELF section) that
# OsVersionStamp reads back from the module's file.
function(zt_version_stamp target)
  cmake_parse_arguments(A "" "VERSION" "" ${ARGN})
  if(NOT A_VERSION)
    set(A_VERSION ${PROJECT_VERSION}.0)
  endif()
  string(REPLACE "." ";" parts ${A_VERSION})
  list(GET parts 0 ZT_V_MAJOR)
  list(GET parts 1 ZT_V_MINOR)
  list(GET parts 2 ZT_V_BUILD)
  list(GET parts 3 ZT_V_REVISION)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.c)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_record.c.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# zt_fuzz(<name> SOURCES ... [DEPS ...] [CORPUS <dir>] [RUNS <n>])
# A fuzz target (a file defining LLVMFuzzerTestOneInput). With clang and
# -DZT_FUZZ=ON it links libFuzzer and is run for a bounded number of inputs
# and at most ZT_FUZZ_SECONDS;
# otherwise it links our deterministic driver, which feeds the corpus and
# mutations of it. Either way CTest runs it as fuzz_<name>.
function(zt_fuzz name)
  cmake_parse_arguments(A "" "CORPUS;RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  add_executable(fuzz_${name} ${A_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${A_DEPS})
  set(corpus "")
  if(A_CORPUS)
    set(corpus ${A_CORPUS})
  endif()
  if(ZT_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer adds what it finds to its first folder: one in the build tree,
    # so the committed corpus stays as it is. Bounded in inputs and seconds.
    set(found ${CMAKE_BINARY_DIR}/fuzz_corpus/${name})
    file(MAKE_DIRECTORY ${found})
    add_test(NAME fuzz_${name}
             COMMAND fuzz_${name} -runs=${A_RUNS} -max_total_time=${ZT_FUZZ_SECONDS}
                     -rss_limit_mb=2048 ${found} ${corpus})
  else()
    target_sources(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_driver.cpp)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${A_RUNS} ${corpus})
  endif()
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 600 LABELS fuzz)
  add_dependencies(fuzz_all fuzz_${name})
endfunction()

# zt_resources(<target> <script>): compiles the resource script into the
# program or shared library target. A program's are the program's module's
# resources; a shared library's belong to the library's own module handle,
# apart from the program's, and go when it is unloaded.
function(zt_resources target script)
  get_filename_component(name ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_resources.cpp)
  # A script made at configure time is named by its full path.
  if(NOT IS_ABSOLUTE ${script})
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    set(mode --shared-source)
  else()
    set(mode --source)
  endif()
  add_custom_command(OUTPUT ${out}
                     COMMAND zt_rc ${script} ${mode} ${out}
                     DEPENDS zt_rc ${script}
                     COMMENT "Compiling resources ${script}")
  target_sources(${target} PRIVATE ${out})
endfunction()

# zt_resource_library(<file> <script> [BESIDE <target>]): a resource library
# (data only) made from the script, written beside the target's file.
function(zt_resource_library file script)
  cmake_parse_arguments(A "" "BESIDE" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${file})
  # A script made at configure time is named by its full path.
  if(NOT IS_ABSOLUTE ${script})
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  endif()
  add_custom_command(OUTPUT ${out}
                     COMMAND zt_rc ${script} --library ${out}
                     DEPENDS zt_rc ${script}
                     COMMENT "Compiling resource library ${file}")
  add_custom_target(${file}_resource_library ALL DEPENDS ${out})
  if(A_BESIDE)
    add_dependencies(${A_BESIDE} ${file}_resource_library)
  endif()
endfunction()
