# Installs the reader fonts with the files that point poppler (fontconfig)
# and Ghostscript (cidfmap) at them. fontconfig and Ghostscript read their
# configuration only under /etc, so those two go there whatever the prefix;
# the fonts go under the prefix (/usr/local/share/fonts is on fontconfig's
# path too).
include(GNUInstallDirs)
set(QORVA_FONT_DIR ${CMAKE_INSTALL_DATADIR}/fonts/truetype/qorva)
install(FILES ${CMAKE_BINARY_DIR}/fonts/qorva-gothic.ttf ${CMAKE_BINARY_DIR}/fonts/qorva-mincho.ttf
        DESTINATION ${QORVA_FONT_DIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/30-qorva-ms-fonts.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fontconfig/conf.avail)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/derive_font.py ${CMAKE_CURRENT_SOURCE_DIR}/cmap-additions.txt
              ${CMAKE_CURRENT_SOURCE_DIR}/README.fonts
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts)

# The symbolic link in /etc/fonts/conf.d, the cidfmap file (its paths name the
# prefix in force when installing: /usr under cpack, which stages through
# DESTDIR), and, when installing straight onto this system, fontconfig's cache
# and Ghostscript's merged map.
install(CODE "
  set(Root \"\$ENV{DESTDIR}\")
  set(Prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(FontDir \"\${Prefix}/${QORVA_FONT_DIR}\")
  if(Root STREQUAL \"\" AND NOT Prefix MATCHES \"^/usr(/local)?/?$\")
    message(STATUS \"Prefix \${Prefix} is not /usr or /usr/local: fontconfig and Ghostscript are not pointed at \${FontDir}\")
  else()
    file(MAKE_DIRECTORY \"\${Root}/etc/fonts/conf.d\" \"\${Root}/etc/ghostscript/cidfmap.d\")
    message(STATUS \"Installing: \${Root}/etc/fonts/conf.d/30-qorva-ms-fonts.conf\")
    file(CREATE_LINK \"\${Prefix}/${CMAKE_INSTALL_DATADIR}/fontconfig/conf.avail/30-qorva-ms-fonts.conf\"
         \"\${Root}/etc/fonts/conf.d/30-qorva-ms-fonts.conf\" SYMBOLIC)
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/Cidfmap.cmake\")
    message(STATUS \"Installing: \${Root}/etc/ghostscript/cidfmap.d/80qorva.conf\")
    qorva_write_cidfmap(\"\${Root}/etc/ghostscript/cidfmap.d/80qorva.conf\" \"\${FontDir}\")
  endif()
  if(Root STREQUAL \"\")
    find_program(UpdateGsFontmap update-gsfontmap PATHS /usr/sbin /sbin)
    if(UpdateGsFontmap)
      execute_process(COMMAND \${UpdateGsFontmap})
    endif()
    find_program(FcCache fc-cache)
    if(FcCache)
      execute_process(COMMAND \${FcCache} \"\${FontDir}\")
    endif()
  endif()
")
