# Manual pages, the Debian documentation files and the Debian package:
#   cd build && cpack -G DEB   ->  qorva_<version>_<arch>.deb
include(GNUInstallDirs)
set(QORVA_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QORVA_PKG_SRC ${CMAKE_CURRENT_LIST_DIR})

# gzip -9n: compressed as Debian wants them, the same bytes at every build.
function(qorva_gzip Source Output)
  add_custom_command(OUTPUT ${Output}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${Source} ${Output}
    DEPENDS ${Source} VERBATIM)
endfunction()
qorva_gzip(${CMAKE_SOURCE_DIR}/man/qorva.1 ${QORVA_PKG_OUT}/qorva.1.gz)
qorva_gzip(${CMAKE_SOURCE_DIR}/man/qorva-cli.1 ${QORVA_PKG_OUT}/qorva-cli.1.gz)
qorva_gzip(${QORVA_PKG_SRC}/changelog ${QORVA_PKG_OUT}/changelog.gz)
add_custom_target(qorva_docs ALL DEPENDS ${QORVA_PKG_OUT}/qorva.1.gz
  ${QORVA_PKG_OUT}/qorva-cli.1.gz ${QORVA_PKG_OUT}/changelog.gz)
if(TARGET qorva)
  install(FILES ${QORVA_PKG_OUT}/qorva.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${QORVA_PKG_OUT}/qorva-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash loads a command's completion on first use from a file named after it.
install(FILES ${QORVA_PKG_SRC}/qorva-cli.bash RENAME qorva-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${QORVA_PKG_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file: ours, followed by the IPA font licence of the fonts the
# derived ones come from (as Debian's fonts-ipafont-gothic states it).
set(Copyright "")
file(READ ${QORVA_PKG_SRC}/copyright.in Copyright)
set(IpaCopyright /usr/share/doc/fonts-ipafont-gothic/copyright)
if(QORVA_READER_FONTS AND EXISTS ${IpaCopyright})
  file(READ ${IpaCopyright} Ipa)
  string(FIND "${Ipa}" "\n\nLicense: IPA-1\n" Start)
  if(Start GREATER -1)
    math(EXPR Start "${Start} + 2")
    string(SUBSTRING "${Ipa}" ${Start} -1 Licence)
    string(REGEX REPLACE "\n\n.*" "\n" Licence "${Licence}")
    string(APPEND Copyright "${Licence}")
  endif()
endif()
file(WRITE ${QORVA_PKG_OUT}/copyright "${Copyright}")
install(FILES ${QORVA_PKG_OUT}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME qorva)
set(CPACK_PACKAGE_VENDOR "PDF Vellumark developers")
# The maintainer is the project, not a person.
set(CPACK_PACKAGE_CONTACT "PDF Vellumark developers <qorva-maintainers@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert text files into one PDF document")
set(CPACK_PACKAGE_DESCRIPTION
  "PDF Vellumark turns plain-text files (Shift-JIS Japanese or ASCII) into one
PDF 1.3 document: paper size, fonts, header, page and line numbers, frame
and bookmarks as chosen in its settings window (Japanese user interface).
qorva is the desktop program (files dropped on its launcher are converted
in one batch); qorva-cli converts in a terminal without a display.
.
The package also brings Qorva Gothic and Qorva Mincho, fonts derived from
the IPA fonts, with a fontconfig rule and Ghostscript cidfmap entries, so
that poppler-based readers (Evince, Okular, pdftoppm) and Ghostscript draw
the PDFs' non-embedded MS-Gothic and MS-Mincho text right.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt needs a platform plugin to open a window; the Japanese user interface a
# Japanese font. poppler-data lets poppler read the PDFs' Japanese encoding.
# The conversion draws characters outside the font's code page from installed
# fonts with TrueType outlines (Latin, Greek, Cyrillic, box drawing and
# mathematics: DejaVu; Chinese: Droid Sans Fallback; Korean: Nanum), and
# embeds IPA and Liberation for the PDF's own faces on request. Highlighting
# reads source-highlight's language definitions.
string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-dejavu-core, fonts-droid-fallback, fonts-nanum, fonts-liberation2, libpaper1, libsource-highlight-common, "
    "libc-l10n, qt6-translations-l10n, libpoppler-qt6-3")
# libc-l10n: the system's error texts in Japanese beside the program's own;
# qt6-translations-l10n: Qt's own buttons and dialogs in Japanese;
# libpoppler-qt6-3: the settings window's preview draws the converted page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "poppler-data, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "poppler-utils, ghostscript")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${QORVA_PKG_SRC}/postinst ${QORVA_PKG_SRC}/postrm ${QORVA_PKG_SRC}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
