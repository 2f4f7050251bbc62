// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BusyIndicator.h"

#include <QPainter>
#include <algorithm>

namespace vexo {

namespace {

// The progress dialog's indicator: 187 x 14 dialog units at its 8-point font.
constexpr QSize kPreferredSize{327, 23};
// Narrowest that still shows every block with a border and a pixel of fill.
constexpr int kMinBlockWidth = 3;

}  // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(kStepInterval);
    connect(&timer_, &QTimer::timeout, this, &BusyIndicator::step);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BusyIndicator::~BusyIndicator() = default;

void BusyIndicator::start() { timer_.start(); }

void BusyIndicator::stop() { timer_.stop(); }

bool BusyIndicator::isRunning() const { return timer_.isActive(); }

void BusyIndicator::step() {
    const int next = highlighted_ + direction_;
    if (next < 0 || next >= kBlockCount) {
        direction_ = -direction_;
    }
    const int previous = highlighted_;
    highlighted_ += direction_;
    update(blockRect(previous));
    update(blockRect(highlighted_));
}

QRect BusyIndicator::blockRect(int block) const {
    if (block < 0 || block >= kBlockCount) {
        return {};
    }
    // Each block owns a share of the width plus the gap after it; the last gap falls
    // outside the widget.
    const int span = width() + kBlockGap;
    const int left = block * span / kBlockCount;
    const int end = (block + 1) * span / kBlockCount - kBlockGap;
    return QRect(left, 0, std::max(0, end - left), height());
}

QSize BusyIndicator::sizeHint() const { return kPreferredSize; }

QSize BusyIndicator::minimumSizeHint() const {
    return QSize(kBlockCount * (kMinBlockWidth + kBlockGap) - kBlockGap, kMinBlockWidth);
}

void BusyIndicator::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    for (int block = 0; block < kBlockCount; ++block) {
        const QRect area = blockRect(block);
        if (area.isEmpty()) {
            continue;
        }
        painter.fillRect(area, kBlockBorder);
        const QRect inside = area.adjusted(1, 1, -1, -1);
        if (!inside.isEmpty()) {
            painter.fillRect(inside, block == highlighted_ ? kHighlightFill : kBlockFill);
        }
    }
}

}  // namespace vexo
