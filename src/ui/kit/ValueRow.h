#pragma once
#include <QWidget>

class QLabel;
class QToolButton;

// One labelled result value in a row: a muted label, the value as selectable
// plain text and a copy button at the end that puts the value on the
// clipboard with the notice "已复制". An empty value shows a dash and cannot
// be copied. Long values wrap, also hashes and addresses without spaces.
// Give the rows of one card the same label width so they align.
class ValueRow : public QWidget {
    Q_OBJECT
public:
    explicit ValueRow(const QString& label, const QString& value = {}, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    void setValue(const QString& value);
    QString value() const { return value_; }
    // Code-like values (hashes, identifiers) read better in the monospace font.
    void setMonospace(bool on);
    void setLabelWidth(int width);
    QToolButton* copyButton() const { return copy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* label_;
    QLabel* valueLabel_;
    QToolButton* copy_;
    QString value_;
};
