# Ghostscript's cidfmap entries that draw the PDFs' MS-Gothic and MS-Mincho
# (each with the styles the PDFs name) with the fonts in FontDir.
function(qorva_write_cidfmap File FontDir)
  set(Text "% PDF Vellumark: MS-Gothic and MS-Mincho as named by its PDFs, drawn with\n"
           "% the fonts derived from the IPA fonts.\n")
  foreach(Face Gothic Mincho)
    string(TOLOWER ${Face} Lower)
    foreach(Style "" ",Bold" ",Italic" ",BoldItalic")
      string(APPEND Text "/MS-${Face}${Style} << /FileType /TrueType /Path (${FontDir}/qorva-${Lower}.ttf) "
                         "/SubfontID 0 /CSI [(Japan1) 6] >> ;\n")
    endforeach()
  endforeach()
  file(WRITE ${File} ${Text})
endfunction()
