# Strict warnings for every target of the project; no -ffast-math anywhere, the results
# depend on the exact order of floating-point operations.
function(vost_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # Shadowed names, silent narrowing and sign changes, for every target but those still
    # being cleaned up (listed by name below).
    set(unchecked "^(vost_(model|optimize|view|tools|export)_tests|vost_export_fixtures|vost_soak|tst_.*|.*_bench|.*_fuzz)$")
    if(NOT target MATCHES "${unchecked}")
        target_compile_options(${target} PRIVATE -Wshadow -Wconversion -Wsign-conversion)
    endif()
    # Results are bit-identical only if no multiply-add is fused into one rounding.
    target_compile_options(${target} PRIVATE -ffp-contract=off)
    if(VOST_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
