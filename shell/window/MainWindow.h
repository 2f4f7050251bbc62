// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the ribbon built from its tables, the job view in the middle, the status
// bar; drops, the open dialog, the option commands, the help links and the looks.
#pragma once

#include <QMainWindow>
#include <memory>

#include "shell/app/Looks.h"
#include "shell/view/JobView.h"

namespace vexo {

class AppSettings;
class FilePicker;
class OptionControls;
class RibbonBar;
class StatusPanes;
struct ConversionOptions;

struct MainWindowContext {
    ConversionOptions& options;
    AppSettings& settings;
    QString programFolder;
    // Asks for PDF files and the output folder; none: the platform's file dialogs.
    FilePicker* filePicker = nullptr;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(MainWindowContext context, JobView* view);
    ~MainWindow() override;

    RibbonBar& ribbon() const { return *ribbon_; }
    JobView& view() const { return *view_; }
    StatusPanes& statusPanes() const { return *statusPanes_; }
    int lookId() const { return lookId_; }

    // Runs a command as the ribbon, a menu or a key would.
    void runCommand(int id);
    // Brings every command's enabled and checked state up to date.
    void updateCommandStates();
    // Comes to the front: restored when minimized, raised and activated, and its open
    // modal dialog above it when there is one.
    void comeToFront();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildRibbon();
    void applyLook(int lookId);
    void openPdfFiles();
    void openRecentFile(int index);
    void showRecentFiles();
    void openHelpEndpoint(int id);

    MainWindowContext context_;
    RibbonBar* ribbon_;
    JobView* view_;
    StatusPanes* statusPanes_;
    std::unique_ptr<OptionControls> optionControls_;
    LookTable looks_;
    int lookId_ = kDefaultLook;
};

}  // namespace vexo
