# Every test runs with a home of its own: HOME, the XDG folders and the saves'
# locks point into <build>/test-homes/<test>, made afresh by the fixture
# test_homes before the tests run. Nothing a test does reaches the user's
# preferences, caches, month files or locks (.ci/run checks it).
#
# Each folder of tests ends with dodurada_tests_get_homes(): test properties
# can be set only where the tests are added. dodurada_test_homes(), last of
# all, makes the fixture and fails the configuration when a test was left out.
set(DODURADA_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)
set_property(GLOBAL PROPERTY dodurada_tests_with_homes "")

# The variables that give the home named `name` ("VAR=path" items) in `out`.
function(dodurada_test_home_environment name out)
  set(home ${DODURADA_TEST_HOMES}/${name})
  set(${out}
      HOME=${home}/home XDG_CONFIG_HOME=${home}/config XDG_CACHE_HOME=${home}/cache
      XDG_DATA_HOME=${home}/data XDG_STATE_HOME=${home}/state XDG_RUNTIME_DIR=${home}/runtime
      DODURADA_TEST_LOCKS=${home}/home PARENT_SCOPE)
endfunction()

# A home shared by the tests that a test program `target` lists when it is
# built (gtest_discover_tests), whose names are not known here: the program
# runs under `cmake -E env` with the home's variables.
function(dodurada_shared_test_home target)
  set_property(GLOBAL APPEND PROPERTY dodurada_tests_with_homes ${target})
  dodurada_test_home_environment(${target} environment)
  set_target_properties(${target} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${environment}")
endfunction()

function(dodurada_tests_get_homes)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    dodurada_test_home_environment(${test} environment)
    list(TRANSFORM environment REPLACE "^([A-Z_]+)=" "\\1=set:")
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED test_homes)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${environment})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY dodurada_tests_with_homes ${tests})
  # The locks' seam goes into every test program here that can save.
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND links MATCHES "dodurada_(store|ui|search)|_test_fixture")
      target_link_libraries(${target} PRIVATE dodurada_test_lock_places)
    endif()
  endforeach()
endfunction()

function(dodurada_tests_under dir out)
  get_property(found DIRECTORY ${dir} PROPERTY TESTS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dodurada_tests_under(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(dodurada_test_homes)
  dodurada_tests_under(${PROJECT_SOURCE_DIR} all_tests)
  get_property(with_homes GLOBAL PROPERTY dodurada_tests_with_homes)
  set(left_out ${all_tests})
  if(with_homes)
    list(REMOVE_ITEM left_out ${with_homes})
  endif()
  if(left_out)
    message(FATAL_ERROR "Tests without a home of their own (call dodurada_tests_get_homes() at "
                        "the end of their folder's CMakeLists.txt): ${left_out}")
  endif()
  add_test(NAME test_homes COMMAND bash ${PROJECT_SOURCE_DIR}/tools/test-homes.sh
                                   ${DODURADA_TEST_HOMES} ${with_homes})
  set_tests_properties(test_homes PROPERTIES FIXTURES_SETUP test_homes)
endfunction()
