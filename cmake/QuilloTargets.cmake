# Helpers shared by every folder's CMakeLists.txt. Sources are globbed per folder so that a new
# file in a layer needs no edit of the build.

set(QUILLO_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

function(quillo_warnings target)
  target_compile_options(${target} PRIVATE ${QUILLO_WARNINGS})
endfunction()

# quillo_layer(NAME <target> [HEADER_ONLY] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# A platform layer: include/ is public, src/*.cpp (recursively) builds one SHARED library so that
# process-wide state in the layer exists once for the host and the module.
function(quillo_layer)
  cmake_parse_arguments(L "HEADER_ONLY" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(L_HEADER_ONLY OR NOT srcs)
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
  else()
    add_library(${L_NAME} SHARED ${srcs})
    target_include_directories(${L_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                         PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    quillo_warnings(${L_NAME})
  endif()
endfunction()

# quillo_test(NAME <exe> DIRS <dirs relative to tests/>... LIBS <targets>...)
function(quillo_test)
  cmake_parse_arguments(T "" "NAME" "DIRS;LIBS;DEFS" ${ARGN})
  set(srcs)
  foreach(d ${T_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} quillo_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE ${T_DEFS})
  quillo_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QUILLO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# quillo_embed_files(<target> NAMESPACE <ns> FUNCTION <name> BASE <folder> FILES <names>...)
# Adds to <target> a generated source carrying the files' bytes (see EmbedFiles.cmake).
function(quillo_embed_files target)
  cmake_parse_arguments(E "" "NAMESPACE;FUNCTION;BASE" "FILES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${E_FUNCTION}.cpp)
  set(inputs)
  foreach(name ${E_FILES})
    list(APPEND inputs ${E_BASE}/${name})
  endforeach()
  # The names travel in a file: a list does not survive a command line.
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${E_FUNCTION}.files)
  file(CONFIGURE OUTPUT ${list} CONTENT "${E_FILES}" @ONLY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DBASE=${E_BASE} -DFILE_LIST=${list}
            -DNAMESPACE=${E_NAMESPACE} -DFUNCTION=${E_FUNCTION} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${inputs} ${list} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${E_FUNCTION}" VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
