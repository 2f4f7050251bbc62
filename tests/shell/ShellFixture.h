// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window on the offscreen platform, with its settings and folders in a
// temporary home of its own (XDG_CONFIG_HOME, HOME and XDG_RUNTIME_DIR point into it), the
// recording job view or the real file list in the middle, and a stand-in for the user at
// the file dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "TempDir.h"
#include "shell/app/ShellSession.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonCategoryPage.h"
#include "shell/view/CVexoRAR2AzuzView.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ShellDialogs.h"
#include "shell/window/StatusPanes.h"
#include "tests/shell/view/RecordingJobView.h"

namespace vexo::shelltest {

// Points the per-user folders into a temporary home.
class TemporaryHome {
  public:
    TemporaryHome();
    const std::string& path() const { return dir_.path(); }
    std::string configFolder() const { return dir_.path() + "config/"; }
    std::string settingsIni() const {
        return configFolder() + "VexoPDF/Vexo PDF to Html/Settings.ini";
    }
    QString appSettingsFile() const {
        return QString::fromStdString(configFolder() + "VexoPDF/Vexo PDF to Html.conf");
    }

  private:
    testsupport::TempDir dir_;
};

// Answers the window's requests for files and folders with the answers prepared for them,
// in order (cancelled when none is left), and records each request.
class StandInFilePicker : public FilePicker {
  public:
    QStringList pickPdfFiles(QWidget* parent) override;
    std::optional<QString> pickFolder(QWidget* parent, const QString& start) override;

    std::deque<QStringList> fileAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    int fileRequests = 0;
    QStringList folderStarts;  // of each folder request
    QList<QWidget*> parents;   // of each request
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes (or makes again, as a restart would) the session and the window, shown, with the
    // recording job view.
    void startWindow();
    // The same with the file list, converting with the converter's test build, with the
    // window's run settings as the program makes them from its settings.
    void startWindowWithFileList();
    void closeWindow();

    RibbonBar& ribbon() const { return window->ribbon(); }
    // The first element with the id, as its widget type.
    template <typename Widget>
    Widget* control(int id) const;

    // Runs `inside` once the next modal dialog has opened (from a timer), then lets the
    // caller's code open it with `open`.
    static void whenModalOpens(std::function<void(QWidget*)> inside);

    StandInFilePicker filePicker;
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<ShellSession> session;
    std::unique_ptr<MainWindow> window;
    RecordingJobView* view = nullptr;
    CVexoRAR2AzuzView* fileList = nullptr;

  private:
    void showWindow(JobView* jobView);
};

template <typename Widget>
Widget* ShellTest::control(int id) const {
    return qobject_cast<Widget*>(window->ribbon().control(id));
}

// The built desktop program beside the test program.
QString DesktopProgramPath();

}  // namespace vexo::shelltest
