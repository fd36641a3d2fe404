// The font of the program's forms: "ＭＳ Ｐゴシック", 12 pixels high. Linux has
// no MS fonts as a rule; IPA P Gothic (Debian's fonts-ipafont-gothic), made
// to the same metrics, stands in when fontconfig finds no font of that name,
// and the desktop's usual Japanese font where neither is installed (the
// windows' layouts then grow with its wider captions).
#pragma once

#include <QFont>

QFont FormFont();
