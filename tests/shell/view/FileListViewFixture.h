// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the real file list, converting with the converter's test build; the
// options set for quick runs (BMP backgrounds at 50 %, results not opened), folders opened
// through the desktop recorded instead of opened, and PDFs made in the temporary home.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QUrl>

#include "shell/view/JobView.h"
#include "tests/shell/ShellFixture.h"
#include "widgets/CXListCtrl.h"

namespace vexo::shelltest {

class OpenedUrls : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls << url; }
};

class FileListViewTest : public ShellTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the window again with another no-progress limit in the program's settings, and a
    // memory limit for each child (0 for none).
    void restartWithTimeout(int timeoutSeconds, int memoryLimitMb = 0);

    CXListCtrl& list() const { return fileList->list(); }
    QString path(const std::string& name) const;
    // A PDF of `pages` pages in the temporary home; its path.
    QString pdf(const std::string& name, int pages = 1) const;
    // A file of other bytes; its path.
    QString plainFile(const std::string& name, const std::string& bytes) const;
    // Hands the paths to the view and waits until every one became a row or was left out.
    void add(const QStringList& paths, AddSource source = AddSource::OpenDialog);
    // The texts of columns 1 to 5 of a row.
    QStringList rowTexts(int row) const;

    void clickCell(int row, int column);
    void clickBox(int row);
    void clickButton(int row);

    OpenedUrls opened;

  private:
    void setQuickOptions();
};

}  // namespace vexo::shelltest
