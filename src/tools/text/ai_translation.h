#pragma once
#include <QWidget>

class LoadRunner;
class QComboBox;
class QPlainTextEdit;
class ResultPanel;
class SpinnerButton;
class StateView;

// Translates the text into one of eight languages with one GET to the
// translation service; a newer request ends the one before.
class AiTranslationTool : public QWidget {
    Q_OBJECT
public:
    explicit AiTranslationTool(QWidget* parent = nullptr);
    QString translation() const { return translation_; }
    QString error() const { return error_; }
    bool isBusy() const { return busy_; }

private:
    void translate();
    void setBusy(bool busy);
    void show(const QString& translation, const QString& error);

    QPlainTextEdit* editor_;
    QComboBox* language_;
    SpinnerButton* button_;
    StateView* status_;
    ResultPanel* result_;
    LoadRunner* loads_;
    QString translation_;
    QString error_;
    bool busy_ = false;
};
