# pf_add_plugin(NAME <Name> SOURCES ... [RESOURCES ...] [LIBS ...])
# Windows: a DLL named <Name>.8bf exporting ENTRYPOINT undecorated through
# framework/driver/Plugin.def, with the framework's own resources (preview
# window, About box, icon, cursor) beside the plug-in's. In both trees: a static
# library of the plug-in's portable code, named plugin_<name>, for the tests
# and benchmarks.
function(pf_add_plugin)
  cmake_parse_arguments(P "" "NAME" "SOURCES;RESOURCES;LIBS" ${ARGN})
  string(TOLOWER ${P_NAME} lower)
  set(portable ${P_SOURCES})
  list(FILTER portable EXCLUDE REGEX "Win32\\.cpp$")
  if(WIN32)
    add_library(${P_NAME} MODULE ${P_SOURCES} ${P_RESOURCES} ${CMAKE_SOURCE_DIR}/framework/dialog/pfFramework.rc
                ${CMAKE_SOURCE_DIR}/framework/driver/Plugin.def)
    set_target_properties(${P_NAME} PROPERTIES PREFIX "" SUFFIX ".8bf" OUTPUT_NAME ${P_NAME}
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    target_link_libraries(${P_NAME} PRIVATE framework ${P_LIBS})
    target_link_options(${P_NAME} PRIVATE -Wl,--kill-at)
    # The panel's resource script takes its control ids from the plug-in's headers.
    target_include_directories(${P_NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  # The portable code once more as a library in the Windows trees too: the
  # Windows tests and benchmarks render with it in-process, at chosen thread
  # counts, beside the deliverable that the test host loads.
  add_library(plugin_${lower} STATIC ${portable})
  target_link_libraries(plugin_${lower} PUBLIC framework ${P_LIBS})
  target_include_directories(plugin_${lower} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
