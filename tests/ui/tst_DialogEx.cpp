// The open and save dialogs: help button and help event, options, and the
// chosen names.
#include "ui/DialogEx.h"
#include "ui/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestDialogEx : public QObject {
    Q_OBJECT
private slots:
    // Clears the responder after each test, so a lambda holding references to a finished test's
    // locals is not left installed for the next test.
    void cleanup() { SetDialogResponder({}); }

    // Three rows: ofShowHelp unset, so no visible button; shown with the default caption; and
    // shown with a caption put into HelpText before show().
    void helpButton_data()
    {
        QTest::addColumn<bool>("showHelp");
        QTest::addColumn<QString>("helpText");
        QTest::newRow("no help option") << false << QString();
        QTest::newRow("default caption") << true << QString();
        QTest::newRow("own caption") << true << QStringLiteral("使い方(&U)");
    }
    void helpButton()
    {
        QFETCH(bool, showHelp);
        QFETCH(QString, helpText);
        TOpenDialogEx dialog;
        QCOMPARE(dialog.HelpText, QStringLiteral("ヘルプ(&H)"));
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        if (!helpText.isEmpty())
            dialog.HelpText = helpText;
        if (showHelp)
            dialog.Options |= ofShowHelp;
        // Counts OnHelp calls. Two clicks must give exactly 2 while the dialog stays visible, so
        // pressing help neither closes the dialog nor calls the handler more than once per click.
        int helps = 0;
        dialog.OnHelp = [&](TOpenDialogEx* sender) {
            QCOMPARE(sender, &dialog);
            ++helps;
        };
        dialog.show();
        QPushButton* help = dialog.HelpButton();
        if (!showHelp) {
            // With the option off, either passes: no button at all, or one that is hidden.
            QVERIFY(!help || !help->isVisible());
            return;
        }
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->text(), helpText.isEmpty() ? QStringLiteral("ヘルプ(&H)") : helpText);
        help->click();
        help->click();
        QCOMPARE(helps, 2);
        QVERIFY(dialog.isVisible());
        dialog.hide();
    }

    // OnHelp is left unset, so DoHelp must return without calling anything; the test passes by not
    // crashing.
    void doHelpWithoutHandlerDoesNothing()
    {
        TOpenDialogEx dialog;
        dialog.DoHelp();
    }

    void executeReportsChoice()
    {
        QTemporaryDir dir;
        TSaveDialogEx save;
        save.Options |= ofOverwritePrompt;
        save.DefaultExt = QStringLiteral("pdf");
        save.Filter = {QStringLiteral("PDF - Portable Document Format (*.pdf)")};
        // Rejects unless the shown QFileDialog is in save mode, keeps overwrite confirmation on
        // (from ofOverwritePrompt) and lists exactly save.Filter. A wrong option thus makes
        // Execute return false and fails the check below.
        SetDialogResponder([&](QDialog* d) {
            auto* f = qobject_cast<QFileDialog*>(d);
            // The options reach the dialog.
            if (f->acceptMode() != QFileDialog::AcceptSave ||
                f->testOption(QFileDialog::DontConfirmOverwrite) ||
                f->nameFilters() != save.Filter)
                return int(QDialog::Rejected);
            // The name has no extension, so the next comparison shows that DefaultExt "pdf" was
            // appended.
            f->selectFile(dir.filePath(QStringLiteral("report")));
            return int(QDialog::Accepted);
        });
        QVERIFY(save.Execute());
        // The default extension completes a name without one.
        QCOMPARE(save.FileName, dir.filePath(QStringLiteral("report.pdf")));

        SetDialogResponder([](QDialog*) { return int(QDialog::Rejected); });
        QVERIFY(!save.Execute());
        // The last choice is kept.
        QCOMPARE(save.FileName, dir.filePath(QStringLiteral("report.pdf")));

        TOpenDialogEx open;
        open.Options |= ofAllowMultiSelect;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // Only records the file mode. ofAllowMultiSelect must turn into ExistingFiles.
        SetDialogResponder([&](QDialog* d) {
            mode = qobject_cast<QFileDialog*>(d)->fileMode();
            return int(QDialog::Rejected);
        });
        QVERIFY(!open.Execute());
        QCOMPARE(mode, QFileDialog::ExistingFiles);
    }
};

QTEST_MAIN(TestDialogEx)
#include "tst_DialogEx.moc"
