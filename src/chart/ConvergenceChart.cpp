/*
 * Draws how the stresses and the volume change from step to step, with a set of lines for each run
 * and one scatter series for unreliable steps. Show empties the chart and passes its points to
 * Append, which starts runs, feeds the thinning and the value ranges point by point, then replaces
 * the contents of the series and refits the axes. The number of thinning columns is fixed at Show,
 * so a view that grows beyond it emits a signal instead of refilling itself. Save renders the
 * scene in memory before it replaces the file.
 */
#include "chart/ConvergenceChart.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "model/FileReplacement.h"

namespace vost {

namespace {

// kLineKinds equals kUnreliable, which is 4, so a loop below it covers the four lines and leaves
// out the scatter series. The order must match kNames, kColors and the vectors in RunLines, which
// are indexed by these values.
enum Kind { kVolume, kMax, kAvg, kMin, kUnreliable, kLineKinds = kUnreliable };

const char* const kNames[] = {"volume (mm^3)", "max stress", "avg stress", "min stress",
                              "unreliable step"};
const QColor kColors[] = {QColor(60, 60, 60), QColor(200, 30, 30), QColor(20, 140, 40),
                          QColor(30, 70, 200), QColor(230, 0, 230)};

Double Value(const ConvergencePoint& p, int kind) {
    switch (kind) {
        case kVolume:
            // TakePoint skips the volume line when a point has no volume, so the 0 is not drawn
            // from there.
            return p.volume.value_or(0);
        case kMax:
            return p.max;
        case kAvg:
            return p.avg;
        default:
            return p.min;
    }
}

// The range a little wider than the values, and never empty.
void Pad(double& lo, double& hi) {
    // The range 100 to 300 gets 5 percent of its span, 10, on both sides: 90 to 310. A flat 200
    // gets 5 percent of its value and becomes 190 to 210. A flat 0 falls back on 1 and becomes -1
    // to 1.
    const double span = hi - lo;
    const double pad = span > 0 ? span * 0.05 : std::max(std::fabs(hi) * 0.05, 1.0);
    lo -= pad;
    hi += pad;
}

// A tick spacing of 1, 2 or 5 times a power of ten that gives at most about eight ticks.
double NiceInterval(double span) {
    // A span of 100 gives raw 12.5 and power 10; 10 is too small, so the result is 20. The lower
    // limit of 1 on the span keeps the logarithm away from zero, and the one on the result keeps
    // ticks on whole steps.
    const double raw = std::max(span, 1.0) / 8;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw) {
            return std::max(1.0, m * power);
        }
    }
    // Reached when even 5 times the power is too small: a span of 500 gives raw 62.5, and 50 does
    // not reach it, so the spacing is 100.
    return std::max(1.0, 10 * power);
}

}  // namespace

ConvergenceChart::ConvergenceChart(QWidget* parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("chartConvergence"));
    // On the screen without antialiasing: its repaint during a run is time the steps lose.
    // The saved pictures are antialiased.
    setRenderHint(QPainter::Antialiasing, false);
    QChart* c = chart();
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setMargins(QMargins(4, 4, 4, 4));
    stepAxis_ = new QValueAxis;
    stepAxis_->setTitleText(QStringLiteral("step"));
    stepAxis_->setLabelFormat(QStringLiteral("%.0f"));
    stepAxis_->setTickType(QValueAxis::TicksDynamic);
    // Dynamic ticks are counted from the anchor, so a spacing of 20 puts them at 0, 20, 40 even
    // when the range starts elsewhere.
    stepAxis_->setTickAnchor(0);
    stressAxis_ = new QValueAxis;
    stressAxis_->setTitleText(QStringLiteral("von Mises stress (MPa)"));
    volumeAxis_ = new QValueAxis;
    volumeAxis_->setTitleText(QStringLiteral("volume (mm^3)"));
    volumeAxis_->setLabelFormat(QStringLiteral("%.3g"));
    // The axes join the chart before any series does, because a series can be attached only to an
    // axis its chart already has.
    c->addAxis(stepAxis_, Qt::AlignBottom);
    c->addAxis(stressAxis_, Qt::AlignLeft);
    c->addAxis(volumeAxis_, Qt::AlignRight);

    unreliable_ = new QScatterSeries;
    unreliable_->setName(QString::fromLatin1(kNames[kUnreliable]));
    unreliable_->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    unreliable_->setMarkerSize(9);
    unreliable_->setColor(kColors[kUnreliable]);
    unreliable_->setBorderColor(kColors[kUnreliable]);
    // A series has to be in the chart before attachAxis can work. The marks share the stress axis
    // because they are drawn at stress values.
    c->addSeries(unreliable_);
    unreliable_->attachAxis(stepAxis_);
    unreliable_->attachAxis(stressAxis_);
    // Sets the thinning width that StartRun relies on and gives the empty chart its default axes.
    Show({});
}

