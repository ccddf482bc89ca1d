#pragma once
// The convergence chart: volume (right axis) and the largest, mean and smallest stress (left
// axis) against the step, unreliable steps marked. Drawn with Qt Charts; the window's chart
// window and vost-batch --plot use it alike. Each line is thinned to the pixel columns a chart
// can have (ColumnThinning), so that showing, adding and drawing cost what the chart's width
// asks for, not what the length of the run would.
#include <QByteArray>
#include <QChartView>
#include <QString>
#include <optional>
#include <vector>

#include "model/Feedback.h"
#include "optimize/ConvergenceHistory.h"
#include "view/ColumnThinning.h"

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
    // The points drawn, thinned, of one kind (0 volume, 1 max, 2 avg, 3 min, 4 unreliable).
    QList<QPointF> SeriesPoints(int kind) const;

    // PNG or SVG by the extension, at the chart's present size, written over the file as the
    // model file is (ReplaceFileContents). A failure keeps the old file.
    std::optional<Message> Save(const QString& path);
    // The chart drawn at the view's size as a PNG ("png") or SVG ("svg") file's bytes;
    // nullopt when it could not be drawn.
    std::optional<QByteArray> Picture(const QString& suffix);

  signals:
    // The chart was made wider than the columns its lines were thinned to: Show the points
    // again to see all that the new width can show.
    void widerThanItsPoints();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // One line of each kind per run: a run starts after an analysis and is not joined to the
    // run before it.
    struct RunLines {
        std::vector<QLineSeries*> series;
        std::vector<ColumnThinning> lines;
        ColumnThinning marks;  // the unreliable steps, at their largest stress
    };
    void StartRun();
    void UpdateAxes();
    void TakePoint(const ConvergencePoint& p);
    void ShowThinned(std::size_t firstRun, bool marksChanged);
    // At least a column per pixel of the chart's width.
    std::size_t PixelColumns() const;

    QValueAxis* stepAxis_ = nullptr;
    QValueAxis* stressAxis_ = nullptr;
    QValueAxis* volumeAxis_ = nullptr;
    std::vector<RunLines> runs_;
    std::size_t columns_ = 0;
    QScatterSeries* unreliable_ = nullptr;
    std::size_t count_ = 0;
    bool anyVolume_ = false;
    double stepLo_ = 0, stepHi_ = 0, stressLo_ = 0, stressHi_ = 0, volumeLo_ = 0, volumeHi_ = 0;
};

}  // namespace vost
