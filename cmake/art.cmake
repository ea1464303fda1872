# The target `art` turns the recipes of content/art into ${TELVARAN_ART}, which is laid out like content/ itself.
# Whatever reads that folder depends on ${TELVARAN_ART_STAMP} and on the target.
set(TELVARAN_ART ${PROJECT_BINARY_DIR}/art)
set(TELVARAN_ART_STAMP ${PROJECT_BINARY_DIR}/art.stamp)

# It paints and synthesises in every build, which would take minutes unoptimised.
set_target_properties(art-tool PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
target_compile_options(art-tool PRIVATE -O2 -fno-sanitize=all)

# The program is left out of DEPENDS, so that relinking it for a change in the engine generates nothing.
file(GLOB art_inputs CONFIGURE_DEPENDS content/art/*.xml tools/art/*)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/art.inputs CONTENT "${art_inputs}")
add_custom_command(OUTPUT ${TELVARAN_ART_STAMP} DEPENDS ${art_inputs} ${PROJECT_BINARY_DIR}/art.inputs VERBATIM
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TELVARAN_ART}
    COMMAND telvaran-art content/art ${TELVARAN_ART}
    COMMAND ${CMAKE_COMMAND} -E touch ${TELVARAN_ART_STAMP}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "Generating the sample art")
add_custom_target(art ALL DEPENDS ${TELVARAN_ART_STAMP})