// The lower limit gives a view that is still very narrow, or not laid out yet, a useful number of
// points.
std::size_t ConvergenceChart::PixelColumns() const {
    constexpr int kLeast = 256;
    return static_cast<std::size_t>(std::max(kLeast, width()));
}

void ConvergenceChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // Only thinned points are kept here, so finer ones have to come from outside through Show. A
    // view that gets narrower needs no signal, since it already has more points than columns.
    if (count_ > 0 && PixelColumns() > columns_) {
        emit widerThanItsPoints();
    }
}

// Adds one series and one thinning for each line kind, in the order of the enumeration, because
// TakePoint and ShowThinned find them by that index.
void ConvergenceChart::StartRun() {
    RunLines run{{}, {}, ColumnThinning(columns_)};
    for (int kind = 0; kind < kLineKinds; ++kind) {
        auto* series = new QLineSeries;
        series->setName(QString::fromLatin1(kNames[kind]));
        QPen pen(kColors[kind]);
        pen.setWidthF(kind == kVolume ? 2.0 : 1.5);
        series->setPen(pen);
        chart()->addSeries(series);
        series->attachAxis(stepAxis_);
        series->attachAxis(kind == kVolume ? volumeAxis_ : stressAxis_);
        // One legend entry per kind, however many runs.
        const bool first = runs_.empty();
        // Markers exist only once the series is in the chart, so they are hidden after addSeries.
        // The run is not yet in runs_, so an empty list means that this is the first.
        for (QLegendMarker* marker : chart()->legend()->markers(series)) {
            marker->setVisible(first && (kind != kVolume || anyVolume_));
        }
        run.series.push_back(series);
        run.lines.emplace_back(columns_);
    }
    runs_.push_back(std::move(run));
}

void ConvergenceChart::Show(const std::vector<ConvergencePoint>& points) {
    // The first run's series stay, emptied: making series anew lays out chart and legend again,
    // which costs more than a run's worth of points.
    while (runs_.size() > 1) {
        for (QLineSeries* series : runs_.back().series) {
            // removeSeries hands ownership back to the caller, so the series must be deleted here.
            chart()->removeSeries(series);
            delete series;
        }
        runs_.pop_back();
    }
    columns_ = PixelColumns();
    for (RunLines& run : runs_) {
        for (QLineSeries* series : run.series) {
            series->clear();
        }
        run.lines.assign(run.lines.size(), ColumnThinning(columns_));
        run.marks = ColumnThinning(columns_);
    }
    unreliable_->clear();
    count_ = 0;
    // Settled from all points before Append runs, because StartRun reads it to show or hide the
    // volume's legend entry.
    anyVolume_ = std::any_of(points.begin(), points.end(),
                             [](const ConvergencePoint& p) { return p.volume.has_value(); });
    if (!runs_.empty()) {
        for (QLegendMarker* marker : chart()->legend()->markers(runs_.front().series[kVolume])) {
            marker->setVisible(anyVolume_);
        }
    }
    Append(points, 0);
    // Append returns early when there are no points, so an emptied chart gets its default axes
    // from this call.
    UpdateAxes();
}

