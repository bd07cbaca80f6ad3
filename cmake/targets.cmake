# Sets `variable` to the sources below `folder` that belong to this build: *_win.cpp is for Windows
# only and *_posix.cpp for the native build only.
function(korrin_sources variable folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win(_test)?\\.cpp$")
  endif()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# korrin_library(name [USES target...] [WINDOWS system-library...] [SMALL])
# The library of the current folder. SMALL optimises for size, which suits window code.
function(korrin_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg SMALL "" "USES;WINDOWS")
  korrin_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(${name} STATIC ${sources})
  if(arg_SMALL)
    target_compile_options(${name} PRIVATE -Os)
  endif()
  if(WIN32)
    list(APPEND arg_USES ${arg_WINDOWS})
  endif()
  target_link_libraries(${name} ${arg_USES})

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES KORRIN_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY KORRIN_LIBRARIES ${name})
endfunction()

# A windowed program whose entry point is wWinMain.
function(korrin_program name main)
  add_executable(${name} WIN32 ${main})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -municode)
  add_dependencies(programs ${name})
endfunction()
