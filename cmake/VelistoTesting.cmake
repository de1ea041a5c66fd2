include(GoogleTest)
find_package(GTest REQUIRED)

# add_unit_test(NAME <name> SOURCES ... LIBRARIES ... LABEL unit|gui)
# Makes the test executable, links GoogleTest and registers every test case
# with CTest under the label. Window tests get the in-process harness main.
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
  if(T_LABEL STREQUAL "gui")
    target_link_libraries(${T_NAME} PRIVATE velisto_gui_harness)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${T_NAME}
      TEST_PREFIX "${T_NAME}."
      PROPERTIES LABELS ${T_LABEL}
      DISCOVERY_TIMEOUT 30)
endfunction()
