# libFuzzer targets (clang only). Everything built in a fuzzing tree carries coverage, ASan and
# UBSan; each target registers its seed inputs, and scripts/fuzz.sh runs them all in turn.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz_coverage_ignorelist.txt)
add_custom_target(ostrel_fuzz_targets)
set_property(GLOBAL PROPERTY OSTREL_FUZZ_LIST "")

# ostrel_add_fuzz_target(name source... LIBRARIES lib... OPTIONS flag...), called from a fuzz
# folder; its seed inputs sit in corpus/<name> there, and OPTIONS are libFuzzer flags that
# scripts/fuzz.sh passes to this target only.
function(ostrel_add_fuzz_target name)
    cmake_parse_arguments(FUZZ "" "" "LIBRARIES;OPTIONS" ${ARGN})
    add_executable(${name} ${FUZZ_UNPARSED_ARGUMENTS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/common/fuzz)
    target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
    add_dependencies(ostrel_fuzz_targets ${name})
    list(JOIN FUZZ_OPTIONS " " options)
    set_property(GLOBAL APPEND PROPERTY OSTREL_FUZZ_LIST
        "${name} $<TARGET_FILE:${name}> ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} ${options}")
endfunction()

# One line per target: name, program, folder of seed inputs, its own libFuzzer flags.
function(ostrel_write_fuzz_list)
    get_property(entries GLOBAL PROPERTY OSTREL_FUZZ_LIST)
    list(JOIN entries "\n" text)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${text}\n")
endfunction()
