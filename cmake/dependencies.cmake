execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-dependencies COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/scripts/build-dependencies)
file(REAL_PATH ${PROJECT_SOURCE_DIR}/build/deps KORRIN_DEPS)
if(WIN32)
  string(APPEND KORRIN_DEPS /windows)
else()
  string(APPEND KORRIN_DEPS /native)
endif()

# deps::jpeg is <jpeg/jpeglib.h>, deps::jpeg12 <jpeg12/jpeglib.h>; one source file takes only one.
foreach(name jpeg jpeg12 openjp2 jbig gtest gmock gtest_main)
  add_library(deps::${name} STATIC IMPORTED)
  set_target_properties(deps::${name} PROPERTIES
    IMPORTED_LOCATION ${KORRIN_DEPS}/lib/lib${name}.a
    INTERFACE_INCLUDE_DIRECTORIES ${KORRIN_DEPS}/include)
endforeach()
target_compile_definitions(deps::openjp2 INTERFACE OPJ_STATIC)

add_library(deps::zlib INTERFACE IMPORTED)
target_link_libraries(deps::zlib INTERFACE z)
target_compile_definitions(deps::zlib INTERFACE ZLIB_CONST)
