// The real main window on the offscreen platform, with its settings and folders in a
// temporary home of its own (XDG_CONFIG_HOME, HOME and XDG_RUNTIME_DIR point into it), and
// the recording job view or the real file list in the middle.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <functional>
#include <memory>

#include "TempDir.h"
#include "shell/app/ShellSession.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonCategoryPage.h"
#include "shell/view/CVexoRAR2AzuzView.h"
#include "shell/window/MainWindow.h"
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

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes (or makes again, as a restart would) the session and the window, shown, with the
    // recording job view.
    void startWindow();
    // The same with the file list, converting with the converter's test build; a child
    // silent for timeoutSeconds is taken as hung, and may take memoryLimitMb (0: no limit).
    void startWindowWithFileList(int timeoutSeconds = 300, int memoryLimitMb = 0);
    void closeWindow();

    RibbonBar& ribbon() const { return window->ribbon(); }
    // The first element with the id, as its widget type.
    template <typename Widget>
    Widget* control(int id) const;

    // Runs `inside` once the next modal dialog has opened (from a timer), then lets the
    // caller's code open it with `open`.
    static void whenModalOpens(std::function<void(QWidget*)> inside);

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
