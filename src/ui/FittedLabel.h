#pragma once
// A one-line label that never cuts its text: the text is drawn in the label's font, or in a
// smaller size of it when it would be wider or taller than the label. For the status line
// and the read-out, whose texts vary in length and mix Latin and Japanese letters (the
// Japanese face has a taller line).
#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

namespace vost {

// The largest size of `font` (not above its own, at least kSmallestPointSize) at which the
// text's line fits `box`.
inline constexpr double kSmallestPointSize = 5.0;
QFont FittedFont(const QFont& font, const QString& text, QSize box);

class FittedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FittedLabel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vost
