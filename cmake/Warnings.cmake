# Strict warnings for every target of the project; no -ffast-math anywhere, the results
# depend on the exact order of floating-point operations.
function(vost_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # Shadowed names, silent narrowing and sign changes in the libraries and programs. The
    # tests, benchmarks and fuzzers are left out: they index their small fixed tables with
    # plain int, and GoogleTest's test-name macros shadow a lambda's parameter `info`.
    get_target_property(folder ${target} SOURCE_DIR)
    string(REGEX MATCH "^${PROJECT_SOURCE_DIR}/(tests|bench|fuzz)(/|$)" scaffolding "${folder}")
    if(NOT scaffolding)
        target_compile_options(${target} PRIVATE -Wshadow -Wconversion -Wsign-conversion)
    endif()
    # Results are bit-identical only if no multiply-add is fused into one rounding.
    target_compile_options(${target} PRIVATE -ffp-contract=off)
    if(VOST_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
