// Entry of the desktop program. With arguments it converts them in one batch
// and ends; without, it shows the settings window until that is closed.
#include "ui/BatchWindows.h"
#include "platform/Cancel.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/SettingsLocation.h"
#include "ui/CancelSignals.h"
#include "ui/SettingsWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void PrintUsage()
{
    std::fputs(Tr("Usage: qorva [QT-OPTION]... [--] [PATH]...\n"
               "Without paths, open the settings window of PDF Vellumark; with paths (text\n"
               "files, folders, .lnk shortcuts), convert them into one PDF with the stored\n"
               "settings, asking what those settings ask for, then end.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "      --version  show the version and exit\n"
               "      --         end of options: every later argument is a path\n"
               "\n"
               "Qt's standard options (-platform, -style, ...) are understood. Without a\n"
               "display, use qorva-cli.\n").c_str(),
               stdout);
}

// Where "--" stands among the arguments, or argc: Qt is shown only those
// before it, so that a path after it is never taken as one of Qt's options.
int OptionsEnd(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0)
            return i;
    return argc;
}

// --help and --version among the options (the arguments before "--") are
// answered before a display is needed. Returns -1 when the program goes on.
int AnswerInformationOption(int optionsEnd, char** argv)
{
    for (int i = 1; i < optionsEnd; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            PrintUsage();
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("qorva %s (PDF Vellumark - Text Edition)\n", QORVA_VERSION);
            return 0;
        }
    }
    return -1;
}

bool DisplayAvailable(int optionsEnd, char** argv)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    for (int i = 1; i < optionsEnd; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // A closed standard stream must not lend its number to a file opened later.
    OpenClosedStandardStreams();
    // One language for every window and message: the windows' catalogue,
    // Qt's own texts (buttons, file dialogs), the messages of the conversion
    // and the help, all chosen from the same locale variables.
    SetUiLanguage(LanguageFromEnvironment());
    const int optionsEnd = OptionsEnd(argc, argv);
    const int answered = AnswerInformationOption(optionsEnd, argv);
    if (answered >= 0)
        return answered;
    if (!DisplayAvailable(optionsEnd, argv)) {
        std::fputs(Tr("qorva: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                      "use qorva-cli to convert text files without one\n").c_str(),
                   stderr);
        return 1;
    }

    // QApplication takes out the options it understands (-style, -platform
    // ...) from those before "--"; the rest are paths, kept as their bytes.
    TStringList args(argv + std::min(optionsEnd + 1, argc), argv + argc);
    int qtArgc = optionsEnd;
    QApplication app(qtArgc, argv);
    // SIGINT, SIGTERM, SIGHUP, SIGQUIT: cancel a conversion, then end.
    const TCancelSignals cancelSignals;
    args.insert(args.begin(), argv + 1, argv + qtArgc);
    // The window class (WM_CLASS) the launcher's StartupWMClass names; the
    // windows carry their own titles.
    QApplication::setApplicationName(QStringLiteral("qorva"));
    QApplication::setDesktopFileName(QStringLiteral("qorva"));
    // Every window carries the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    const QString language = QString::fromLatin1(UiLanguageCode());
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    QTranslator ownTranslator;
    if (ownTranslator.load(QStringLiteral(":/i18n/qorva_") + language))
        QApplication::installTranslator(&ownTranslator);

    const std::string settingsFile = DefaultSettingsPath();
    if (!args.empty()) {
        // The exit status tells the outcome, as qorva-cli's does.
        return ExitStatusOf(RunBatch(args, settingsFile));
    }

    TfrmMain frmMain(settingsFile);
    // The progress window of conversions of dropped files: they report to it
    // for as long as it lives.
    const TfrmProg progressWindow;
    frmMain.show();
    return app.exec();
}
