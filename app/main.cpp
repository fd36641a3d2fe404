// Entry of the desktop program. With arguments it converts them in one batch
// and ends; without, it shows the settings window until that is closed.
#include "ui/BatchWindows.h"
#include "platform/SettingsLocation.h"
#include "ui/frm_Main.h"
#include "ui/frm_Prog.h"
#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

bool DisplayAvailable()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (!DisplayAvailable()) {
        std::fputs("qorva: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                   "use qorva-cli to convert text files without one\n",
                   stderr);
        return 1;
    }

    // Taken before QApplication sees them: Qt removes the arguments it
    // understands (-style, -platform ...), and paths are kept as their bytes.
    TStringList args(argv + 1, argv + argc);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PDF Vellumark"));
    QApplication::setDesktopFileName(QStringLiteral("qorva"));
    // Every window carries the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    // Qt's own texts (those of the file dialogs) in the user's language,
    // when Qt's translations are installed.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    const std::string settingsFile = DefaultSettingsPath();
    if (!args.empty()) {
        RunBatch(args, settingsFile);
        return 0;
    }

    TfrmMain frmMain(settingsFile);
    // The progress window of conversions of dropped files: they report to it
    // for as long as it lives.
    const TfrmProg progressWindow;
    frmMain.show();
    return app.exec();
}
