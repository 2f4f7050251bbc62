// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/CDialogConvert.h"

#include <qdrawutil.h>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QShowEvent>

#include "jobs/worker/WorkerMessages.h"
#include "shell/run/ChildProcessRun.h"
#include "shell/run/StatusLine.h"
#include "shell/run/WindowConversionHost.h"
#include "shell/window/ShellDialogs.h"
#include "widgets/BusyIndicator.h"

namespace vexo {

namespace {

// The dialog's layout in dialog units (a quarter of the font's average character width
// across, an eighth of its height down): 201 x 76, the status text in three lines, the page
// progress in one, the stop hint in a smaller one, the busy indicator below.
constexpr QRect kDialogUnits{0, 0, 201, 76};
constexpr QRect kStatusUnits{7, 7, 187, 24};
constexpr QRect kProgressUnits{7, 32, 187, 10};
constexpr QRect kHintUnits{7, 42, 187, 9};
constexpr QRect kIndicatorUnits{7, 55, 187, 14};

QString PageProgressText(ConversionStage stage, int done, int total) {
    if (total <= 0) return {};
    QString pattern;
    switch (stage) {
        case ConversionStage::Rendering:
            pattern = QStringLiteral("Rendering page %1 of %2");
            break;
        case ConversionStage::Writing:
            pattern = QStringLiteral("Writing page %1 of %2");
            break;
        case ConversionStage::Encoding:  // images an older run left in the intermediate format
            pattern = QStringLiteral("Converting image %1 of %2");
            break;
    }
    return pattern.arg(done).arg(total);
}

}  // namespace

CDialogConvert::CDialogConvert(const WindowRunSettings& settings, const ConversionOptions& options,
                               JobList& jobs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      settings_(settings),
      options_(options),
      jobs_(jobs),
      host_(std::make_unique<WindowConversionHost>(*this)),
      status_(new StatusLine(this)),
      pageProgress_(new StatusLine(this)),
      stopHint_(new StatusLine(this)),
      busy_(new BusyIndicator(this)) {
    setModal(true);
    const QFontMetrics metrics(font());
    const int unitX = std::max(1, metrics.averageCharWidth());
    const int unitY = std::max(1, metrics.height());
    auto pixels = [unitX, unitY](const QRect& units) {
        return QRect(units.x() * unitX / 4, units.y() * unitY / 8, units.width() * unitX / 4,
                     units.height() * unitY / 8);
    };
    setFixedSize(pixels(kDialogUnits).size());
    status_->setGeometry(pixels(kStatusUnits));
    pageProgress_->setGeometry(pixels(kProgressUnits));
    stopHint_->setGeometry(pixels(kHintUnits));
    // The hint is smaller and dimmer than the status above it.
    QFont small = font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.85);
    else
        small.setPixelSize(std::max(1, small.pixelSize() * 85 / 100));
    stopHint_->setFont(small);
    QPalette dim = stopHint_->palette();
    dim.setColor(QPalette::WindowText, dim.color(QPalette::Disabled, QPalette::WindowText));
    stopHint_->setPalette(dim);
    stopHint_->setText(QString::fromLatin1(kStopHint));
    busy_->setGeometry(pixels(kIndicatorUnits));
    busy_->start();
}

CDialogConvert::~CDialogConvert() = default;

void CDialogConvert::showStatus(const QString& text) {
    if (text == status_->text()) return;
    status_->setText(text);
    emit statusShown(text);
}

void CDialogConvert::showPageProgress(ConversionStage stage, int done, int total) {
    const QString text = PageProgressText(stage, done, total);
    if (text == pageProgress_->text()) return;
    pageProgress_->setText(text);
    emit pageProgressShown(text);
}

void CDialogConvert::showMessage(const QString& text) {
    ShowMessage(this, text, MessageIcon::None, this);
}

void CDialogConvert::finish() {
    showStatus(QString::fromLatin1(kConvertFinished));
    showPageProgress(ConversionStage::Rendering, 0, 0);
    stopHint_->setText({});
    busy_->stop();
}

void CDialogConvert::runEnded() {
    ended_ = true;
    stopHint_->setText({});
    busy_->stop();
    done(QDialog::Accepted);
}

QString CDialogConvert::statusText() const { return status_->text(); }

QString CDialogConvert::pageProgressText() const { return pageProgress_->text(); }

QString CDialogConvert::stopHintText() const { return stopHint_->text(); }

const QWidget& CDialogConvert::statusLine() const { return *status_; }

std::vector<FileEnd> CDialogConvert::fileEnds() const {
    return run_ ? run_->fileEnds() : std::vector<FileEnd>{};
}

void CDialogConvert::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!firstShow_) return;
    firstShow_ = false;
    // Started from the event loop, once the dialog is up.
    QMetaObject::invokeMethod(this, &CDialogConvert::startRun, Qt::QueuedConnection);
}

void CDialogConvert::startRun() {
    if (run_) return;
    ++runsStarted_;
    run_ = std::make_unique<ChildProcessRun>(settings_, options_, jobs_, *host_, singleRow_);
    connect(run_.get(), &ChildProcessRun::ended, this, &CDialogConvert::runEnded);
    run_->start();
}

void CDialogConvert::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // No caption: a raised frame sets the dialog off from the window behind it.
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette());
}

void CDialogConvert::closeEvent(QCloseEvent* event) {
    if (ended_) {
        QDialog::closeEvent(event);
        return;
    }
    // Only the run's end closes the dialog; a request to close it stops the run.
    event->ignore();
    reject();
}

void CDialogConvert::reject() {
    if (ended_ || !run_) return;
    if (!run_->isStopping()) {
        run_->stop();
        showStatus(QString::fromLatin1(kStoppingStatus));
        stopHint_->setText(QString::fromLatin1(kStopAtOnceHint));
    } else {
        showStatus(QString::fromLatin1(kStoppingAtOnceStatus));
        stopHint_->setText({});
        run_->endAtOnce();
    }
}

}  // namespace vexo
