// Fuzzes the text path of a conversion: tab expansion, line splitting,
// wrapping, the canvas text operator and the compression of the result.
#include "convert/ReadText.h"
#include "convert/WrapLine.h"
#include <string>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int tab = data[0] % 9, font = data[1] % 20;
    std::string_view raw(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string text;
    ExpandTabs(TextBeforeZeroByte(raw), tab, text);
    std::vector<std::string_view> lines;
    SplitLines(text, lines);
    TMeasureFont mf; AssignMeasureFont(font, mf); mf.Height = -(1 + data[0] % 30);
    TPDFCanvas canvas(595, 842);
    TPDFFontEntry entry{"3 0 R", "F0", ftGothic};
    TStringList segs;
    for (auto l : lines) {
        segs.clear();
        WrapLine(l, segs, mf, 200, data[1] & 1 ? "   : " : "");
        for (auto& s : segs) canvas.TextOut(23, 23, s, &entry);
        (void)EncodeTextString(l);
    }
    TMemoryStream src, dst; src.WriteText(canvas.Content());
    CompressStream(src, dst, pdfFastest);
    return 0;
}
