if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR
        "Telvaran needs clang 19 or later, not ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}: g++ 12 turns "
        "a lambda inside co_await into a use-after-free. Use ./run, ./test or `cmake --preset release`.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Single-precision results are part of the rules, so nothing may be fused or reordered.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-missing-designated-field-initializers
                    -ffp-contract=off -pthread)
# The standard library of Debian 12 trips this warning itself, in std::stable_sort.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-fuse-ld=mold -pthread)
include_directories(src tools .)

if(TELVARAN_SANITIZERS)
    add_compile_options(-fsanitize=${TELVARAN_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # These three add a check to nearly every pointer use, and much to the compile time.
    add_compile_options(-fno-sanitize=vptr,alignment,pointer-overflow)
    # Calls in place of inline checks: much less code to generate and link.
    if(TELVARAN_SANITIZERS MATCHES "address")
        add_compile_options(-fsanitize-address-outline-instrumentation)
    endif()
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${TELVARAN_SANITIZERS})
endif()

# Nothing that the compiler reads or writes names the folder of this clone, so all clones share one cache.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= "SHELL:-isysroot ${PROJECT_SOURCE_DIR}"
                    "SHELL:-Xclang -relocatable-pch" "SHELL:-Xclang -fno-pch-timestamp")
set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -emit-pch -x c++-header)
set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_MAXSIZE=20G CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
