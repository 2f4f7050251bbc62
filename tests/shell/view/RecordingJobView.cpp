// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/shell/view/RecordingJobView.h"

#include <QPainter>

#include "shell/window/CommandIds.h"

namespace vexo {

// Keeps what it is handed in members that tests read back, and paints the one text that addFiles
// may change. Command state flows in through setCommandEnabled and out through isCommandEnabled.
RecordingJobView::RecordingJobView(QWidget* parent)
    : JobView(parent), emptyText_(QStringLiteral("Please Add PDF Files to Convert.")) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void RecordingJobView::addFiles(const QStringList& paths, AddSource source) {
    batches_.push_back({paths, source});
    // A drop leaves the old text standing.
    if (source != AddSource::Drop) emptyText_ = QStringLiteral("Loading your PDF files...");
    update();
}

// Both limits count as the view's own commands.
bool RecordingJobView::handlesCommand(int id) const {
    return id >= command::kFileRemove && id <= command::kFileConvertStop;
}

// An id never set reads as disabled, and asking adds no entry.
bool RecordingJobView::isCommandEnabled(int id) { return enabled_.value(id, false); }

void RecordingJobView::runCommand(int id) { commandsRun_.push_back(id); }

void RecordingJobView::setCommandEnabled(int id, bool enabled) {
    enabled_[id] = enabled;
    // Sent after the map is written, so a listener that asks back gets the new state; sent even
    // when nothing changed.
    emit commandStatesChanged();
}

void RecordingJobView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect().adjusted(0, 10, 0, 0), Qt::AlignHCenter | Qt::AlignTop, emptyText_);
}

}  // namespace vexo
