# Strict warnings for every target of the project; no -ffast-math anywhere, the results
# depend on the exact order of floating-point operations.
function(vost_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wsign-conversion)
    # Results are bit-identical only if no multiply-add is fused into one rounding.
    target_compile_options(${target} PRIVATE -ffp-contract=off)
    if(VOST_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