// `from` is the index of the first new point; those before it are taken as already shown. With 10
// points shown and 12 given, a `from` of 10 adds the last two.
void ConvergenceChart::Append(const std::vector<ConvergencePoint>& points, std::size_t from) {
    if (from >= points.size()) {
        return;
    }
    if (!anyVolume_ && count_ == 0) {
        anyVolume_ = std::any_of(points.begin() + static_cast<std::ptrdiff_t>(from), points.end(),
                                 [](const ConvergencePoint& p) { return p.volume.has_value(); });
    }
    // Only the last run can still grow, so earlier ones are not sent to the chart again. With
    // three runs this is 2, and runs started in the loop below come after it and are covered too.
    // An emptied chart begins at 0.
    const std::size_t firstRun = runs_.empty() || count_ == 0 ? 0 : runs_.size() - 1;
    bool marksChanged = false;
    for (std::size_t k = from; k < points.size(); ++k) {
        const ConvergencePoint& p = points[k];
        // The first point goes into the emptied first run, a later run start into a new one.
        if (runs_.empty() || (p.runStart && count_ > 0)) {
            StartRun();
        }
        marksChanged = marksChanged || !p.reliable;
        TakePoint(p);
    }
    ShowThinned(firstRun, marksChanged);
    UpdateAxes();
}

void ConvergenceChart::TakePoint(const ConvergencePoint& p) {
    RunLines& run = runs_.back();
    for (int kind = 0; kind < kLineKinds; ++kind) {
        // A missing volume leaves the point out, so the line joins its neighbours instead of
        // dropping to 0.
        if (kind != kVolume || p.volume) {
            run.lines[static_cast<std::size_t>(kind)].Add({p.step, Value(p, kind)});
        }
    }
    if (!p.reliable) {
        // Placed at the step's max stress, so the triangle sits on that line.
        run.marks.Add({p.step, p.max});
    }
    const double stressHi = std::max({p.max, p.avg, p.min});
    const double stressLo = std::min({p.max, p.avg, p.min});
    // Show resets only the count, so the first point must overwrite the ranges left from earlier
    // contents instead of widening them.
    if (count_ == 0) {
        stepLo_ = stepHi_ = p.step;
        stressLo_ = stressLo;
        stressHi_ = stressHi;
        volumeLo_ = volumeHi_ = p.volume.value_or(0);
    } else {
        stepLo_ = std::min(stepLo_, p.step);
        stepHi_ = std::max(stepHi_, p.step);
        stressLo_ = std::min(stressLo_, stressLo);
        stressHi_ = std::max(stressHi_, stressHi);
        if (p.volume) {
            volumeLo_ = std::min(volumeLo_, *p.volume);
            volumeHi_ = std::max(volumeHi_, *p.volume);
        }
    }
    ++count_;
}

// Each series of the runs from `firstRun` on replaced in one go by its thinned points: one
// redraw per series, whatever the number of points.
void ConvergenceChart::ShowThinned(std::size_t firstRun, bool marksChanged) {
    const auto toList = [](const std::vector<ChartPoint>& points) {
        QList<QPointF> list;
        list.reserve(static_cast<qsizetype>(points.size()));
        for (const ChartPoint& p : points) {
            list.append(QPointF(p.x, p.y));
        }
        return list;
    };
    for (std::size_t r = firstRun; r < runs_.size(); ++r) {
        for (int kind = 0; kind < kLineKinds; ++kind) {
            const auto k = static_cast<std::size_t>(kind);
            runs_[r].series[k]->replace(toList(runs_[r].lines[k].Points()));
        }
    }
    // All runs share the one scatter series, so its list is put together from every run even when
    // only the last one changed. Without a new unreliable point this work is skipped.
    if (marksChanged) {
        QList<QPointF> marks;
        for (const RunLines& run : runs_) {
            marks.append(toList(run.marks.Points()));
        }
        unreliable_->replace(marks);
    }
}

