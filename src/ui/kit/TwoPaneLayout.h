#pragma once
#include <QWidget>

class QGridLayout;
class QHBoxLayout;

// The frame of most tool screens: an optional options row on top, an input
// pane with the action row under it, and a result pane. From
// Dimensions::kToolTwoPaneWidth on, input and result stand side by side (the
// result as tall as input and actions together); narrower, they are stacked
// with the result below the actions. Margins and spacing come from Dimensions.
//
//   auto* frame = new TwoPaneLayout(this);
//   frame->setInput(editor);
//   frame->actions()->addWidget(makeButton(ButtonKind::Filled, "格式化"));
//   frame->setResult(resultPanel);
class TwoPaneLayout : public QWidget {
    Q_OBJECT
public:
    explicit TwoPaneLayout(QWidget* parent = nullptr);

    void setOptions(QWidget* options);
    void setInput(QWidget* input);
    void setResult(QWidget* result);
    // The action row: add buttons, stretches and icon buttons to it.
    QHBoxLayout* actions() const { return actions_; }
    // Share of the height of input : result while stacked (side by side they
    // are equally wide).
    void setStretch(int input, int result);
    bool isSideBySide() const { return sideBySide_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrange(bool sideBySide);

    QGridLayout* grid_;
    QWidget* actionRow_;
    QHBoxLayout* actions_;
    QWidget* options_ = nullptr;
    QWidget* input_ = nullptr;
    QWidget* result_ = nullptr;
    int inputStretch_ = 2;
    int resultStretch_ = 3;
    bool sideBySide_ = false;
};
