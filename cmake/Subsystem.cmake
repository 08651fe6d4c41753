# One static library per subsystem folder, made of every source file in it.

set(LITHOSCAN_WARNINGS -Wall -Wextra -Wshadow)

function(lithoscan_warnings target)
  target_compile_options(${target} PRIVATE ${LITHOSCAN_WARNINGS})
endfunction()

function(lithoscan_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(ls_${name} STATIC ${sources})
  target_include_directories(ls_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(ls_${name} PUBLIC ${ARG_DEPENDS})
  lithoscan_warnings(ls_${name})
endfunction()
