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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "BRELLOMAR_SOURCE_DIR=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy")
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
