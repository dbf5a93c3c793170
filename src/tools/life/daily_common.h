#pragma once
// Pieces shared by the everyday-information screens.
#include "service/DailyFetch.h"
#include "ui/kit/Surfaces.h"
#include <QLabel>
#include <QWidget>

enum class Tone;
class ScreenFrame;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class StateView;

namespace dailyui {

// A state view filling the screen (no margins), named for tests.
StateView* addStateView(QWidget* screen, const QString& stateName);

// The frame of the query screens: a state view whose content is a centred
// form column at most `maxWidth` wide.
struct StateForm {
    StateView* state = nullptr;
    ScreenFrame* form = nullptr;
};
StateForm makeStateForm(QWidget* screen, const QString& stateName, int maxWidth);

// The frame of the list screens: a state view whose content is a header row
// (glyph, title, refresh button) above the parts each screen adds to `column`.
struct ListFrame {
    StateView* state = nullptr;
    QVBoxLayout* column = nullptr;  // the header row is its first item
    QHBoxLayout* header = nullptr;  // glyph, title, stretch, refresh
    QLabel* title = nullptr;
    QToolButton* refresh = nullptr;
};
// An empty glyph name leaves the glyph out. Retry and refresh are the
// screen's to connect.
ListFrame makeListFrame(QWidget* screen, const QString& stateName, const QString& glyph, Tone glyphTone,
                        const QString& titleName, const QString& title = {});

// A vertically scrolling column of cards, top-aligned.
class CardList : public QWidget {
    Q_OBJECT
public:
    explicit CardList(QWidget* parent);
    // The parent for new cards.
    QWidget* host() const { return host_; }
    void add(QWidget* card);
    // Deletes every card.
    void clear();

private:
    QWidget* host_;
    QVBoxLayout* list_;
};

// A card that opens its link in the browser when clicked; only http and https
// links open (and show the hand cursor), anything else is inert.
class LinkCard : public CardBox {
public:
    LinkCard(const QString& link, QWidget* parent);
    QString link() const { return link_; }
    bool opens() const { return opens_; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString link_;
    bool opens_;
};

// A small tile: glyph (optional), the value in bold and a muted caption.
QWidget* makeStatTile(const QString& glyph, const QString& value, const QString& caption, QWidget* parent);
// A row of equally wide tiles without glyphs, one per caption and value.
QHBoxLayout* makeTileRow(const QList<std::pair<QString, QString>>& captionsAndValues, QWidget* parent);

// A line edit with a glyph drawn at its start.
void addLeadingGlyph(QLineEdit* edit, const QString& glyph);

// The message shown in place of a screen whose service has no server address.
QString unconfiguredText(const QString& serviceName);

}  // namespace dailyui
