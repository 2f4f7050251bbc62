// SPDX-License-Identifier: GPL-3.0-or-later
// The help buttons open their endpoints; About shows its texts, modal.
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

#include "tests/shell/ShellFixture.h"

namespace vexo::shelltest {
namespace {

// QDesktopServices calls its handler by the slot's name, so this has to be a QObject with
// Q_OBJECT, and the moc file is included at the end of this source.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(ShellTest, HelpButtonsOpenTheirEndpoints) {
    UrlRecorder recorder;
    for (const char* scheme : {"https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    startWindow();
    // The order of the ids fixes the order of the recorded URLs that the checks below index: 32860
    // gives the help file at 0, 32861 the mail address at 1, and the last two the web pages at 2
    // and 3.
    for (int id : {32860, 32861, 32862, 32863}) {
        EXPECT_TRUE(ribbon().isCommandEnabled(id));
        window->runCommand(id);
    }
    // ASSERT, because the indexing below needs all four.
    ASSERT_EQ(recorder.opened.size(), 4);
    EXPECT_EQ(recorder.opened[0].scheme(), "file");
    EXPECT_TRUE(recorder.opened[0].toLocalFile().endsWith("/help/index.html"));
    EXPECT_EQ(recorder.opened[1].scheme(), "mailto");
    for (int i : {2, 3}) {
        EXPECT_EQ(recorder.opened[i].scheme(), "https");
        EXPECT_EQ(QUrlQuery(recorder.opened[i]).queryItemValue("from"), "RAR2Azuz");
    }

    // The endpoints are settings.
    closeWindow();
    {
        // The inner block ends the QSettings object, which writes the file before the next start
        // reads it.
        QSettings settings(home->appSettingsFile(), QSettings::IniFormat);
        settings.setValue("Help/Homepage", "https://example.org/home?from=RAR2Azuz");
    }
    startWindow();
    window->runCommand(32863);
    // The recorder still holds the first four URLs, so the new one is at index 4.
    ASSERT_EQ(recorder.opened.size(), 5);
    EXPECT_EQ(recorder.opened[4].toString(), "https://example.org/home?from=RAR2Azuz");
    // The handlers refer to the local recorder, so they are taken back before it is destroyed.
    for (const char* scheme : {"https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(ShellTest, AboutIsModalWithItsTexts) {
    startWindow();
    QString title;
    QStringList texts;
    bool modal = false;
    // Prepared before the command, which returns only once the dialog is closed. For the same
    // reason the callback may write to these locals by reference, and the checks on them follow
    // after the command.
    whenModalOpens([&](QWidget* dialog) {
        title = dialog->windowTitle();
        modal = dialog->isModal();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts << label->text();
        auto* ok = dialog->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isDefault());
        // Closes the dialog; without this the command below would not return.
        ok->click();
    });
    window->runCommand(57664);
    EXPECT_EQ(title, "About VexoRAR2Azuz");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(texts.contains("VexoRAR2Azuz, Version 1.0"));
    // Labels without text were left out above, so exactly two labels carry text.
    EXPECT_EQ(texts.size(), 2);
}

}  // namespace
}  // namespace vexo::shelltest

#include "HelpAndAboutTest.moc"
