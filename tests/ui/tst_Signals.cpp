// The desktop program under SIGINT, SIGTERM, SIGHUP and SIGQUIT: a running
// conversion is cancelled (nothing is left, the old output stays) and the
// program ends with status 130; so does an idle settings window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Polls Done every 10 ms for up to 30 s; false when it never held.
template <class TDone>
bool WaitFor(TDone&& Done)
{
    // Ten-millisecond sleeps over 3000 rounds give the 30 s limit; Done is checked before each
    // sleep, so a condition already true returns at once.
    for (int Wait = 0; Wait < 3000; ++Wait) {
        if (Done())
            return true;
        ::usleep(10000);
    }
    return false;
}

// The process catches SIGTERM: its handlers are installed.
bool CatchesSignals(qint64 Pid)
{
    // The SigCgt line of /proc/<pid>/status holds, in hex, the mask of signals the process has
    // handlers for; signal N is bit N-1, so on Linux SIGTERM (15) is bit 14.
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.starts_with("SigCgt:"))
            return (std::stoull(Line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// The process holds a file without a name in Folder: its conversion is under
// way.
bool HoldsUnnamedFileIn(qint64 Pid, const std::string& Folder)
{
    // With an error code the calls do not throw: a process that is gone yields an empty listing
    // and false, and an fd whose link cannot be read gives an empty target that matches nothing.
    std::error_code Error;
    for (const auto& Entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(Pid) + "/fd", Error)) {
        const std::string Target = std::filesystem::read_symlink(Entry.path(), Error).string();
        // Linux shows an fd to an unlinked file as its old path plus " (deleted)"; the trailing
        // slash keeps a sibling folder sharing Folder's prefix from matching.
        if (Target.starts_with(Folder + "/") && Target.ends_with(" (deleted)"))
            return true;
    }
    return false;
}

QStringList EntryNames(const QString& Folder)
{
    // Hidden entries are listed too, and the names are sorted, so any leftover temporary or dot
    // file breaks the comparison with a fixed list.
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSignals : public QObject {
    Q_OBJECT

private slots:
    // The program, copied beside a settings file that asks nothing, and one
    // line of 40 MB to convert.
    void initTestCase()
    {
        QVERIFY(Folder.isValid());
        Program = Folder.filePath(QStringLiteral("qorva"));
        QVERIFY(QFile::copy(QStringLiteral(QORVA_DESKTOP), Program));
        // Owner read, write and execute only, so the copy can be run.
        QVERIFY(QFile::setPermissions(Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        WriteFile("qorva.ini", "[TabSheet4]\nCheckBox15=0\nCheckBox16=0\nCheckBox17=0\nCheckBox20=0\n");
        // 40 << 20 is 41,943,040 bytes with no newline, big enough that the conversion is still
        // running when the signal arrives.
        WriteFile("long.txt", std::string(40 << 20, 'x'));
    }

    void conversionIsCancelled_data()
    {
        QTest::addColumn<int>("Signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGQUIT") << SIGQUIT;
    }
    void conversionIsCancelled()
    {
        QFETCH(int, Signal);
        // Written again for every row, so each signal starts from the same old output whatever an
        // earlier row did.
        WriteFile("long.pdf", "old output");
        QProcess Desktop;
        Start(Desktop, {Folder.filePath(QStringLiteral("long.txt"))});
        const qint64 Pid = Desktop.processId();
        // Signalling only once the unnamed file is open means the signal lands mid-conversion, not
        // during startup.
        QVERIFY(WaitFor([&] { return HoldsUnnamedFileIn(Pid, Folder.path().toStdString()); }));
        ::kill(static_cast<pid_t>(Pid), Signal);
        QVERIFY(Desktop.waitForFinished(30000));
        // NormalExit with code 130 shows the program's handler ended it; death by the signal
        // itself would give CrashExit.
        QCOMPARE(Desktop.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Desktop.exitCode(), 130);
        QCOMPARE(ReadFile("long.pdf"), QByteArray("old output"));
        // Exactly the four starting files: no partial or temporary output survives the cancel.
        QCOMPARE(EntryNames(Folder.path()),
                 QStringList({"long.pdf", "long.txt", "qorva", "qorva.ini"}));
    }

    void idleWindowEnds()
    {
        QProcess Desktop;
        Start(Desktop, {});
        const qint64 Pid = Desktop.processId();
        // Until the handlers are installed, SIGTERM's default action would kill the process and
        // give CrashExit.
        QVERIFY(WaitFor([&] { return CatchesSignals(Pid); }));
        ::kill(static_cast<pid_t>(Pid), SIGTERM);
        QVERIFY(Desktop.waitForFinished(30000));
        QCOMPARE(Desktop.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Desktop.exitCode(), 130);
    }

private:
    void Start(QProcess& Desktop, const QStringList& Args)
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        // Offscreen lets the windows be created without a display.
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Desktop.setProcessEnvironment(Env);
        Desktop.setWorkingDirectory(Folder.path());
        // The child's stderr goes straight to the test's stderr; stdout stays with the QProcess.
        Desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Desktop.start(Program, Args);
        QVERIFY(Desktop.waitForStarted());
    }
    void WriteFile(const char* Name, const std::string& Bytes)
    {
        QFile File(Folder.filePath(QString::fromUtf8(Name)));
        // Truncate so a rewrite fully replaces earlier contents, as long.pdf needs on each row.
        QVERIFY(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(File.write(Bytes.data(), static_cast<qint64>(Bytes.size())),
                 static_cast<qint64>(Bytes.size()));
    }
    QByteArray ReadFile(const char* Name)
    {
        QFile File(Folder.filePath(QString::fromUtf8(Name)));
        // An unopenable file gives an empty array, which fails any comparison with expected
        // contents.
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

    // Holds the program copy, its settings and every input and output; the whole folder is removed
    // when the test object is destroyed.
    QTemporaryDir Folder;
    QString Program;
};

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_Signals.moc"
