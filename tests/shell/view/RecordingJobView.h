// SPDX-License-Identifier: GPL-3.0-or-later
// The job view until the file list exists: it shows the empty list's text, records the
// batches of paths the window hands it (with their source) and the file commands it runs,
// and reports each file command as enabled or not as it is told.
#pragma once

#include <QMap>
#include <vector>

#include "shell/view/JobView.h"

namespace vexo {

class RecordingJobView : public JobView {
    Q_OBJECT
  public:
    struct Batch {
        QStringList paths;
        AddSource source;
    };

    explicit RecordingJobView(QWidget* parent = nullptr);

    void addFiles(const QStringList& paths, AddSource source) override;
    bool handlesCommand(int id) const override;
    bool isCommandEnabled(int id) override;
    void runCommand(int id) override;

    void setCommandEnabled(int id, bool enabled);
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<int>& commandsRun() const { return commandsRun_; }
    QString emptyText() const { return emptyText_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Batch> batches_;
    std::vector<int> commandsRun_;
    QMap<int, bool> enabled_;
    QString emptyText_;
};

}  // namespace vexo
