// The progress window: its controls, the cancel button, and that the user
// cannot close it.
#include "ui/frm_Prog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

class TestFrmProg : public QObject {
    Q_OBJECT
private slots:
    void formAndControls()
    {
        TfrmProg form;
        // Constructing the form registers it in the global frmProg and as the progress view.
        QCOMPARE(frmProg, &form);
        QCOMPARE(ProgressView(), static_cast<TProgressView*>(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("PDF オブジェクトを作成中・・・"));
        QCOMPARE(form.size(), QSize(328, 76));
        // Equal minimum and maximum sizes fix the window at 328 by 76.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.ProgressBar1->geometry(), QRect(16, 12, 297, 25));
        QCOMPARE(form.ProgressBar1->minimum(), 0);
        QCOMPARE(form.ProgressBar1->maximum(), 100);
        QCOMPARE(form.Button1->geometry(), QRect(126, 46, 75, 23));
        QCOMPARE(form.Button1->text(), QStringLiteral("中止(&N)"));
        QCOMPARE(form.Label1->pos(), QPoint(267, 56));
        QVERIFY(form.Label1->text().isEmpty());
        QVERIFY(!form.isVisible());
    }

    void unregistersWhenDestroyed()
    {
        {
            TfrmProg form;
        }
        // Destruction must clear both registrations, or later code would reach a deleted form.
        QVERIFY(frmProg == nullptr);
        QVERIFY(ProgressView() == nullptr);
    }

    void cannotBeClosedByTheUser()
    {
        TfrmProg form;
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        form.ShowProgress();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // close() returning false means the close request was refused; Escape is ignored too, so
        // the window stays shown.
        QVERIFY(!form.close());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        form.HideProgress();
        QVERIFY(!form.isVisible());
    }

    void updateProgressAndCancel()
    {
        TfrmProg form;
        form.ShowProgress();
        // Cleared first because the flag is global and may be set by earlier code.
        CancelRequested = false;
        form.UpdateProgress(0, 100, 42);
        QCOMPARE(form.ProgressBar1->value(), 42);
        QCOMPARE(form.Label1->text(), QStringLiteral("42/100"));
        // The label is at least as wide as its text needs, so "42/100" is not clipped.
        QVERIFY(form.Label1->width() >= form.Label1->sizeHint().width());
        // A click is only noticed when messages are processed.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(CancelRequested);
        // Cancelling only sets the flag; the window stays until HideProgress.
        QVERIFY(form.isVisible());
        form.SetCaption("PDF オブジェクトを連結中・・・");
        QCOMPARE(form.windowTitle(), QStringLiteral("PDF オブジェクトを連結中・・・"));
        // Reset so the flag does not leak into later tests.
        CancelRequested = false;
    }
};

QTEST_MAIN(TestFrmProg)
#include "tst_frmProg.moc"
