#pragma once
#include "class/ApiHealthState.h"
#include <QAbstractButton>

class HoverFade;

// The 32-high "服务状态" row of the desktop drawer: dot, state word, chevron.
// Clicking it opens the service status page.
class ApiHealthIndicator : public QAbstractButton {
    Q_OBJECT
public:
    explicit ApiHealthIndicator(QWidget* parent = nullptr);
    void setState(ApiHealthState state);
    ApiHealthState state() const { return state_; }
    // "服务状态  " + the state word.
    QString labelText() const;
    static QString word(ApiHealthState state);
    QSize sizeHint() const override { return {228, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    ApiHealthState state_ = ApiHealthState::unknown;
    HoverFade* hover_;
};
