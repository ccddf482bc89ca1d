# The manual pages vost.1 and vost-batch.1, made by help2man from the programs' own --help
# (the one text both show), compressed as Debian installs them. The programs run from PATH
# so that their usage line names them, not the build folder; no display is needed.
find_program(VOST_HELP2MAN help2man)
find_program(VOST_GZIP gzip)
if(NOT VOST_HELP2MAN OR NOT VOST_GZIP)
    message(WARNING "help2man or gzip not found: the manual pages are not built")
    return()
endif()

set(vost_man_names_vost "stress-driven topology and shape optimisation of flat plates")
set(vost_man_names_vost-batch "analyse and optimise a VOST model without a window")
set(vost_man_pages)
foreach(program vost vost-batch)
    if(NOT TARGET ${program})
        continue()
    endif()
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            QT_QPA_PLATFORM=offscreen "PATH=$<TARGET_FILE_DIR:${program}>:$ENV{PATH}"
            ${VOST_HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
            "--name=${vost_man_names_${program}}" --output=${page} ${program}
        COMMAND ${VOST_GZIP} -9nf ${page}
        DEPENDS ${program}
        COMMENT "Manual page ${program}.1 from ${program} --help"
        VERBATIM)
    list(APPEND vost_man_pages ${page}.gz)
endforeach()
add_custom_target(vost_man_pages ALL DEPENDS ${vost_man_pages})
install(FILES ${vost_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
