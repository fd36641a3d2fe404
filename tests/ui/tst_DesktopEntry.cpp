// The menu entry (app/qorva.desktop): files and folders dropped on the
// launcher or given with "Open with" reach the program, which file managers
// offer for text files and folders.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestDesktopEntry : public QObject {
    Q_OBJECT

    QMap<QString, QString> Keys;

private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(QORVA_SOURCE_DIR "/app/qorva.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        for (const QString& line : lines)
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                Keys.insert(line.left(eq), line.mid(eq + 1));
    }

    void launchesTheProgramWithFilesAndFolders()
    {
        QCOMPARE(Keys.value("Type"), QStringLiteral("Application"));
        QCOMPARE(Keys.value("Exec"), QStringLiteral("qorva %F"));
        QCOMPARE(Keys.value("Icon"), QStringLiteral("qorva"));
        QCOMPARE(Keys.value("Terminal"), QStringLiteral("false"));
    }

    void offersOpenWithForTextsAndFolders()
    {
        // File managers offer "Open with PDF Vellumark" for these; opening
        // one only starts a conversion that asks what the settings ask for.
        const QStringList types = Keys.value("MimeType").split(';', Qt::SkipEmptyParts);
        for (const char* type : {"text/plain", "text/x-csrc", "inode/directory"})
            QVERIFY2(types.contains(QLatin1String(type)), type);
        QVERIFY(Keys.value("MimeType").endsWith(';'));
    }

    void passesTheValidator()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QProcess run;
        run.start(validator, {QStringLiteral(QORVA_SOURCE_DIR "/app/qorva.desktop")});
        QVERIFY(run.waitForFinished());
        QVERIFY2(run.exitCode() == 0, run.readAllStandardOutput().constData());
    }
};

QTEST_MAIN(TestDesktopEntry)
#include "tst_DesktopEntry.moc"
