# Ghostscript's cidfmap entries that draw the PDFs' MS-Gothic and MS-Mincho
# (each with the styles the PDFs name) with the fonts in FontDir.
#
# Ghostscript 10.0 takes a CID font's "Registry-Ordering" entry before the
# entry of its name, and the first entry of a name wins: so Adobe-Japan1,
# which poppler-data's 90gs-cjk-resource-japan1.conf maps to IPAMincho, is
# mapped here first (the file is named to come before it) to Qorva Mincho,
# the same face with the extra codes. Ghostscript then draws both faces with
# the mincho; the named entries serve versions that look at the name first.
function(qorva_write_cidfmap File FontDir)
  string(CONCAT Text "% PDF Vellumark: MS-Gothic and MS-Mincho as named by its PDFs, drawn with\n"
                     "% the fonts derived from the IPA fonts.\n")
  foreach(Face Gothic Mincho)
    string(TOLOWER ${Face} Lower)
    foreach(Style "" ",Bold" ",Italic" ",BoldItalic")
      string(APPEND Text "/MS-${Face}${Style} << /FileType /TrueType /Path (${FontDir}/qorva-${Lower}.ttf) "
                         "/SubfontID 0 /CSI [(Japan1) 6] >> ;\n")
    endforeach()
  endforeach()
  string(APPEND Text "/Adobe-Japan1 << /FileType /TrueType /Path (${FontDir}/qorva-mincho.ttf) "
                     "/SubfontID 0 /CSI [(Japan1) 6] >> ;\n")
  file(WRITE "${File}" "${Text}")
endfunction()
