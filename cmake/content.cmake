# Packs the sample content and its generated art (art.cmake) into <build>/packed, where the programs look for it.
# See docs/content.md.

# It runs in every build: the packer itself knows best what has changed.
add_custom_target(pack-content ALL
    COMMAND telvaran-content ${PROJECT_BINARY_DIR}/packed content ${TELVARAN_ART}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Packing the content")
add_dependencies(pack-content art)

foreach(program telvaran telvaran-drive telvaran-server telvaran-bench)
    if(TARGET ${program})
        add_dependencies(${program} pack-content)
    endif()
endforeach()

# Scripted play and the benchmarks start a server of their own.
add_dependencies(telvaran-drive telvaran-server)
add_dependencies(telvaran-bench telvaran-server)
