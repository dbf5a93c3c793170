#pragma once
// Pieces shared by the everyday-information screens.
#include "service/DailyFetch.h"
#include <QWidget>

class QLabel;
class QLineEdit;
class WorkerRunner;

namespace dailyui {

// Parsing of the shared requests runs in the screen's worker.
dailyfetch::Offload offloadTo(WorkerRunner* runner);

// A card in error colours: error glyph and the message (plain text).
class ErrorCard : public QWidget {
    Q_OBJECT
public:
    explicit ErrorCard(QWidget* parent);
    void setMessage(const QString& text);
    QString message() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* text_;
};

// A small tile: glyph (optional), the value in bold and a muted caption.
QWidget* makeStatTile(const QString& glyph, const QString& value, const QString& caption, QWidget* parent);

// A line edit with a glyph drawn at its start.
void addLeadingGlyph(QLineEdit* edit, const QString& glyph);

// The message shown in place of a screen whose service has no server address.
QString unconfiguredText(const QString& serviceName);

}  // namespace dailyui
