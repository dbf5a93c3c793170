/*
 * Builds the weather screen and runs its lookups. The city field and the query button both lead to
 * query(), which hands the fetch to the LoadRunner. The result callback turns the busy state off
 * and then either fills the card through showReading or shows the error in the status view. The
 * card stays hidden until a reading arrives and is hidden again at the start of each valid query.
 * Each reading rebuilds the four stat tiles and replaces the text that the copy button puts on the
 * clipboard.
 */
#include "tools/life/weather.h"
#include "core/Dimensions.h"
#include "service/ApiManager.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QVBoxLayout>

WeatherTool::WeatherTool(QWidget* parent)
    : QWidget(parent), loads_(new LoadRunner(this))
{
    const dailyui::StateForm frame = dailyui::makeStateForm(this, QStringLiteral("weatherState"), 600);
    StateView* state = frame.state;
    ScreenFrame* form = frame.form;
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    city_ = new QLineEdit(content);
    city_->setObjectName(QStringLiteral("cityInput"));
    city_->setPlaceholderText(QStringLiteral("输入城市名称，如：北京"));
    city_->setMaxLength(100);
    dailyui::addLeadingGlyph(city_, QStringLiteral("location_city"));
    button_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("查询"), QStringLiteral("search"), content);
    button_->setObjectName(QStringLiteral("queryButton"));
    row->addWidget(city_, 1);
    row->addWidget(button_);
    column->addLayout(row);

    // The status view gets a callback that runs query() again, using whatever city is in the field
    // at that moment.
    status_ = addQueryStatus(content, column, this, [this] { query(); });

    card_ = new CardBox(content);
    card_->setObjectName(QStringLiteral("weatherCard"));
    auto* cl = new QVBoxLayout(card_);
    cl->setContentsMargins(Dimensions::kPanelPadding);
    cl->setSpacing(8);
    icon_ = new GlyphLabel(QStringLiteral("wb_cloudy"), 56, Tone::primary, card_);
    cl->addWidget(icon_, 0, Qt::AlignHCenter);
    cityName_ = new QLabel(card_);
    cityName_->setObjectName(QStringLiteral("cityName"));
    cityName_->setProperty("textStyle", QStringLiteral("headline"));
    conditions_ = new QLabel(card_);
    conditions_->setObjectName(QStringLiteral("conditions"));
    conditions_->setProperty("textStyle", QStringLiteral("secondary"));
    for (QLabel* l : {cityName_, conditions_}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        cl->addWidget(l);
    }
    tiles_ = new QGridLayout;
    tiles_->setSpacing(8);
    cl->addLayout(tiles_);
    QPushButton* copy = makeButton(ButtonKind::Outlined, QStringLiteral("复制天气信息"), QStringLiteral("content_copy"), card_);
    copy->setObjectName(QStringLiteral("copyButton"));
    cl->addWidget(copy);
    // Hidden until the first successful reading, so the copy button cannot copy an empty copyText_
    // before then.
    card_->hide();
    column->addWidget(card_);
    column->addStretch(1);

    connect(button_, &QPushButton::clicked, this, &WeatherTool::query);
    connect(city_, &QLineEdit::returnPressed, this, &WeatherTool::query);
    // copyText_ is read when the button is clicked, not when it is connected, so the button always
    // copies the latest reading.
    connect(copy, &QPushButton::clicked, this, [this] { copyWithNotice(this, copyText_); });

    // Without a server address nothing can be asked: say so instead of failing later.
    if (!ApiManager::instance().isConfigured(QStringLiteral("weather")))
        state->showUnconfigured(dailyui::unconfiguredText(QStringLiteral("天气查询服务")));
}

void WeatherTool::setLoading(bool on)
{
    // Only the button is disabled; returnPressed on the field still reaches query() while a load
    // runs.
    button_->setDisabled(on);
    button_->setSpinning(on);
    status_->setBusy(on);
}

void WeatherTool::query()
{
    const QString city = city_->text().trimmed();
    // An empty or whitespace-only name returns before setLoading and card_->hide(), so a running
    // load and the card on screen are left as they are.
    if (city.isEmpty()) return status_->showError(QString::fromUtf8(weather::kEmptyCity), false);
    setLoading(true);
    card_->hide();
    // A newer query (Enter works while one runs) ends this one.
    loads_->start([city](QObject* scope, const LoadRunner::Offload& offload,
                         auto done) { dailyfetch::weather(city, scope, offload, done); },
                  [this](weather::Outcome out) {
                      // Busy state is cleared before branching, so the button comes back on both
                      // success and error.
                      setLoading(false);
                      if (out.reading) showReading(*out.reading);
                      else status_->showError(out.error);
                  });
}

void WeatherTool::showReading(const weather::Reading& r)
{
    icon_->setGlyph(weather::iconGlyph(r.icon));
    cityName_->setText(r.city);
    conditions_->setText(r.conditions);
    // Removes the previous reading's tiles and their widgets; without this, each query would add
    // four more tiles to the grid.
    while (QLayoutItem* item = tiles_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One entry per tile, giving its glyph name, its value text (with a unit appended where
    // needed) and its caption; the array order sets the grid order.
    const struct {
        const char* glyph;
        QString value;
        const char16_t* caption;
    } tiles[] = {{"thermostat", r.temperature + QStringLiteral("°C"), u"温度"},
                 {"water_drop", r.humidity + QStringLiteral("%"), u"湿度"},
                 {"air", r.wind, u"风力"},
                 {"wb_cloudy", r.conditions, u"天气"}};
    int i = 0;
    for (const auto& t : tiles) {
        auto* tile = new CardBox(card_, 10);
        auto* tl = new QVBoxLayout(tile);
        tl->setContentsMargins(QMargins());
        tl->addWidget(dailyui::makeStatTile(QString::fromLatin1(t.glyph), t.value, QString::fromUtf16(t.caption), tile));
        // Lays the tiles out two per row: i = 0, 1, 2, 3 go to cells (0,0), (0,1), (1,0) and
        // (1,1).
        tiles_->addWidget(tile, i / 2, i % 2);
        ++i;
    }
    copyText_ = r.copyText();
    card_->show();
}

TOVIK_TOOL(weather, WeatherTool)
