#include "ui/FormFont.h"

#include <QStringList>

QFont FormFont()
{
    QFont font;
    // The MS font, its metric twin from the IPA fonts, then the Japanese
    // sans-serif fonts Linux desktops carry instead, so that kana, kanji and
    // Latin letters come from one font wherever the first ones are missing.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                      QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}
