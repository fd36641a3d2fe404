// The progress window: its controls, the cancel button, and that the user
// cannot close it.
#include "ui/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

#include <thread>

class TestFrmProg : public QObject {
    Q_OBJECT
private slots:
    void formAndControls()
    {
        TfrmProg form;
        QCOMPARE(frmProg, &form);
        QCOMPARE(ProgressView(), static_cast<TProgressView*>(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("PDF オブジェクトを作成中・・・"));
        form.adjustSize();
        // Laid out as the window has always looked: the bar across, the
        // button in the middle below it, the numbers at the right.
        QVERIFY(form.width() >= 328 && form.height() >= 76);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.ProgressBar1->width() >= 297);
        QCOMPARE(form.ProgressBar1->minimum(), 0);
        QCOMPARE(form.ProgressBar1->maximum(), 100);
        QVERIFY(qAbs(form.Button1->geometry().center().x() - form.width() / 2) <= 2);
        QVERIFY(form.Button1->y() > form.ProgressBar1->geometry().bottom());
        QVERIFY(form.Label1->x() > form.Button1->geometry().right());
        QCOMPARE(form.Button1->text(), QStringLiteral("中止(&N)"));
        QVERIFY(form.Label1->text().isEmpty());
        for (QWidget* control : {static_cast<QWidget*>(form.ProgressBar1), static_cast<QWidget*>(form.Label1)})
            QVERIFY(!control->accessibleName().isEmpty());
        QVERIFY(!form.isVisible());
    }

    void unregistersWhenDestroyed()
    {
        {
            TfrmProg form;
        }
        QVERIFY(frmProg == nullptr);
        QVERIFY(ProgressView() == nullptr);
    }

    // The close button and Escape cancel the conversion; the window stays
    // until the conversion has stopped and hides it.
    void closingAndEscapeCancel()
    {
        TfrmProg form;
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        for (const bool escape : {false, true}) {
            CancelRequested = false;
            form.ShowProgress();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            if (escape)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                QVERIFY(!form.close());
            QVERIFY(CancelRequested);
            QVERIFY(form.isVisible());
            form.HideProgress();
            QVERIFY(!form.isVisible());
        }
        CancelRequested = false;
    }

    // Reports from another thread reach the window through its event loop.
    void reportsFromAWorkerThread()
    {
        TfrmProg form;
        std::thread worker([&] {
            form.ShowProgress();
            form.UpdateProgress(0, 100, 42);
            form.SetCaption("caption");
        });
        worker.join();
        QTRY_VERIFY(form.isVisible());
        QTRY_COMPARE(form.Label1->text(), QStringLiteral("42/100"));
        QCOMPARE(form.ProgressBar1->value(), 42);
        QTRY_COMPARE(form.windowTitle(), QStringLiteral("caption"));
        form.HideProgress();
    }

    // The window names the file being converted (and which of how many),
    // reported from the worker thread; a long name is shortened in its
    // middle and never widens the window; a new run starts unnamed.
    void namesTheFileBeingConverted()
    {
        TfrmProg form;
        form.ShowProgress();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int width = form.width();
        const struct {
            std::string Path;
            size_t Number, Count;
            QString Shown;
        } cases[] = {
            {"/home/u/notes.txt", 1, 1, QStringLiteral("notes.txt")},
            {"/home/u/b.txt", 2, 3, QStringLiteral("b.txt (2/3 個目)")},
            {"stdin", 1, 1, QStringLiteral("stdin")},
        };
        for (const auto& c : cases) {
            std::thread worker([&] { form.SetFile(c.Path, c.Number, c.Count); });
            worker.join();
            QTRY_COMPARE(form.FileLabel->text(), c.Shown);
            QCOMPARE(form.FileLabel->accessibleDescription(), QString::fromStdString(c.Path));
        }
        const std::string longName = "/data/" + std::string(300, 'x') + "-end.log";
        form.SetFile(longName, 7, 9);
        QVERIFY(form.FileLabel->text().endsWith(QStringLiteral("-end.log (7/9 個目)")));
        QVERIFY(form.FileLabel->text().contains(QChar(0x2026)));
        QApplication::processEvents();
        QCOMPARE(form.width(), width);
        form.HideProgress();
        form.ShowProgress();
        QVERIFY(form.FileLabel->text().isEmpty());
        form.HideProgress();
    }

    // Not a check: a picture of the window for a person to look at
    // (QORVA_GRAB_DIR, in English with QORVA_GRAB_LANG=en).
    void grabForLooking()
    {
        const QByteArray folder = qgetenv("QORVA_GRAB_DIR");
        if (folder.isEmpty())
            QSKIP("set QORVA_GRAB_DIR to write a picture of the window");
        QTranslator translator;
        if (qgetenv("QORVA_GRAB_LANG") == "en" && translator.load(QStringLiteral(":/i18n/qorva_en")))
            QCoreApplication::installTranslator(&translator);
        const auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        TfrmProg form;
        form.ShowProgress();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SetFile("/home/user/projects/vellumark/src/a-rather-long-folder-name/ConvertFiles.cpp", 34, 100);
        form.UpdateProgress(0, 100, 33);
        QTest::qWait(100);
        form.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/frmProg.png"));
        form.HideProgress();
    }

    void updateProgressAndCancel()
    {
        TfrmProg form;
        form.ShowProgress();
        CancelRequested = false;
        form.UpdateProgress(0, 100, 42);
        QCOMPARE(form.ProgressBar1->value(), 42);
        QCOMPARE(form.Label1->text(), QStringLiteral("42/100"));
        QVERIFY(form.Label1->width() >= form.Label1->sizeHint().width());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(CancelRequested);
        QVERIFY(!form.Button1->isEnabled());
        QVERIFY(form.isVisible());
        form.SetCaption("PDF オブジェクトを連結中・・・");
        QCOMPARE(form.windowTitle(), QStringLiteral("PDF オブジェクトを連結中・・・"));
        CancelRequested = false;
    }
};

QTEST_MAIN(TestFrmProg)
#include "tst_ProgressWindow.moc"
