set(BRELLOMAR_WARNINGS -Wall -Wextra)

# brellomar_library(name folder deps...): a static library of every .cpp below folder.
function(brellomar_library name folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  # The program's entry lives beside the game flow but is linked by the executable alone.
  list(FILTER srcs EXCLUDE REGEX "/Main\\.cpp$")
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// nothing yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BRELLOMAR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Time-outs. Every test has its own, at least ten times what it takes on a quiet machine
# in that build, so that a busy machine slows it without failing it, while a hang still
# ends in minutes (CONVENTIONS.md, "Tests").

# brellomar_timeout(var normal sanitized): sets var to the seconds for this build.
function(brellomar_timeout var normal sanitized)
  if(BRELLOMAR_SANITIZE)
    set(${var} ${sanitized} PARENT_SCOPE)
  else()
    set(${var} ${normal} PARENT_SCOPE)
  endif()
endfunction()

# brellomar_test_group(target regex normal sanitized [PROCESSORS n] [ENVIRONMENT var=value...]):
# the tests of the GoogleTest program target whose names match regex time out after normal
# seconds (sanitized seconds in the sanitizer build), count as n of ctest's -j jobs, and
# run with the environment given added to what they have. A later group overrides an
# earlier one's time-out and processors for the tests both match. The tests are known only once ctest has listed
# them, so this writes a script that ctest runs after the listing.
function(brellomar_test_group target regex normal sanitized)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "PROCESSORS" "ENVIRONMENT")
  brellomar_timeout(limit ${normal} ${sanitized})
  if(NOT arg_PROCESSORS)
    set(arg_PROCESSORS 1)
  endif()
  # ctest adds each ENVIRONMENT it is given to what the test had.
  set(environment "")
  if(arg_ENVIRONMENT)
    set(environment " ENVIRONMENT [==[${arg_ENVIRONMENT}]==]")
  endif()
  get_property(count DIRECTORY PROPERTY BRELLOMAR_TEST_GROUPS)
  math(EXPR count "0${count} + 1")
  set_property(DIRECTORY PROPERTY BRELLOMAR_TEST_GROUPS ${count})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_group_${count}.cmake)
  file(WRITE ${script}
    "foreach(brellomar_test IN LISTS ${target}_TESTS)\n"
    "  if(brellomar_test MATCHES [==[${regex}]==])\n"
    "    set_tests_properties(\"\${brellomar_test}\" PROPERTIES TIMEOUT ${limit} PROCESSORS ${arg_PROCESSORS}${environment})\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# brellomar_discover_tests(target [PREFIX p]): each GoogleTest test of target is a CTest test
# of its own, named as GoogleTest names it, run from the repository root. They time out as unit
# tests do (60 s, 180 s in the sanitizer build) unless a brellomar_test_group says more.
# With PREFIX p, the CTest names begin with p (a second program of the same tests).
function(brellomar_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "")
  # Listing the tests starts the program once, which takes a while on a busy machine.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} TEST_PREFIX "${arg_PREFIX}")
  # Tests made one per level read the level list when they are listed: a changed list
  # links the program again, so that ctest lists them again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/res/scripts/levels/level-list.lvls)
  set(environment "BRELLOMAR_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "SDL_AUDIODRIVER=dummy")
  if(BRELLOMAR_SANITIZE)
    # The sanitizers' slow unwinder deadlocks on the unwind frames llvmpipe's JIT
    # registers; softpipe compiles nothing.
    list(APPEND environment "GALLIUM_DRIVER=softpipe")
  endif()
  brellomar_test_group(${target} "." 60 180 ENVIRONMENT ${environment})
endfunction()

# brellomar_test(name folder deps...): one GoogleTest program of every .cpp below folder.
function(brellomar_test name folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BRELLOMAR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  brellomar_discover_tests(${name})
endfunction()

# brellomar_fuzzer(name source seedGlobs deps...): a libFuzzer program (fuzz builds only),
# seeded with the res/ files its globs (relative to res/, separated by ';') match and with
# every file in seeds/<name>/ beside the harness (hand-written seeds and kept crash inputs).
function(brellomar_fuzzer name source seeds)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BRELLOMAR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(seedDir ${CMAKE_BINARY_DIR}/fuzz/${name}/seeds)
  file(MAKE_DIRECTORY ${seedDir} ${CMAKE_BINARY_DIR}/fuzz/${name}/corpus)
  foreach(pattern IN LISTS seeds)
    file(GLOB seedFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/${pattern})
    list(SORT seedFiles)
    file(COPY ${seedFiles} DESTINATION ${seedDir})
  endforeach()
  file(GLOB keptSeeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name}/*)
  if(keptSeeds)
    list(SORT keptSeeds)
    file(COPY ${keptSeeds} DESTINATION ${seedDir})
  endif()
  add_test(NAME ${name}_seeds COMMAND ${name} -runs=0 ${seedDir})
endfunction()
