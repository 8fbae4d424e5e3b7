# pf_plugin_resources(<rc_var> NAME <Name> TABLE <header> INFO <object> [DEPENDS ...])
#
# A plug-in's property list and scripting dictionary come from its parameter
# table. The generator tools/resgen.cpp is compiled with the build machine's
# own compiler (also in the cross-compiling Windows tree, where the target
# compiler's programs could not run), around the table header (-include) and
# the name of its pfPluginResourceInfo object; it writes <Name>.pipl,
# <Name>.aete and a resource script that takes both in as resource 16000 of
# types PIPL and AETE, language 1033. <rc_var> receives the script's path:
# the Windows tree passes it to pf_add_plugin(... RESOURCES ...); natively the
# files are still generated, so a broken table or generator fails every build.
if(CMAKE_CROSSCOMPILING)
  find_program(PF_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
else()
  set(PF_HOST_CXX ${CMAKE_CXX_COMPILER})
endif()

function(pf_plugin_resources rc_var)
  cmake_parse_arguments(R "" "NAME;TABLE;INFO" "DEPENDS" ${ARGN})
  if(NOT R_NAME OR NOT R_TABLE OR NOT R_INFO)
    message(FATAL_ERROR "pf_plugin_resources needs NAME, TABLE and INFO")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${R_NAME}_resources)
  set(gen ${dir}/resgen${CMAKE_HOST_EXECUTABLE_SUFFIX})
  set(pipl ${dir}/${R_NAME}.pipl)
  set(aete ${dir}/${R_NAME}.aete)
  set(rc ${dir}/${R_NAME}Resources.rc)
  get_filename_component(table_dir ${R_TABLE} DIRECTORY)
  # The generator runs on the build machine, so the target's width is told
  # to it: the property list names the entry point under that width's key.
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(code_property kCodeX64Property)
  else()
    set(code_property kCodeX86Property)
  endif()
  set(werror)
  if(PF_WERROR)
    set(werror -Werror)
  endif()
  add_custom_command(
    OUTPUT ${rc} ${pipl} ${aete}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${PF_HOST_CXX} -std=c++17 -O1 -Wall -Wextra ${werror}
            -I${CMAKE_SOURCE_DIR}/framework/parameters -I${CMAKE_SOURCE_DIR}/framework/platform -I${CMAKE_SOURCE_DIR}/hostinterface -I${table_dir}
            -include ${R_TABLE} -DPF_RESOURCE_INFO=${R_INFO} -DPF_CODE_PROPERTY=${code_property}
            -MD -MF ${gen}.d -MT ${rc} ${CMAKE_SOURCE_DIR}/tools/resgen.cpp -o ${gen}
    COMMAND ${gen} ${pipl} ${aete} ${rc}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/resgen.cpp ${CMAKE_SOURCE_DIR}/framework/parameters/ResourceBytes.h
            ${CMAKE_SOURCE_DIR}/framework/parameters/pfParameterTable.h ${CMAKE_SOURCE_DIR}/hostinterface/HostInterface.h
            ${R_TABLE} ${R_DEPENDS}
    # Whatever else the table includes (its panel's ids, the enums its lists
    # are checked against) comes from the compiler's own list.
    DEPFILE ${gen}.d
    COMMENT "Generating ${R_NAME}'s property list and scripting dictionary"
    VERBATIM)
  add_custom_target(${R_NAME}_resources ALL DEPENDS ${rc} ${pipl} ${aete})
  set(${rc_var} ${rc} PARENT_SCOPE)
endfunction()
