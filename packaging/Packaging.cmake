# Manual pages, the Debian documentation files and the Debian package:
#   cd build && cpack -G DEB   ->  qorva_<version>_<arch>.deb
include(GNUInstallDirs)
set(QORVA_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QORVA_PKG_SRC ${CMAKE_CURRENT_LIST_DIR})

# gzip -9n: compressed as Debian wants them, the same bytes at every build.
function(qorva_gzip Source Output)
  add_custom_command(OUTPUT ${Output}
    COMMAND sh -c "mkdir -p \"$(dirname \"$1\")\" && gzip -9n -c \"$0\" > \"$1\"" ${Source} ${Output}
    DEPENDS ${Source} VERBATIM)
endfunction()
qorva_gzip(${CMAKE_SOURCE_DIR}/man/qorva.1 ${QORVA_PKG_OUT}/qorva.1.gz)
qorva_gzip(${CMAKE_SOURCE_DIR}/man/qorva-cli.1 ${QORVA_PKG_OUT}/qorva-cli.1.gz)
qorva_gzip(${QORVA_PKG_SRC}/changelog ${QORVA_PKG_OUT}/changelog.gz)
set(QORVA_DOC_FILES ${QORVA_PKG_OUT}/qorva.1.gz ${QORVA_PKG_OUT}/qorva-cli.1.gz
  ${QORVA_PKG_OUT}/changelog.gz)
if(TARGET qorva)
  install(FILES ${QORVA_PKG_OUT}/qorva.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${QORVA_PKG_OUT}/qorva-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The translated manual pages: po4a puts the English pages' paragraphs
# through man/po/LANG.po (see man/po4a.cfg) into man/LANG/*.1 in the build
# tree. A page is written whatever its share of translated paragraphs (an
# English paragraph stands in for a missing one); the test
# man_translations_complete fails while one is missing.
find_program(QORVA_PO4A po4a REQUIRED)
set(QORVA_MAN_LANGUAGES ja)
set(QORVA_MAN_OUT ${CMAKE_BINARY_DIR}/man)
set(QORVA_MAN_PAGES "")
foreach(lang ${QORVA_MAN_LANGUAGES})
  list(APPEND QORVA_MAN_PAGES ${QORVA_MAN_OUT}/${lang}/qorva.1 ${QORVA_MAN_OUT}/${lang}/qorva-cli.1)
endforeach()
set(QORVA_MAN_SOURCES ${CMAKE_SOURCE_DIR}/man/po4a.cfg ${CMAKE_SOURCE_DIR}/man/qorva.1
  ${CMAKE_SOURCE_DIR}/man/qorva-cli.1)
foreach(lang ${QORVA_MAN_LANGUAGES})
  list(APPEND QORVA_MAN_SOURCES ${CMAKE_SOURCE_DIR}/man/po/${lang}.po ${CMAKE_SOURCE_DIR}/man/po/${lang}.add)
endforeach()
add_custom_command(OUTPUT ${QORVA_MAN_PAGES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QORVA_MAN_OUT}
  COMMAND ${QORVA_PO4A} --no-update --force --keep 0 --quiet --srcdir ${CMAKE_SOURCE_DIR}/man
    --destdir ${QORVA_MAN_OUT} ${CMAKE_SOURCE_DIR}/man/po4a.cfg
  COMMAND ${CMAKE_COMMAND} -E touch ${QORVA_MAN_PAGES}
  DEPENDS ${QORVA_MAN_SOURCES} VERBATIM)
foreach(lang ${QORVA_MAN_LANGUAGES})
  foreach(page qorva qorva-cli)
    qorva_gzip(${QORVA_MAN_OUT}/${lang}/${page}.1 ${QORVA_PKG_OUT}/${lang}/${page}.1.gz)
    list(APPEND QORVA_DOC_FILES ${QORVA_PKG_OUT}/${lang}/${page}.1.gz)
  endforeach()
  if(TARGET qorva)
    install(FILES ${QORVA_PKG_OUT}/${lang}/qorva.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
  endif()
  install(FILES ${QORVA_PKG_OUT}/${lang}/qorva-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
endforeach()
add_custom_target(qorva_docs ALL DEPENDS ${QORVA_DOC_FILES})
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
  "PDF Vellumark turns plain-text files into one PDF document. It reads
UTF-8, UTF-16, Shift-JIS, EUC-JP, ISO-2022-JP and Windows-1252 text,
detecting each file's encoding, and prints it with the paper, margins,
columns, fonts, header and footer, page and line numbers, frame and
bookmarks chosen in its settings.
.
It converts single files or whole folder trees (with a contents page and
bookmarks that follow the folders), can embed the fonts, highlights source
code with source-highlight, and draws terminal colours and man-page bold.
qorva is the desktop program, in English and Japanese; qorva-cli converts
in a terminal or a script without a display.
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
# Fonts with TrueType outlines for the scripts and symbols that the Japanese
# and Western faces lack, drawn as fallback characters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "poppler-data, xdg-utils, fonts-noto-core, fonts-symbola")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "poppler-utils, ghostscript, cups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${QORVA_PKG_SRC}/postinst ${QORVA_PKG_SRC}/postrm ${QORVA_PKG_SRC}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