void ConvergenceChart::UpdateAxes() {
    // At least one step wide, so a chart with step 7 alone runs from 7 to 8 and not over an empty
    // range.
    double stepLo = stepLo_, stepHi = std::max(stepHi_, stepLo_ + 1);
    double stressLo = stressLo_, stressHi = stressHi_;
    double volumeLo = volumeLo_, volumeHi = volumeHi_;
    if (count_ == 0) {
        stepLo = -1;
        stepHi = 10;
        stressLo = 0;
        stressHi = 1;
        volumeLo = 0;
        volumeHi = 1;
    }
    Pad(stressLo, stressHi);
    Pad(volumeLo, volumeHi);
    // The axis lays out its ticks at each change: the wider spacing goes first, so that a
    // long range never meets a short spacing (thousands of labels) in between.
    const double interval = NiceInterval(stepHi - stepLo);
    if (interval >= stepAxis_->tickInterval()) {
        stepAxis_->setTickInterval(interval);
        stepAxis_->setRange(stepLo, stepHi);
    } else {
        stepAxis_->setRange(stepLo, stepHi);
        stepAxis_->setTickInterval(interval);
    }
    // The padding can push the lower end below zero: 0 to 1 becomes -0.05 to 1.05, and the axis
    // then starts at 0.
    stressAxis_->setRange(std::max(0.0, stressLo), stressHi);
    volumeAxis_->setRange(std::max(0.0, volumeLo), volumeHi);
    volumeAxis_->setVisible(anyVolume_ || count_ == 0);
    for (QLegendMarker* marker : chart()->legend()->markers(unreliable_)) {
        marker->setVisible(unreliable_->count() > 0);
    }
}

// Gives the points as drawn, after thinning, with the runs one behind the other. The unreliable
// kind is handled first because the runs hold no series at that index.
QList<QPointF> ConvergenceChart::SeriesPoints(int kind) const {
    if (kind == kUnreliable) {
        return unreliable_->points();
    }
    QList<QPointF> all;
    for (const RunLines& run : runs_) {
        all.append(run.series[static_cast<std::size_t>(kind)]->points());
    }
    return all;
}

std::optional<Message> ConvergenceChart::Save(const QString& path) {
    // Lowered, so "PNG" is accepted like "png". Another suffix is refused before anything is
    // rendered.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg")) {
        return Warning(Phrase{MessageCode::ChartFormat, {path.toStdString()}});
    }
    // The whole picture exists in memory before the file is touched, so a failed rendering leaves
    // an old file as it was.
    const auto picture = Picture(suffix);
    if (!picture) {
        return Warning(Phrase{MessageCode::ChartCannotWrite, {path.toStdString(), ""}});
    }
    // Written as the model file is: a failed write keeps the old file, a link stays a link.
    const ReplaceResult result = ReplaceFileContents(path.toStdString(), picture->toStdString());
    if (result.failure) {
        return Warning(Phrase{MessageCode::ChartCannotWrite,
                              {path.toStdString(), " (" + ReplaceFailureReason(result) + ")"}});
    }
    return std::nullopt;
}

std::optional<QByteArray> ConvergenceChart::Picture(const QString& suffix) {
    // The chart laid out at the view's size, also when the view was never shown.
    const QSize size = this->size();
    chart()->resize(QSizeF(size));
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
    const QRectF area(QPointF(0, 0), QSizeF(size));

    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    bool written = false;
    if (suffix == QStringLiteral("png")) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved, so that all drawing has
            // reached the image.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            scene()->render(&painter, area, area);
        }
        written = image.save(&file, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setTitle(QStringLiteral("Convergence"));
        QPainter painter;
        written = painter.begin(&svg);
        if (written) {
            painter.fillRect(area, Qt::white);
            scene()->render(&painter, area, area);
            // Ending the painter finishes the SVG document in the buffer, so it must happen before
            // the bytes are returned. Its result also counts as success or failure.
            written = painter.end();
        }
    }
    if (!written) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace vost
