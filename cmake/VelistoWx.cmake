# wx::base (wxBase only, for code that must run without a display) and
# wx::gui (html, core and base) as imported targets.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS base)
add_library(wx::base INTERFACE IMPORTED)
target_include_directories(wx::base SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(wx::base INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(wx::base INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(wx::base INTERFACE ${wxWidgets_LIBRARIES})

find_package(wxWidgets 3.2 REQUIRED COMPONENTS html core base)
add_library(wx::gui INTERFACE IMPORTED)
target_link_libraries(wx::gui INTERFACE wx::base ${wxWidgets_LIBRARIES})
