# What `cmake --install` puts where, and the Debian package CPack builds from it.
include(GNUInstallDirs)

install(TARGETS marlinde RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Manual pages are installed compressed, without a time stamp in the archive.
set(MARLINDE_MAN_GZ ${PROJECT_BINARY_DIR}/dist/marlinde.1.gz)
add_custom_command(OUTPUT ${MARLINDE_MAN_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/dist/marlinde.1 > ${MARLINDE_MAN_GZ}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/marlinde.1 VERBATIM)
add_custom_target(marlinde_man ALL DEPENDS ${MARLINDE_MAN_GZ})
install(FILES ${MARLINDE_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/dist/org.marlinde.Marlinde.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marlinde)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Marlinde developers <marlinde@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prints program sources page by page, only where they changed")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "prints program sources page by page, only where they changed\n\
 Marlinde paginates program sources (assembler, Basic, C and C++, data,\n\
 Fortran, Pascal, text), keeps the page breaks you choose inside each source as\n\
 comment lines of its own language, builds a table of contents from their\n\
 titles and remembers a signature of every printed page, so that the next print\n\
 gives only the pages that changed. Binaries print as a hex dump or a precis.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries come from the program's own links; the fonts the house style
# names are resolved through fontconfig and must be there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
