# Strict warnings for every target of the project; no -ffast-math anywhere, the results
# depend on the exact order of floating-point operations.
function(vost_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    # Silent narrowing and sign changes in the libraries and programs; the tests, benchmarks
    # and fuzzers index their small fixed tables with plain int and are left out.
    get_target_property(folder ${target} SOURCE_DIR)
    string(REGEX MATCH "^${PROJECT_SOURCE_DIR}/(tests|bench|fuzz)(/|$)" scaffolding "${folder}")
    if(NOT scaffolding)
        target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
    endif()
    # Results are bit-identical only if no multiply-add is fused into one rounding.
    target_compile_options(${target} PRIVATE -ffp-contract=off)
    if(VOST_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
