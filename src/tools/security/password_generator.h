#pragma once
#include <QStringList>
#include <QWidget>

class Chip;
class QLabel;
class QVBoxLayout;
class SegmentedChoice;
class SliderRow;

// Random passwords from the chosen character classes (secure generator), one
// card each with its strength bar and word. Changing an option does not
// regenerate: the cards keep the last batch.
class PasswordGeneratorTool : public QWidget {
    Q_OBJECT
public:
    explicit PasswordGeneratorTool(QWidget* parent = nullptr);
    QStringList passwords() const { return passwords_; }

private:
    void generate();
    void showPasswords();

    QLabel* lengthCaption_;
    SliderRow* length_;
    Chip* classChips_[4];
    SegmentedChoice* count_;
    QVBoxLayout* cards_;
    QStringList passwords_;
};
