// The batch run of a start with arguments, with its message boxes, dialogs
// and viewer answered by the test.
#include "ui/BatchWindows.h"
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgressWindow.h"
#include "ui/OrderDialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

struct TMessage {
    QString Text;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
};

std::string Native(const QString& s)
{
    return QFile::encodeName(s).toStdString();
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString SavedCwd;
    std::string Settings;
    // What the run showed.
    QList<TMessage> Messages;
    QStringList Opened;
    int SortShown = 0;
    int SaveShown = 0;
    TStringList SortInput;
    // How the test answers.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    std::function<int(TfrmSort*)> SortAction;
    QString SaveName; // empty: the save dialog is cancelled

    QString Path(const QString& name) const { return Dir.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFileInfo info(Path(name));
        QDir().mkpath(info.path());
        QFile f(info.filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Flags of section "TabSheet4": save dialog, open after, confirm, order.
    void WriteSettings(int ask, int open, int confirm, int order)
    {
        WriteFile(QStringLiteral("qorva.ini"),
                  QStringLiteral("[TabSheet4]\nCheckBox15=%1\nCheckBox20=%2\nCheckBox16=%3\n"
                                 "CheckBox17=%4\n")
                      .arg(ask).arg(open).arg(confirm).arg(order).toUtf8());
    }

    TBatchResult Run(const QStringList& args) { return RunBatch(args, Settings); }

    static bool IsPdf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }

private slots:
    void initTestCase()
    {
        QVERIFY(Dir.isValid());
        SavedCwd = QDir::currentPath();
        // The conversion's temporary file goes to the current folder.
        QDir::setCurrent(Dir.path());
        Settings = Native(Path(QStringLiteral("qorva.ini")));
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(SavedCwd);
        SetMessageBoxResponder({});
        SetDialogResponder({});
        SetViewerOpener({});
    }

    void init()
    {
        // A fresh tree of inputs for every test.
        QDir(Path(QStringLiteral("in"))).removeRecursively();
        for (const QString& f : QDir(Dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            QFile::remove(Path(f));
        WriteFile(QStringLiteral("in/texts/b.txt"), "bbb\n");
        WriteFile(QStringLiteral("in/texts/a.txt"), "aaa\n");
        WriteFile(QStringLiteral("in/one.txt"), "one\n");
        WriteFile(QStringLiteral("in/zeta.txt"), "zeta\n");
        WriteSettings(0, 1, 1, 0);
        Messages.clear();
        Opened.clear();
        SortShown = SaveShown = 0;
        SortInput.clear();
        Answer = QMessageBox::Yes;
        SortAction = nullptr;
        SaveName.clear();
        SetMessageBoxResponder([this](QWidget*, const QString& text, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons) {
            Messages.append({text, icon, buttons});
            return buttons.testFlag(QMessageBox::Yes) ? Answer : QMessageBox::Ok;
        });
        SetViewerOpener([this](const std::string& f) {
            Opened << QString::fromStdString(f);
            return true;
        });
        SetDialogResponder([this](QDialog* dialog) -> int {
            if (auto* sort = qobject_cast<TfrmSort*>(dialog)) {
                ++SortShown;
                SortInput = sort->FileList;
                sort->show();
                if (SortAction)
                    return SortAction(sort);
                sort->OKBtnClick();
                return sort->result();
            }
            if (auto* save = qobject_cast<TSaveDialogEx*>(dialog)) {
                ++SaveShown;
                if (SaveName.isEmpty())
                    return QDialog::Rejected;
                save->selectFile(SaveName);
                return QDialog::Accepted;
            }
            return QDialog::Rejected;
        });
    }

    void folderFirstNamesOutputAfterFolder_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << QStringLiteral("in/texts");
        QTest::newRow("trailing slash") << QStringLiteral("in/texts/");
    }
    void folderFirstNamesOutputAfterFolder()
    {
        QFETCH(QString, argument);
        WriteSettings(0, 1, 1, 1);
        Run({Path(argument), Path(QStringLiteral("in/one.txt"))});
        // Everything in the order dialog, sorted: the folder's files and the file.
        QCOMPARE(SortShown, 1);
        QCOMPARE(SortInput, (TStringList{Native(Path("in/one.txt")), Native(Path("in/texts/a.txt")),
                                         Native(Path("in/texts/b.txt"))}));
        QVERIFY(IsPdf(Path(QStringLiteral("in/texts.pdf"))));
        QCOMPARE(Opened, QStringList{Path(QStringLiteral("in/texts.pdf"))});
        QVERIFY(Messages.isEmpty());
    }

    void dotInsideTheFolderNamesOutputBesideIt()
    {
        // "qorva ." inside texts/ writes ../texts.pdf, as qorva-cli does.
        QDir::setCurrent(Path(QStringLiteral("in/texts")));
        Run({QStringLiteral(".")});
        QDir::setCurrent(Dir.path());
        QVERIFY(IsPdf(Path(QStringLiteral("in/texts.pdf"))));
        QVERIFY(!QFile::exists(Path(QStringLiteral("in/texts/..pdf"))));
    }

    void fileFirstNamesOutputAfterFirstFile()
    {
        // The folder is second: it adds its files but names nothing.
        Run({Path(QStringLiteral("in/zeta.txt")), Path(QStringLiteral("in/texts"))});
        // Sorted, a.txt (of the folder) comes first and names the output.
        QVERIFY(IsPdf(Path(QStringLiteral("in/texts/a.pdf"))));
        QVERIFY(!QFile::exists(Path(QStringLiteral("in/texts.pdf"))));
        QVERIFY(!QFile::exists(Path(QStringLiteral("in/zeta.pdf"))));
    }

    void orderDialogDecidesFirstFileAndName()
    {
        WriteSettings(0, 0, 1, 1);
        SortAction = [](TfrmSort* sort) {
            // Move the last row (zeta) to the top.
            sort->ListView1->setCurrentItem(sort->ListView1->topLevelItem(1));
            sort->SpeedButton1Click();
            sort->OKBtnClick();
            return sort->result();
        };
        Run({Path(QStringLiteral("in/one.txt")), Path(QStringLiteral("in/zeta.txt"))});
        QVERIFY(IsPdf(Path(QStringLiteral("in/zeta.pdf"))));
        QVERIFY(!QFile::exists(Path(QStringLiteral("in/one.pdf"))));
        QVERIFY(Opened.isEmpty());
    }

    void runEndsSilently_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("order dialog cancelled") << 0;
        QTest::newRow("order dialog emptied, OK") << 1;
        QTest::newRow("order dialog emptied, title bar") << 2;
        QTest::newRow("nothing usable named") << 3;
    }
    void runEndsSilently()
    {
        QFETCH(int, what);
        WriteSettings(0, 1, 1, 1);
        SortAction = [what](TfrmSort* sort) {
            if (what == 0) {
                sort->Button1Click();
            } else {
                while (sort->ListView1->topLevelItemCount() > 0) {
                    sort->ListView1->setCurrentItem(sort->ListView1->topLevelItem(0));
                    sort->SpeedButton3Click();
                }
                if (what == 1)
                    sort->done(mrOk);
                else
                    sort->close();
            }
            return sort->result();
        };
        WriteFile(QStringLiteral("in/broken.lnk"), "not a shell link");
        QStringList args{Path(QStringLiteral("in/one.txt"))};
        if (what == 3)
            args = {Path(QStringLiteral("in/missing.txt")), Path(QStringLiteral("in/broken.lnk"))};
        Run(args);
        QCOMPARE(SortShown, what == 3 ? 0 : 1);
        QVERIFY(!QFile::exists(Path(QStringLiteral("in/one.pdf"))));
        QVERIFY(Opened.isEmpty());
        if (what != 3) {
            QVERIFY(Messages.isEmpty()); // the user's own choice
            return;
        }
        // Nothing usable is said, with every item and why it was skipped.
        QCOMPARE(Messages.size(), 1);
        QCOMPARE(Messages[0].Icon, QMessageBox::Warning);
        QVERIFY(Messages[0].Text.startsWith(QStringLiteral("変換できるファイルがありません。")));
        QVERIFY(Messages[0].Text.contains(Path(QStringLiteral("in/missing.txt")) + QStringLiteral(": ")));
        QVERIFY(Messages[0].Text.contains(Path(QStringLiteral("in/broken.lnk")) + QStringLiteral(": ")));
    }

    void saveDialogNameRules_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "out/report" << "out/report.pdf";
        QTest::newRow("upper-case .PDF") << "out/report.PDF" << "out/report.PDF";
        QTest::newRow("other extension") << "out/report.txt" << "out/report.txt.pdf";
    }
    void saveDialogNameRules()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QDir(Path(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(Path(QStringLiteral("out")));
        WriteSettings(1, 1, 1, 0);
        SaveName = Path(chosen);
        Run({Path(QStringLiteral("in/one.txt"))});
        QCOMPARE(SaveShown, 1);
        QVERIFY(IsPdf(Path(written)));
        QCOMPARE(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files),
                 QStringList{QFileInfo(written).fileName()});
        QCOMPARE(Opened, QStringList{Path(written)});
        // The dialog's own prompt is the only overwrite question here.
        QVERIFY(Messages.isEmpty());
    }

    void saveDialogCancelledEndsRun()
    {
        WriteSettings(1, 1, 1, 0);
        Run({Path(QStringLiteral("in/one.txt"))});
        QCOMPARE(SaveShown, 1);
        QVERIFY(!QFile::exists(Path(QStringLiteral("in/one.pdf"))));
        QVERIFY(Messages.isEmpty());
    }

    void completedSaveNameIsNotReplacedUnasked()
    {
        // report.txt chosen, report.txt.pdf exists: the dialog asked about
        // report.txt only, so the run asks about the file it would replace.
        QDir().mkpath(Path(QStringLiteral("out")));
        WriteFile(QStringLiteral("out/report.txt.pdf"), "keep");
        WriteSettings(1, 1, 0, 0);
        SaveName = Path(QStringLiteral("out/report.txt"));
        Answer = QMessageBox::No;
        Run({Path(QStringLiteral("in/one.txt"))});
        QCOMPARE(Messages.size(), 1);
        QVERIFY(Messages[0].Text.startsWith(Path(QStringLiteral("out/report.txt.pdf")) + "\n"));
        QFile f(Path(QStringLiteral("out/report.txt.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }

    void relativeArgumentsBecomeFullPaths()
    {
        // As dropped and added files are: the order dialog shows full paths
        // and the overwrite question names the whole output path, without
        // "." parts or doubled slashes.
        WriteSettings(0, 0, 1, 1);
        WriteFile(QStringLiteral("in/one.pdf"), "old");
        Answer = QMessageBox::No;
        Run({QStringLiteral("./in/./zeta.txt"), QStringLiteral("in//one.txt")});
        QCOMPARE(SortInput, (TStringList{Native(Path(QStringLiteral("in/one.txt"))),
                                         Native(Path(QStringLiteral("in/zeta.txt")))}));
        QCOMPARE(Messages.size(), 1);
        QVERIFY2(Messages[0].Text.startsWith(Path(QStringLiteral("in/one.pdf")) + '\n'),
                 qPrintable(Messages[0].Text));
    }

    void saveDialogOpensWhereTheInputsAre()
    {
        WriteSettings(1, 0, 1, 0);
        QString offered;
        SetDialogResponder([&](QDialog* dialog) {
            offered = qobject_cast<QFileDialog*>(dialog)->selectedFiles().value(0);
            return int(QDialog::Rejected);
        });
        Run({Path(QStringLiteral("in/texts"))});
        QCOMPARE(offered, Path(QStringLiteral("in/texts.pdf")));
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Yes") << int(QMessageBox::Yes);
    }
    void overwriteQuestion()
    {
        QFETCH(int, answer);
        WriteFile(QStringLiteral("in/one.pdf"), "old");
        Answer = static_cast<QMessageBox::StandardButton>(answer);
        Run({Path(QStringLiteral("in/one.txt"))});
        QCOMPARE(Messages.size(), 1);
        QCOMPARE(Messages[0].Text, Path(QStringLiteral("in/one.pdf")) +
                                       QStringLiteral("\n指定されたファイルは既に存在します。上書きしますか？"));
        QCOMPARE(Messages[0].Icon, QMessageBox::Warning);
        // Yes, No, or "Save as…" another name.
        QCOMPARE(Messages[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Save);
        if (answer == QMessageBox::No) {
            QFile f(Path(QStringLiteral("in/one.pdf")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
            QVERIFY(Opened.isEmpty());
        } else {
            QVERIFY(IsPdf(Path(QStringLiteral("in/one.pdf"))));
            QCOMPARE(Opened.size(), 1);
        }
    }

    void overwriteNotAskedWhenSwitchedOff()
    {
        WriteFile(QStringLiteral("in/one.pdf"), "old");
        WriteSettings(0, 0, 0, 0);
        Run({Path(QStringLiteral("in/one.txt"))});
        // No question; the written PDF is told, with buttons to open it or
        // its folder, as no viewer shows it.
        QCOMPARE(Messages.size(), 1);
        QCOMPARE(Messages[0].Icon, QMessageBox::Information);
        QVERIFY(Messages[0].Text.contains(Path(QStringLiteral("in/one.pdf"))));
#ifdef QORVA_WITH_CUPS
        // ... and to print it.
        QCOMPARE(Messages[0].Buttons,
                 QMessageBox::Open | QMessageBox::Retry | QMessageBox::Apply | QMessageBox::Close);
#else
        QCOMPARE(Messages[0].Buttons, QMessageBox::Open | QMessageBox::Apply | QMessageBox::Close);
#endif
        QVERIFY(IsPdf(Path(QStringLiteral("in/one.pdf"))));
    }

    void utf8FileIsReadAsUtf8Silently()
    {
        // "é" is not in the Japanese face's code page: drawn from a fallback
        // font; only the written PDF is told (no viewer opens it).
        WriteFile(QStringLiteral("in/utf8.txt"), QStringLiteral("吾輩は猫である。café\n").toUtf8());
        WriteSettings(0, 0, 1, 0);
        Run({Path(QStringLiteral("in/utf8.txt"))});
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Path(QStringLiteral("in/utf8.pdf")),
                    QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("吾輩は猫である。café")));
        QCOMPARE(Messages.size(), 1);
        QCOMPARE(Messages[0].Icon, QMessageBox::Information);
    }

    void sameFileTwiceIsConvertedTwice()
    {
        WriteSettings(0, 0, 1, 1);
        Run({Path(QStringLiteral("in/one.txt")), Path(QStringLiteral("in/one.txt"))});
        QCOMPARE(SortInput.size(), size_t(2));
        QVERIFY(IsPdf(Path(QStringLiteral("in/one.pdf"))));
    }

    void failingConversionShowsTheFixedErrorAndWhy()
    {
        // The output name is taken by a folder: the conversion cannot write it.
        QDir().mkpath(Path(QStringLiteral("in/one.pdf")));
        WriteSettings(0, 1, 1, 0);
        Run({Path(QStringLiteral("in/one.txt"))});
        QCOMPARE(Messages.size(), 1);
        // The fixed sentence, then the file and the reason.
        const QStringList Lines = Messages[0].Text.split(QLatin1Char('\n'));
        QCOMPARE(Lines.value(0), QStringLiteral("ファイルを作成中にエラーが発生しました。"));
        QVERIFY2(Messages[0].Text.contains(QStringLiteral("one.pdf")), qPrintable(Messages[0].Text));
        QCOMPARE(Messages[0].Icon, QMessageBox::Critical);
        // The save dialog is offered for another name; closed, nothing more.
        QCOMPARE(Messages[0].Buttons, QMessageBox::Save | QMessageBox::Close);
        QVERIFY(Opened.isEmpty());
        QDir(Path(QStringLiteral("in/one.pdf"))).removeRecursively();
    }

    // The conversion of a large file runs on a worker thread: the window
    // thread keeps serving events all the while (a 20 ms timer never waits
    // long), and a click on the cancel button ends the run quickly, leaving
    // nothing behind. The limits carry slack for a loaded two-core machine:
    // the gaps are measured between timer events, not over the whole run.
    void staysResponsiveAndCancelsQuickly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << QStringLiteral("button");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("close button") << QStringLiteral("close");
    }
    void staysResponsiveAndCancelsQuickly()
    {
        QFETCH(QString, how);
        WriteSettings(0, 1, 0, 0);
        WriteFile(QStringLiteral("in/old.pdf"), QByteArray("old output"));
        {
            // About 190 MB of text: the conversion takes 0.25 s for each 48 MB
            // on a fast machine, so it is still at work when the cancel
            // comes, 100 ms after the window shows.
            QByteArray line = QByteArray("The quick brown fox jumps over the lazy dog; ").repeated(2) + "\n";
            QFile f(Path(QStringLiteral("in/old.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray block = line.repeated(10000);
            for (int i = 0; i < 208; ++i)
                f.write(block);
        }
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1, longestGap = 0, shownAt = -1, cancelledAt = -1;
        QTimer pump;
        pump.setInterval(20);
        connect(&pump, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            if (!frmProg || !frmProg->isVisible() || cancelledAt >= 0) {
                last = -1;
                return;
            }
            if (last >= 0)
                longestGap = std::max(longestGap, now - last);
            last = now;
            if (shownAt < 0)
                shownAt = now;
            if (now - shownAt < 100)
                return;
            cancelledAt = now;
            if (how == QLatin1String("button"))
                QTest::mouseClick(frmProg->Button1, Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(frmProg, Qt::Key_Escape);
            else
                QVERIFY(!frmProg->close());
        });
        pump.start();
        const TBatchResult result = RunBatch(QStringList{Path(QStringLiteral("in/old.txt"))}, Settings);
        const qint64 endedAt = clock.elapsed();
        pump.stop();
        QVERIFY2(cancelledAt >= 0, "the conversion ended before it could be cancelled");
        qInfo("longest gap between timer events: %lld ms; cancel took %lld ms", longestGap,
              endedAt - cancelledAt);
        QVERIFY2(longestGap < 400, qPrintable(QString::number(longestGap)));
        QVERIFY2(endedAt - cancelledAt < 1000, qPrintable(QString::number(endedAt - cancelledAt)));
        QCOMPARE(result, TBatchResult::brCancelled);
        QCOMPARE(ExitStatusOf(result), 130);
        // The old output is kept, nothing is left behind.
        QFile old(Path(QStringLiteral("in/old.pdf")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old output"));
        QCOMPARE(QDir(Path(QStringLiteral("in"))).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("old.pdf"), QStringLiteral("old.txt"),
                              QStringLiteral("one.txt"), QStringLiteral("zeta.txt")}));
        QVERIFY(Opened.isEmpty());
        QVERIFY(Messages.isEmpty());
        QVERIFY(frmProg == nullptr);
    }
};

QTEST_MAIN(TestBatch)
#include "tst_Batch.moc"
