/*
 * Draws the points of a convergence history, taken either from the live run or from a file.
 * showingRun_ tells which: ShowRun and ShowHistoryFile switch it, and the timer's Refresh takes
 * run points only while it is true. The chart's own point count is the mark of progress, so no
 * separate counter is kept. A changed generation of the run calls for a full redraw instead of an
 * addition.
 */
#include "ui/frmConvergence.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "chart/ConvergenceChart.h"
#include "ui/MessageBox.h"

namespace vost {

frmConvergence::frmConvergence(const ConvergenceHistory& run, QWidget* parent)
    : QWidget(parent, Qt::Window), run_(run) {
    setObjectName(QStringLiteral("frmConvergence"));
    setWindowTitle(QStringLiteral("Convergence Chart"));
    // Closing destroys the window, so a pointer kept to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    chart_ = new ConvergenceChart(this);
    lblSource_ = new QLabel(this);
    lblSource_->setObjectName(QStringLiteral("lblSource"));
    cmdCurrentRun_ = new QPushButton(QStringLiteral("Current Run"), this);
    cmdCurrentRun_->setObjectName(QStringLiteral("cmdCurrentRun"));
    cmdOpenHistory_ = new QPushButton(QStringLiteral("Open History..."), this);
    cmdOpenHistory_->setObjectName(QStringLiteral("cmdOpenHistory"));
    cmdSaveImage_ = new QPushButton(QStringLiteral("Save Image..."), this);
    cmdSaveImage_->setObjectName(QStringLiteral("cmdSaveImage"));
    connect(cmdCurrentRun_, &QPushButton::clicked, this, &frmConvergence::ShowRun);
    connect(cmdOpenHistory_, &QPushButton::clicked, this, &frmConvergence::cmdOpenHistory_Click);
    connect(cmdSaveImage_, &QPushButton::clicked, this, &frmConvergence::cmdSaveImage_Click);
    // The chart is given the complete points of its present source again, not just the newest
    // ones.
    connect(chart_, &ConvergenceChart::widerThanItsPoints, this,
            [this] { chart_->Show(showingRun_ ? run_.points() : historyPoints_); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSource_, 1);
    buttons->addWidget(cmdCurrentRun_);
    buttons->addWidget(cmdOpenHistory_);
    buttons->addWidget(cmdSaveImage_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chart_, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    tmrRefresh_ = new QTimer(this);
    tmrRefresh_->setObjectName(QStringLiteral("tmrRefresh"));
    connect(tmrRefresh_, &QTimer::timeout, this, &frmConvergence::Refresh);
    tmrRefresh_->start(kRefreshMs);
    ShowRun();
}

void frmConvergence::Refresh() {
    // The timer keeps running while a file is shown, so run points are held off here; they would
    // otherwise mix into the file's curve.
    if (!showingRun_) {
        return;
    }
    if (shownGeneration_ != run_.generation() || chart_->pointCount() > run_.size()) {
        chart_->Show(run_.points());
        shownGeneration_ = run_.generation();
    } else if (chart_->pointCount() < run_.size()) {
        // With 40 points on the chart and 43 in the run, 40 is passed as the place to go on from.
        // Equal counts draw nothing.
        chart_->Append(run_.points(), chart_->pointCount());
    }
}

void frmConvergence::ShowRun() {
    showingRun_ = true;
    historyPoints_.clear();
    // Meant to differ from the run's generation, so that Refresh redraws in full. Otherwise a
    // chart with 40 points of a file would have the later points of a 43-point run added to the
    // file's curve.
    shownGeneration_ = -1;
    lblSource_->setText(QStringLiteral("The current run"));
    cmdCurrentRun_->setEnabled(false);
    Refresh();
}

bool frmConvergence::ShowHistoryFile(const QString& path) {
    const HistoryReadResult read = ReadHistoryFile(path.toStdString());
    if (read.failure) {
        ShowMessage(this, *read.failure);
        return false;
    }
    showingRun_ = false;
    historyPoints_ = read.points;
    chart_->Show(historyPoints_);
    lblSource_->setText(QDir::toNativeSeparators(path));
    cmdCurrentRun_->setEnabled(true);
    return true;
}

bool frmConvergence::SaveImage(const QString& path) {
    if (auto failure = chart_->Save(path)) {
        ShowMessage(this, *failure);
        return false;
    }
    return true;
}

void frmConvergence::cmdOpenHistory_Click() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open History"), QDir::currentPath(),
                                     QStringLiteral("History (*.tmp *.txt);;All files (*)"));
    if (!path.isEmpty()) {
        ShowHistoryFile(path);
    }
}

void frmConvergence::cmdSaveImage_Click() {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Image"), QDir::currentPath() + "/convergence.png",
        QStringLiteral("PNG (*.png);;SVG (*.svg)"), &filter);
    if (path.isEmpty()) {
        return;
    }
    // A name without a known extension gets one from the chosen filter: "beam" with SVG becomes
    // "beam.svg", and "beam.v2" with PNG becomes "beam.v2.png". SaveImage depends on the extension
    // for the format.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        path += filter.startsWith(QStringLiteral("SVG")) ? QStringLiteral(".svg")
                                                         : QStringLiteral(".png");
    }
    SaveImage(path);
}

}  // namespace vost
