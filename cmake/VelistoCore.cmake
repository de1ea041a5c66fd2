# The window-less cores are one shared library, libvelisto_core.so, beside
# the program: the program, the window library it loads and the tests link
# that one copy, so the trace's state and the limits exist once in a process.
# Each folder still gives its part of it as a target of its own:
#
# velisto_core_part(NAME <folder> SOURCES ... [USES <folder>...] [LIBRARIES ...])
#
# makes velisto::<folder>_core, what a user of that part links: the folder's
# include folder (its core headers alone), those of the parts it USES, and
# the shared library. The sources are compiled once, as velisto_<folder>_objects,
# into velisto_core (made in the top CMakeLists.txt from every part).
function(velisto_core_part)
  cmake_parse_arguments(P "" "NAME" "SOURCES;USES;LIBRARIES" ${ARGN})
  set(headers velisto_${P_NAME}_headers)
  add_library(${headers} INTERFACE)
  target_include_directories(${headers} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(use IN LISTS P_USES)
    target_link_libraries(${headers} INTERFACE velisto_${use}_headers)
  endforeach()
  target_link_libraries(${headers} INTERFACE ${P_LIBRARIES})

  add_library(velisto_${P_NAME}_objects OBJECT ${P_SOURCES})
  target_link_libraries(velisto_${P_NAME}_objects PUBLIC ${headers})
  # The plan part precompiles the core's headers; the parts over it, built
  # with the same flags, use its copy. The log's part is plain C++.
  if(VELISTO_PCH AND P_NAME STREQUAL "plan")
    target_precompile_headers(velisto_plan_objects PRIVATE ${VELISTO_CORE_PCH})
  elseif(VELISTO_PCH AND "plan" IN_LIST P_USES)
    target_precompile_headers(velisto_${P_NAME}_objects REUSE_FROM velisto_plan_objects)
  endif()

  add_library(velisto_${P_NAME}_core INTERFACE)
  target_link_libraries(velisto_${P_NAME}_core INTERFACE ${headers} velisto_core)
  add_library(velisto::${P_NAME}_core ALIAS velisto_${P_NAME}_core)
  set_property(GLOBAL APPEND PROPERTY VELISTO_CORE_PARTS velisto_${P_NAME}_objects)
endfunction()

# velisto_core_library(SHARED|STATIC): velisto_core from every part made so
# far, built beside the program.
function(velisto_core_library kind)
  get_property(parts GLOBAL PROPERTY VELISTO_CORE_PARTS)
  add_library(velisto_core ${kind})
  target_link_libraries(velisto_core PRIVATE ${parts} wx::base ${CMAKE_DL_LIBS})
  set_target_properties(velisto_core PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app
      ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)
endfunction()
