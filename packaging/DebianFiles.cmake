# The files that Debian's policy asks of every package under /usr/share/doc/vost: the
# machine-readable copyright and the compressed changelog.
find_program(VOST_GZIP gzip REQUIRED)
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian @ONLY)
set(vost_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${vost_changelog}
    COMMAND ${VOST_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
    COMMENT "changelog.Debian.gz")
add_custom_target(vost_changelog ALL DEPENDS ${vost_changelog})
install(FILES ${vost_changelog} copyright DESTINATION ${vost_doc_dir})
