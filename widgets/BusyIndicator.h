// SPDX-License-Identifier: GPL-3.0-or-later
// An indeterminate busy indicator: a row of blocks over the whole width, one of them
// highlighted, the highlight moving one block per step and turning back at either end.
// Blocks are bordered and filled in fixed colours on the palette's button-face colour.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace vexo {

class BusyIndicator : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kBlockCount = 20;
    // Pixels between two neighbouring blocks.
    static constexpr int kBlockGap = 1;
    static constexpr std::chrono::milliseconds kStepInterval{250};
    static inline const QColor kBlockFill{160, 190, 220};
    static inline const QColor kHighlightFill{190, 220, 255};
    static inline const QColor kBlockBorder{50, 90, 135};

    explicit BusyIndicator(QWidget* parent = nullptr);
    ~BusyIndicator() override;

    // Starts or resumes the animation from where it stands; stop() freezes it at once.
    void start();
    void stop();
    bool isRunning() const;

    // One step of the animation: the highlight moves to the next block, turning back at
    // either end. The running indicator calls it every kStepInterval.
    void step();
    // The highlighted block, 0 (leftmost) to kBlockCount - 1; 0 at first.
    int highlightedBlock() const { return highlighted_; }

    // A block's rectangle: the width is shared out so that the blocks together with their
    // gaps fill it exactly (blocks differ by at most one pixel); the full height. Empty
    // when the widget is too narrow for the block.
    QRect blockRect(int block) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The animation runs on the window's thread: this timer stands in for the animation
    // thread a native busy control keeps, and it fires from the thread's event loop, also
    // inside the nested loop of a modal dialog or message box. Stopping it needs no wait.
    QTimer timer_;
    int highlighted_ = 0;
    int direction_ = 1;
};

}  // namespace vexo
