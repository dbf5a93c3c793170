#pragma once
#include <QWidget>
#include <memory>

class Chip;
class QPlainTextEdit;
class ResultPanel;
class SpinnerButton;
class WorkerRunner;

// Obfuscates a piece of JavaScript: strings as character codes, declared
// variables renamed, optional dead statements. One random generator per
// screen, seeded once from the system.
class JsObfuscatorTool : public QWidget {
    Q_OBJECT
public:
    explicit JsObfuscatorTool(QWidget* parent = nullptr);
    ~JsObfuscatorTool() override;
    QString output() const { return output_; }
    // Replaces the generator by a seeded one (tests and screenshots).
    void setRandomSeed(quint64 seed);

private:
    void run();

    struct Random;
    std::shared_ptr<Random> random_;
    QPlainTextEdit* input_;
    Chip* strings_;
    Chip* rename_;
    Chip* deadCode_;
    SpinnerButton* button_;
    ResultPanel* result_;
    WorkerRunner* runner_;
    QString output_;
};
