# Shared helpers so that each folder's CMakeLists.txt is one or two lines.

# Warnings for every target of the game; the sanitizers for the game's own code
# and tests (not for assetgen, a build tool whose speed matters more there).
function(halvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 at -O3 reports -Wrestrict on the library's own string
  # concatenation ("text" + std::string, GCC bug 105329): nothing in the
  # game's code overlaps, and the release build would not build with -Werror.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(HALVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(halvex_sanitize target)
  if(HALVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# halvex_library(<name> DEPS <targets...> [SUBDIRS <dirs...>] [PRIVATE_HEADERS <files...>]):
# a static library of every .cpp in the calling folder and its SUBDIRS.
#
# Headers are reached through staged include trees in the build folder, so
# the layering is what the compiler sees, not a convention: the library's own
# sources see all of its headers; a library or test that links it sees only
# its public ones (those of the folder itself, minus PRIVATE_HEADERS; headers
# in SUBDIRS are the library's own business). Another library's headers are
# visible only when it is one of the DEPS, so an include that skips a layer
# or points upward does not compile. The stage holds symbolic links to the
# sources, so editing a header needs no reconfigure; adding one re-runs cmake
# through the CONFIGURE_DEPENDS glob.
function(halvex_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS;PRIVATE_HEADERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(stage ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${stage})
  file(GLOB own_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header ${own_headers})
    get_filename_component(file ${header} NAME)
    set(visibility public)
    if(file IN_LIST ARG_PRIVATE_HEADERS)
      set(visibility private)
    endif()
    file(MAKE_DIRECTORY ${stage}/${visibility}/${folder})
    file(CREATE_LINK ${header} ${stage}/${visibility}/${folder}/${file} SYMBOLIC)
  endforeach()
  foreach(sub ${ARG_SUBDIRS})
    file(GLOB sub_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
    foreach(header ${sub_headers})
      get_filename_component(file ${header} NAME)
      file(MAKE_DIRECTORY ${stage}/private/${folder}/${sub})
      file(CREATE_LINK ${header} ${stage}/private/${folder}/${sub}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  file(MAKE_DIRECTORY ${stage}/public ${stage}/private)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${stage}/public> PRIVATE ${stage}/private)

  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  halvex_warnings(${name})
  halvex_sanitize(${name})
endfunction()

# halvex_test(<name> LIBS <targets...> [LABELS <labels...>]): one GoogleTest
# executable of every .cpp in the calling folder, registered with CTest.
function(halvex_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    HALVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HALVEX_GAME_DIR="${HALVEX_GAME_DIR}"
    HALVEX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  halvex_warnings(${name})
  halvex_sanitize(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300)
  if("unit" IN_LIST ARG_LABELS)
    add_dependencies(unit_tests ${name})
  endif()
endfunction()
