# Packs the sample content and its generated art (art.cmake) into <build>/packed, where the programs look for it.
# See docs/content.md.

# The packer reads the game's declarations (its records, the windows' fields and handlers) and runs its loaders and
# parsers, not what a window or a battle does. So it links the game's objects as they stood when one of those last
# changed: an edit of a window's code neither relinks it nor packs again. Its objects are handed to the linker in a
# file that ninja does not follow, and the link is keyed on what the packer reads instead.
file(GLOB_RECURSE packer_reads CONFIGURE_DEPENDS src/*.h src/base/*.cpp src/engine/*.cpp src/data/*.cpp
    src/assets/*.cpp src/foundation/*.cpp)
set(packer_objects ${PROJECT_BINARY_DIR}/packer/objects.rsp)
set(packer_reads_stamp ${PROJECT_BINARY_DIR}/packer/reads.stamp)
file(GENERATE OUTPUT ${packer_objects} CONTENT "$<JOIN:$<TARGET_OBJECTS:engine>;$<TARGET_OBJECTS:game>,\n>\n")
add_custom_command(OUTPUT ${packer_reads_stamp} DEPENDS ${packer_reads} VERBATIM
    COMMAND ${CMAKE_COMMAND} -E touch ${packer_reads_stamp})
add_custom_target(packer-reads DEPENDS ${packer_reads_stamp})
# The objects are built before the packer links, and a change in them alone does not make it link again.
add_dependencies(telvaran-content packer-reads engine game)
target_link_options(telvaran-content PRIVATE @${packer_objects})
set_property(TARGET telvaran-content APPEND PROPERTY LINK_DEPENDS ${packer_reads_stamp} ${packer_objects})

# The packer itself knows best what has changed in the content, so it runs whenever a file of it, the art or the
# packer has; the listing is in a file of its own, so that a file removed packs again too.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS content/*)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packer/content.inputs CONTENT "${content_files}")
set(packed_stamp ${PROJECT_BINARY_DIR}/packed.stamp)
add_custom_command(OUTPUT ${packed_stamp} VERBATIM
    DEPENDS ${content_files} ${PROJECT_BINARY_DIR}/packer/content.inputs ${TELVARAN_ART_STAMP} telvaran-content
    COMMAND telvaran-content ${PROJECT_BINARY_DIR}/packed content ${TELVARAN_ART}
    COMMAND ${CMAKE_COMMAND} -E touch ${packed_stamp}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Packing the content")
add_custom_target(pack-content ALL DEPENDS ${packed_stamp})
add_dependencies(pack-content art)

foreach(program telvaran telvaran-drive telvaran-server telvaran-bench)
    if(TARGET ${program})
        add_dependencies(${program} pack-content)
    endif()
endforeach()

# Scripted play and the benchmarks start a server of their own.
add_dependencies(telvaran-drive telvaran-server)
add_dependencies(telvaran-bench telvaran-server)
