#pragma once
#include <QWidget>

namespace cinemaui {

// The loaded fraction as a ring with the percentage inside.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget* parent);
    void setFraction(double f);
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double fraction_ = 0;
};

}  // namespace cinemaui
