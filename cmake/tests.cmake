pkg_check_modules(GTEST REQUIRED gmock gtest)
include(GoogleTest)
include_directories(tests)

telvaran_precompile(engine_test)
telvaran_precompile(game_test)

telvaran_sources(support_sources tests/support)
list(REMOVE_ITEM support_sources tests/support/main.cpp)
telvaran_library(test-support PCH engine_test SOURCES ${support_sources})

telvaran_sources(engine_test_sources tests/base tests/engine)
telvaran_library(engine-test-cases PCH engine_test SOURCES ${engine_test_sources})

telvaran_sources(game_test_sources tests)
list(FILTER game_test_sources EXCLUDE REGEX "^tests/(base|engine|support)/|^tests/fuzz/main.cpp")
telvaran_library(game-test-cases PCH game_test SOURCES ${game_test_sources})

list(TRANSFORM tools APPEND "-tool" OUTPUT_VARIABLE tool_libraries)
list(REMOVE_ITEM tool_libraries bench-tool)
set(engine_test_links engine test-support engine-test-cases)
set(game_test_links engine game ${tool_libraries} test-support game-test-cases)

# The failed-request tables run as a test for each way of failing, whose cases share a server: in a process each, a
# case would cost several times what it tests (the server's start and a sign-in). Their suites are found where they
# are instantiated; a case whose name ends in none of the ways runs in its suite's last test, so that none is lost.
set(request_failures Refused DroppedAfterCommit ServerError Garbage UnreadableForGood)
# Tables too long for one process are cut in shards.
set(RoadFault_shards 3)
set(IrregularFault_shards 2)
set(SocketFaults_shards 2)
file(GLOB robustness_sources CONFIGURE_DEPENDS tests/robustness/*.cpp)
foreach(source IN LISTS robustness_sources)
    file(READ ${source} text)
    string(REGEX MATCHALL "INSTANTIATE_TEST_SUITE_P\\([ \t\r\n]*[A-Za-z0-9]+,[ \t\r\n]*[A-Za-z0-9]+Faults?," found "${text}")
    foreach(instance IN LISTS found)
        string(REGEX REPLACE "^INSTANTIATE_TEST_SUITE_P\\([ \t\r\n]*([A-Za-z0-9]+),[ \t\r\n]*([A-Za-z0-9]+)," "\\1/\\2"
            instance "${instance}")
        list(APPEND request_fault_suites ${instance})
    endforeach()
endforeach()
list(TRANSFORM request_fault_suites APPEND ".*" OUTPUT_VARIABLE request_fault_patterns)
list(JOIN request_fault_patterns ":" request_fault_filter)
set(engine_test_filter "*")
# The real-time match's draft and battle run against the local server's socket on the wall clock: under a full machine
# its steps can outrun the script, so the journeys through a draft run alone.
set(serial_journeys realtime_master_match realtime_master_rematch realtime_draft_give_up realtime_friendly_room
    realtime_friendly_guest)
list(TRANSFORM serial_journeys PREPEND "All/Journey.PlaysThrough/" OUTPUT_VARIABLE serial_journey_tests)
list(JOIN serial_journey_tests ":" serial_journey_filter)
set(game_test_filter "-${request_fault_filter}:${serial_journey_filter}")
foreach(layer engine game)
    telvaran_program(${layer}-tests PCH engine_test SOURCES tests/support/main.cpp LIBRARIES ${${layer}_test_links})
    target_link_libraries(${layer}-tests PRIVATE ${GTEST_LINK_LIBRARIES})
    gtest_discover_tests(${layer}-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        TEST_FILTER ${${layer}_test_filter})
endforeach()
list(TRANSFORM request_failures PREPEND "*" OUTPUT_VARIABLE request_failure_patterns)
list(JOIN request_failure_patterns ":" any_request_failure)
foreach(suite IN LISTS request_fault_suites)
    string(REGEX REPLACE ".*/" "" fixture ${suite})
    set(shards ${${fixture}_shards})
    foreach(failure IN LISTS request_failures ITEMS Other)
        set(filter "${suite}.*${failure}")
        if(failure STREQUAL "Other")
            set(filter "${suite}.*-${any_request_failure}")
        endif()
        if(NOT shards)
            add_test(NAME ${suite}.${failure} COMMAND game-tests --gtest_filter=${filter})
            continue()
        endif()
        math(EXPR last_shard "${shards} - 1")
        foreach(shard RANGE ${last_shard})
            add_test(NAME ${suite}.${failure}/${shard} COMMAND game-tests --gtest_filter=${filter})
            set_tests_properties(${suite}.${failure}/${shard} PROPERTIES
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    endforeach()
endforeach()

foreach(journey ${serial_journey_tests})
    add_test(NAME ${journey} COMMAND game-tests --gtest_filter=${journey})
    set_tests_properties(${journey} PROPERTIES RUN_SERIAL TRUE)
endforeach()

if(TELVARAN_SANITIZERS MATCHES "fuzzer")
    telvaran_program(telvaran-fuzz PCH game_test SOURCES tests/fuzz/main.cpp LIBRARIES ${game_test_links})
    target_link_libraries(telvaran-fuzz PRIVATE ${GTEST_LINK_LIBRARIES})
    target_link_options(telvaran-fuzz PRIVATE -fsanitize=fuzzer)
    # The server's target answers with the sample game's tables.
    add_dependencies(telvaran-fuzz pack-content)
endif()

add_dependencies(game-tests pack-content telvaran-server telvaran-drive)

# A build checks only the content that has changed, and cannot see every change in the code that reads it.
add_test(NAME Content.PacksFromScratch WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMAND telvaran-content --all ${PROJECT_BINARY_DIR}/packed-from-scratch content ${TELVARAN_ART})

# A few dozen seeded automatic battles of the sample game under the sanitizers: none may hang or log an error, and a
# seed plays the same battle twice. The drawn replay is left to the benchmark, as drawing off screen is slow.
add_test(NAME Battle.SeededBattlesEndWithoutErrors COMMAND telvaran-bench battle)
set_tests_properties(Battle.SeededBattlesEndWithoutErrors PROPERTIES
    ENVIRONMENT "TELVARAN_BENCH_BATTLES=24;TELVARAN_BENCH_DRAW=0" TIMEOUT 600)


# The two games on one server at real speed under network faults take minutes of the wall clock: scripts/net-faults
# plays them after the suite (.ci/run).
