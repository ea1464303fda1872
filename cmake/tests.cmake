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

# The failed-request table runs as a few tests for each way of failing, whose cases share a server: in a process each,
# the cases would cost several times what they test.
set(engine_test_filter "*")
# The real-time match's draft and battle run against the local server's socket on the wall clock: under a full machine
# its steps can outrun the script, so the journeys through a draft run alone.
set(serial_journeys realtime_master_match realtime_master_rematch realtime_draft_give_up realtime_friendly_room
    realtime_friendly_guest)
list(TRANSFORM serial_journeys PREPEND "All/Journey.PlaysThrough/" OUTPUT_VARIABLE serial_journey_tests)
list(JOIN serial_journey_tests ":" serial_journey_filter)
set(game_test_filter "-Road/RoadFault.*:${serial_journey_filter}")
foreach(layer engine game)
    telvaran_program(${layer}-tests PCH engine_test SOURCES tests/support/main.cpp LIBRARIES ${${layer}_test_links})
    target_link_libraries(${layer}-tests PRIVATE ${GTEST_LINK_LIBRARIES})
    gtest_discover_tests(${layer}-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        TEST_FILTER ${${layer}_test_filter})
endforeach()
set(road_fault_shards 3)
math(EXPR last_road_fault_shard "${road_fault_shards} - 1")
foreach(failure Refused DroppedAfterCommit ServerError Garbage)
    foreach(shard RANGE ${last_road_fault_shard})
        add_test(NAME Road/RoadFault.${failure}/${shard} COMMAND game-tests --gtest_filter=Road/RoadFault.*${failure})
        set_tests_properties(Road/RoadFault.${failure}/${shard} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${road_fault_shards};GTEST_SHARD_INDEX=${shard}")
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


# Two games on one server at real speed, with faults on their own connections at a low rate and a fixed seed: both
# reach the lobby, talk in their guild's channel, meet in a friendly room and play its draft and battle, which the
# second gives up, and each ends agreeing with the server. The battle played to its end, and longer runs at higher
# rates, are by hand (docs/journeys.md).
add_test(NAME TwoClients.MeetUnderNetworkFaults
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/two-clients ${PROJECT_BINARY_DIR} faults-give-up --net-faults 3:0.005)
set_tests_properties(TwoClients.MeetUnderNetworkFaults PROPERTIES TIMEOUT 1500)
# The same pair with one fault aimed at each game and none at a rate: the arena's fourth frame comes garbled, which
# ends each session as it opens the list of rooms, and each goes back by its script's way and plays through.
add_test(NAME TwoClients.GoBackAfterALostSession
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/two-clients ${PROJECT_BINARY_DIR} faults-give-up
        --first-fault-at garble:/Pvp:4 --second-fault-at garble:/Pvp:4)
set_tests_properties(TwoClients.GoBackAfterALostSession PROPERTIES TIMEOUT 900 PASS_REGULAR_EXPRESSION
    "1 ways back.*\n.*1 ways back.*\n.*both games played through")
