# The hardening that Debian builds its packages with (dpkg-buildflags): checked buffer
# functions, stack protector, a read-only relocation table resolved at start. None of them
# touches floating point, so the results stay the same to the last bit. Left out of the
# sanitizer and fuzzer builds, which bring their own checks, and out of unoptimised builds,
# where glibc's checked functions do not exist.
option(VOST_HARDEN "Build with Debian's hardening flags" ON)
if(VOST_HARDEN AND NOT VOST_SANITIZE AND NOT VOST_FUZZ)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
        -fstack-protector-strong -Wformat -Werror=format-security)
    add_link_options(-Wl,-z,relro,-z,now)
endif()
