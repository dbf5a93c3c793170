#pragma once
#include "ui/kit/Glyph.h"
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Pieces shared by the network lookup screens (IP, DNS, WeChat check, domain
// prices, search launcher).

// A line edit with a leading glyph and a hint.
QLineEdit* makeLookupField(const QString& glyph, const QString& hint, QWidget* parent);

// The query row: the field, stretched, and the filled button beside it at
// the field's height (40). Enter in the field and a click both run `query`
// (also while a query runs: the screens keep the newest one).
void addLookupRow(QVBoxLayout* column, QLineEdit* field, QPushButton* button, QObject* context,
                  const std::function<void()>& query);

// A rounded card washed with a theme tone (error, success, neutral) and
// outlined in it; the colour is looked up at paint time.
class ToneCard : public QWidget {
public:
    explicit ToneCard(Tone tone, QWidget* parent = nullptr) : QWidget(parent), tone_(tone) {}
    void setTone(Tone tone);
    Tone tone() const { return tone_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tone tone_;
};

// The error card of the lookup screens: an error glyph and the message as
// plain text (it may quote what a server sent). Hidden while it has no text.
// The label's object name is `objectName` + "Text".
class MessageCard : public ToneCard {
public:
    MessageCard(const QString& objectName, QWidget* parent);
    // Shows the text (hidden when empty), in the error look or, for a service
    // that has no server address yet, the neutral "未配置" look.
    void showMessage(const QString& text, bool unconfigured = false);
    QString text() const;

private:
    GlyphLabel* glyph_;
    QLabel* title_;
    QLabel* text_;
};

// A label for text from outside: plain, selectable by mouse, wrapping.
QLabel* makeValueLabel(const QString& text, QWidget* parent);
