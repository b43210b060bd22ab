# What a system install holds besides the programs (man pages, bash
# completion, the template file type and its thumbnailer, the copyright and
# the changelog), and the Debian package made from it by CPack:
#
#   cmake -S . -B build-deb -G Ninja -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-deb && (cd build-deb && cpack -G DEB)
#
# gives build-deb/vermilion_<version>_amd64.deb. The prefix must be /usr: the
# desktop program opens the user guide where that prefix installs it.

set(VERMILION_PACKAGE_MAINTAINER "Vermilion developers <vermilion-seal@users.noreply.github.com>" CACHE STRING
  "Maintainer named in the Debian package and its changelog")
set(_vermilion_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_vermilion_generated ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_vermilion_generated})
find_program(VERMILION_GZIP gzip REQUIRED)

# Man pages, built from their sources: vermilion-render's from its --help
# (help2man, with docs/man/vermilion-render.h2m), vermilion's from
# docs/man/vermilion.1.scd (scdoc).
find_program(VERMILION_HELP2MAN help2man)
find_program(VERMILION_SCDOC scdoc)
if(VERMILION_HELP2MAN AND VERMILION_SCDOC)
  set(_vermilion_man ${_vermilion_generated}/man)
  add_custom_command(OUTPUT ${_vermilion_man}/vermilion-render.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_vermilion_man}
    COMMAND ${CMAKE_COMMAND} -E env VERMILION_LANG=en LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${VERMILION_HELP2MAN} --no-info --section=1
            --include=${PROJECT_SOURCE_DIR}/docs/man/vermilion-render.h2m
            --output=${_vermilion_man}/vermilion-render.1 $<TARGET_FILE:vermilion-render>
    COMMAND ${VERMILION_GZIP} -9nf ${_vermilion_man}/vermilion-render.1
    DEPENDS vermilion-render ${PROJECT_SOURCE_DIR}/docs/man/vermilion-render.h2m
    COMMENT "Man page of vermilion-render (help2man)"
    VERBATIM)
  add_custom_command(OUTPUT ${_vermilion_man}/vermilion.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_vermilion_man}
    COMMAND ${VERMILION_SCDOC} < ${PROJECT_SOURCE_DIR}/docs/man/vermilion.1.scd > ${_vermilion_man}/vermilion.1
    COMMAND ${VERMILION_GZIP} -9nf ${_vermilion_man}/vermilion.1
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/vermilion.1.scd
    COMMENT "Man page of vermilion (scdoc)")
  add_custom_target(man_pages ALL
    DEPENDS ${_vermilion_man}/vermilion-render.1.gz ${_vermilion_man}/vermilion.1.gz)
  install(FILES ${_vermilion_man}/vermilion-render.1.gz ${_vermilion_man}/vermilion.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man or scdoc not found: the man pages are not built (scripts/setup-deps installs them)")
endif()

# Both programs resolve their symbols at start and then make the relocation
# table read-only (full RELRO), as Debian's hardened binaries do.
target_link_options(vermilion PRIVATE "LINKER:-z,relro,-z,now")
target_link_options(vermilion-render PRIVATE "LINKER:-z,relro,-z,now")

# Bash completion of both programs.
install(FILES ${PROJECT_SOURCE_DIR}/res/completion/vermilion-render ${PROJECT_SOURCE_DIR}/res/completion/vermilion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The template file type and the thumbnailer that draws templates for file managers.
install(FILES ${PROJECT_SOURCE_DIR}/res/app/vermilion-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vermilion.xml)
install(FILES ${PROJECT_SOURCE_DIR}/res/app/vermilion.thumbnailer
  DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)

# The copyright and the changelog beside the user guide.
configure_file(${_vermilion_packaging}/copyright.in ${_vermilion_generated}/copyright @ONLY)
configure_file(${_vermilion_packaging}/changelog.in ${_vermilion_generated}/changelog @ONLY)
add_custom_command(OUTPUT ${_vermilion_generated}/changelog.gz
  COMMAND ${VERMILION_GZIP} -9nc ${_vermilion_generated}/changelog > ${_vermilion_generated}/changelog.gz
  DEPENDS ${_vermilion_generated}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package_changelog ALL DEPENDS ${_vermilion_generated}/changelog.gz)
install(FILES ${_vermilion_generated}/copyright ${_vermilion_generated}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vermilion)
set(CPACK_PACKAGE_VENDOR "The Vermilion developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VERMILION_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of Chinese seal images")
set(CPACK_PACKAGE_DESCRIPTION
  "Vermilion designs the image of a Chinese seal, an official or personal
stamp: its size and background, texts along arcs or in rows, round, oval or
rectangular borders, stars, shapes and pictures, and an aged look of worn
ink. A design is saved as a PNG, JPEG, GIF or BMP picture, as an SVG or PDF
document at its true size, or as a template file; it prints at its true size
and stamps PDF documents, also as one seal across the edges of several pages
or at a keyword, and signs them with PAdES signatures that it can verify.
.
For seal makers it writes the engraving face: mirrored, negative or 1-bit
pictures and cut outlines as DXF, PLT or SVG.
.
The package holds the desktop program vermilion and the headless renderer
vermilion-render, which draws templates (.cst or JSON) without a display,
runs batches of one seal per table row and stamping jobs over many files,
and makes the thumbnails that file managers show for templates.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VERMILION_WEB_URL}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Keywords on scanned pages (--ocr) are read with Tesseract's Simplified
# Chinese data; without it only pages with a text layer are searched.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tesseract-ocr-chi-sim")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Refuses a package of a build whose programs look for their files elsewhere.
set(VERMILION_PACKAGE_PREFIX "${CMAKE_INSTALL_PREFIX}")
configure_file(${_vermilion_packaging}/CPackProject.cmake.in ${_vermilion_generated}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${_vermilion_generated}/CPackProject.cmake)
include(CPack)
