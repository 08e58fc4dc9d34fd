# kx_add_test(<name> [SOURCES files...] [LIBS libs...] [LABELS labels...] [ENV vars...])
# One executable per test class; the source defaults to <name>.cpp beside the
# calling CMakeLists.txt. Every test runs under a UTF-8 locale with its own
# temporary home, so no user's data is touched.
#
# Under the thread sanitizer, accesses made inside interceptors (free, memcpy)
# are ignored: Qt is not instrumented, so a shared string or list that Qt
# frees after its own atomic reference count dropped would look like a race.
# Synchronisation through the interceptors still counts.
function(kx_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${name}.cpp)
  endif()
  # Shared test tools are compiled once, in their library.
  get_property(kit GLOBAL PROPERTY KX_TEST_KIT_SOURCES)
  set(sources "")
  set(uses_kit OFF)
  foreach(source IN LISTS T_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    if(path IN_LIST kit)
      set(uses_kit ON)
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE Qt5::Test kx_test_fixtures ${T_LIBS})
  # QTest::qExec is routed through the fixtures' KXTestMessageHandler, which
  # keeps other threads' log lines out of Qt Test's logger while it moves
  # from one test function to the next.
  target_link_options(${name} PRIVATE "LINKER:--wrap=_ZN5QTest5qExecEP7QObjectiPPc")
  if(uses_kit)
    target_link_libraries(${name} PRIVATE kx_business_test_kit)
  endif()
  kx_test_code(${name})
  # The generated moc collection is usually empty: loading the large test
  # header image for it costs seconds per test, so it compiles without.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  add_test(NAME ${name} COMMAND ${name})
  kx_test_environment(env)
  list(APPEND env ${T_ENV})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# kx_test_environment(<variable>)
# The environment every test runs in, as a list for the ENVIRONMENT test
# property: a UTF-8 locale, the offscreen platform, the fixtures folder and
# the sanitizers' suppressions. For a test added without kx_add_test.
function(kx_test_environment variable)
  set(${variable} LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
      KX_FIXTURES_DIR=${PROJECT_SOURCE_DIR}/tests/fixtures
      LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
      UBSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/ubsan.supp:print_stacktrace=1:halt_on_error=1
      TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:ignore_interceptors_accesses=1
      PARENT_SCOPE)
endfunction()

# Test programs are compiled without optimisation: their own code is small and
# runs once, and optimising it took half the time of a whole build. The code
# under test is in the libraries, which keep their optimisation.
set(KX_TEST_CODE_OPTIONS -O0)

# kx_test_code(<target>)
# Compiles a test program or test library as test code: unoptimised, with the
# header image the test programs share.
function(kx_test_code target)
  target_compile_options(${target} PRIVATE ${KX_TEST_CODE_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM kx_test_headers)
endfunction()
