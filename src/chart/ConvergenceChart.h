#pragma once
// The convergence chart: volume (right axis) and the largest, mean and smallest stress (left
// axis) against the step, unreliable steps marked. Drawn with Qt Charts; the window's chart
// window and vost-batch --plot use it alike.
#include <QByteArray>
#include <QChartView>
#include <QString>
#include <optional>
#include <vector>

#include "model/Feedback.h"
#include "optimize/ConvergenceHistory.h"

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace vost {

class ConvergenceChart : public QChartView {
    Q_OBJECT
  public:
    explicit ConvergenceChart(QWidget* parent = nullptr);

    // Shows these points only.
    void Show(const std::vector<ConvergencePoint>& points);
    // Adds points after those shown, in one go: the series redraw once per call.
    void Append(const std::vector<ConvergencePoint>& points, std::size_t from);
    std::size_t pointCount() const { return count_; }
    // Series of one kind (0 volume, 1 max, 2 avg, 3 min, 4 unreliable) for tests.
    QList<QPointF> SeriesPoints(int kind) const;

    // PNG or SVG by the extension, at the chart's present size, written over the file as the
    // model file is (ReplaceFileContents). A failure keeps the old file.
    std::optional<Message> Save(const QString& path);
    // The chart drawn at the view's size as a PNG ("png") or SVG ("svg") file's bytes;
    // nullopt when it could not be drawn.
    std::optional<QByteArray> Picture(const QString& suffix);

  private:
    void StartRun();
    void UpdateAxes();

    QValueAxis* stepAxis_ = nullptr;
    QValueAxis* stressAxis_ = nullptr;
    QValueAxis* volumeAxis_ = nullptr;
    // One line of each kind per run: a run starts after an analysis and is not joined to the
    // run before it.
    std::vector<std::vector<QLineSeries*>> lines_;
    QScatterSeries* unreliable_ = nullptr;
    std::size_t count_ = 0;
    bool anyVolume_ = false;
    double stepLo_ = 0, stepHi_ = 0, stressLo_ = 0, stressHi_ = 0, volumeLo_ = 0, volumeHi_ = 0;
};

}  // namespace vost
