// SPDX-License-Identifier: GPL-3.0-or-later
// The busy indicator as painted: blocks and gaps over the width, its colours on the
// button face, the highlight bouncing between the ends, and its animation going on while a
// modal message box runs its own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <vector>

#include "widgets/BusyIndicator.h"

namespace vexo {
namespace {

const QColor kButtonFace(212, 208, 200);
const QColor kNormalFill(160, 190, 220);
const QColor kHighlightFill(190, 220, 255);
const QColor kBorder(50, 90, 135);
constexpr int kHeight = 20;

// One block as found on the grabbed image.
struct Block {
    int left;
    int right;  // last pixel
    QColor fill;
};

class BusyIndicatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QPalette palette = indicator.palette();
        palette.setColor(QPalette::Button, kButtonFace);
        indicator.setPalette(palette);
    }

    QImage grab(int width) {
        indicator.resize(width, kHeight);
        return indicator.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The blocks along the middle row, each checked to be bordered all round and filled
    // inside with one colour, with button face between them.
    static std::vector<Block> blocksOf(const QImage& image) {
        std::vector<Block> blocks;
        const int middle = image.height() / 2;
        for (int x = 0; x < image.width();) {
            if (QColor(image.pixel(x, middle)) == kButtonFace) {
                for (int y = 0; y < image.height(); ++y) {
                    EXPECT_EQ(QColor(image.pixel(x, y)), kButtonFace) << "gap at " << x << "," << y;
                }
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < image.width() && QColor(image.pixel(end + 1, middle)) != kButtonFace) {
                ++end;
            }
            const QColor fill(image.pixel(x + 1, middle));
            for (int y = 0; y < image.height(); ++y) {
                for (int px = x; px <= end; ++px) {
                    const bool edge = px == x || px == end || y == 0 || y == image.height() - 1;
                    EXPECT_EQ(QColor(image.pixel(px, y)), edge ? kBorder : fill)
                        << "block at " << x << ", pixel " << px << "," << y;
                }
            }
            blocks.push_back({x, end, fill});
            x = end + 1;
        }
        return blocks;
    }

    BusyIndicator indicator;
};

struct GeometryCase {
    int width;
    std::vector<int> lefts;  // every block's left edge; each block ends 2 pixels before the next
};

TEST_F(BusyIndicatorTest, TwentyBlocksFillTheWidthWithOnePixelGaps) {
    const GeometryCase cases[] = {
        {79, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76}},
        {200,
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190}},
        {327, {0,   16,  32,  49,  65,  82,  98,  114, 131, 147,
               164, 180, 196, 213, 229, 246, 262, 278, 295, 311}},
    };
    for (const GeometryCase& test : cases) {
        SCOPED_TRACE(test.width);
        const std::vector<Block> blocks = blocksOf(grab(test.width));
        ASSERT_EQ(blocks.size(), 20u);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blocks[i].left, test.lefts[i]);
            const int expectedRight =
                i + 1 < blocks.size() ? test.lefts[i + 1] - 2 : test.width - 1;
            EXPECT_EQ(blocks[i].right, expectedRight);
            EXPECT_EQ(blocks[i].fill, i == 0 ? kHighlightFill : kNormalFill);
        }
    }
}

TEST_F(BusyIndicatorTest, HighlightMovesOneBlockPerStepAndTurnsAtBothEnds) {
    struct Case {
        int steps;  // in total since the start
        int block;
    };
    const Case cases[] = {{0, 0},  {1, 1},  {18, 18}, {19, 19}, {20, 18},
                          {37, 1}, {38, 0}, {39, 1},  {57, 19}, {58, 18}};
    int steps = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.steps);
        for (; steps < test.steps; ++steps) {
            indicator.step();
        }
        EXPECT_EQ(indicator.highlightedBlock(), test.block);
        const std::vector<Block> blocks = blocksOf(grab(200));
        ASSERT_EQ(blocks.size(), 20u);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(blocks[i].fill, i == test.block ? kHighlightFill : kNormalFill) << i;
        }
    }
}

TEST_F(BusyIndicatorTest, TooNarrowForTheBlocksShowsOnlyTheButtonFace) {
    const QImage image = grab(10);
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(QColor(image.pixel(x, kHeight / 2)), kButtonFace) << x;
    }
}

TEST_F(BusyIndicatorTest, KeepsMovingWhileAModalMessageBoxIsOpenAndStopsWhenTold) {
    indicator.resize(200, kHeight);
    indicator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&indicator));
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints);
    indicator.installEventFilter(&counter);

    indicator.start();
    ASSERT_TRUE(indicator.isRunning());
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vexo PDF to Html"),
                    QStringLiteral("A message during the run."), QMessageBox::Ok);
    const int startBlock = indicator.highlightedBlock();
    int moves = 0;
    int lastBlock = startBlock;
    bool boxWasModal = false;
    // Watches from inside the box's own event loop; closes it after two moves, or gives up
    // after a generous time so that a fault fails rather than hangs.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        boxWasModal |= QApplication::activeModalWidget() == &box;
        if (indicator.highlightedBlock() != lastBlock) {
            lastBlock = indicator.highlightedBlock();
            ++moves;
            paints = moves == 1 ? 0 : paints;  // count the repaints after the first move
        }
        if (moves >= 2 && paints > 0) {
            box.done(QMessageBox::Ok);
        }
    });
    QTimer::singleShot(30000, &box, [&box] { box.done(QMessageBox::Ok); });
    watch.start();
    box.exec();
    watch.stop();
    EXPECT_TRUE(boxWasModal);
    EXPECT_GE(moves, 2) << "the indicator moved while the box was open";
    EXPECT_GT(paints, 0) << "and was repainted";

    indicator.stop();
    EXPECT_FALSE(indicator.isRunning());
    const int stoppedAt = indicator.highlightedBlock();
    QTest::qWait(3 * 250 + 100);
    EXPECT_EQ(indicator.highlightedBlock(), stoppedAt);
    indicator.removeEventFilter(&counter);
}

}  // namespace
}  // namespace vexo
