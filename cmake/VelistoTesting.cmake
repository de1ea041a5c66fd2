include(GoogleTest)
find_package(GTest REQUIRED)

# add_unit_test(NAME <name> SOURCES ... LIBRARIES ... LABEL unit|gui)
# Makes the test executable, links GoogleTest and registers it with CTest
# under the label. A headless binary is registered case by case: each case
# starts in milliseconds, so a failure is named by CTest itself and -j spreads
# them. A window binary gets the in-process harness main and is registered
# whole, as one test named after it: its cases share one start of the
# toolkit, the harness putting the app back as it started before each. One
# case of it: the binary with --gtest_filter=Suite.Case (under Xvfb).
function(add_unit_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # wxBase for tests/support/test_support.h, which every test may include:
  # the app folder's core (the log) is plain C++.
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} GTest::gtest wx::base)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${T_NAME} PRIVATE
      VELISTO_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
      VELISTO_DATA="${PROJECT_SOURCE_DIR}/Data"
      VELISTO_BINARY="$<TARGET_FILE:velisto>")
  # The first test of a label precompiles the headers its kind of test
  # uses; the others, built with the same flags, take its copy.
  if(VELISTO_PCH)
    get_property(host GLOBAL PROPERTY VELISTO_PCH_HOST_${T_LABEL})
    if(host)
      target_precompile_headers(${T_NAME} REUSE_FROM ${host})
    elseif(T_LABEL STREQUAL "gui")
      target_precompile_headers(${T_NAME} PRIVATE ${VELISTO_GUI_TEST_PCH})
    else()
      target_precompile_headers(${T_NAME} PRIVATE ${VELISTO_UNIT_TEST_PCH})
    endif()
    if(NOT host)
      set_property(GLOBAL PROPERTY VELISTO_PCH_HOST_${T_LABEL} ${T_NAME})
    endif()
  endif()
  if(T_LABEL STREQUAL "gui")
    target_link_libraries(${T_NAME} PRIVATE velisto_gui_harness)
    # <name>_FRESH, set by the caller: the cases that test the start itself,
    # left out here to be registered apart, each in a fresh process.
    if(DEFINED ${T_NAME}_FRESH)
      add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_filter=-${${T_NAME}_FRESH})
    else()
      add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set_tests_properties(${T_NAME} PROPERTIES LABELS gui TIMEOUT 600)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    gtest_discover_tests(${T_NAME}
        TEST_PREFIX "${T_NAME}."
        PROPERTIES LABELS ${T_LABEL}
        DISCOVERY_TIMEOUT 30)
  endif()
endfunction()
