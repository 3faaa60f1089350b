# vantor_library(NAME DIRS dir... DEPS target...)
# A static library of every source found below the given folders; an INTERFACE
# library while the folders hold no source yet.
function(vantor_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX ".*/src/app/.*")
  set(has_cpp FALSE)
  foreach(f IN LISTS sources)
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${name} INTERFACE QT_NO_KEYWORDS)
  endif()
endfunction()

# vantor_tests(FOLDER LIBRARY [FONTS]): one GoogleTest program for
# tests/FOLDER. FONTS: its tests draw or measure text, and carry the label
# "fonts", which .ci/run runs again under a wider font set.
function(vantor_tests folder lib)
  cmake_parse_arguments(ARG "FONTS" "" "" ${ARGN})
  set(labels "")
  if(ARG_FONTS)
    set(labels fonts)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" stem ${folder})
  set(exe test_${stem})
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${exe} PRIVATE ${lib} GTest::gtest GTest::gtest_main GTest::gmock Qt6::Core)
  target_compile_definitions(${exe} PRIVATE
    VANTOR_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    VANTOR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    VANTOR_PROGRAM_DIR="${VANTOR_PROGRAM_DIR}")
  gtest_discover_tests(${exe}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${VANTOR_TEST_TIMEOUT} LABELS "${labels}"
    DISCOVERY_TIMEOUT 60)
endfunction()
