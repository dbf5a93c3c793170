/*
 * Looks up the public profile of an account number and shows its round avatar, nickname, signature
 * and one copyable card per profile field. Nothing runs unless the endpoint is configured;
 * otherwise the state view says so and query returns at once. query trims the number and runs the
 * lookup through the LoadRunner. A profile goes to showProfile, which refills the labels and field
 * cards and then calls loadAvatar. loadAvatar fetches the picture under the same load as the
 * lookup, decodes it with decodeAvatar and hands the result to AvatarView.
 */
#include "tools/life/qq_avatar.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "service/ApiManager.h"
#include "service/DailyFetch.h"
#include "service/HttpService.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "tools/life/daily_lookups.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kEndpoint = QStringLiteral("qq-avatar");
constexpr int kAvatarSize = 100;
constexpr int kLargestAvatarSide = 4096;  // a larger picture is not decoded

// The picture cropped to a square and scaled for the round avatar (2x for
// sharp high-DPI drawing); null when the bytes are no picture or too large.
QImage decodeAvatar(const QByteArray& bytes)
{
    // The bytes are read from an in-memory buffer, so QImageReader can report the header size
    // before any pixels are decoded.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // An invalid size means the header did not say, and reading goes ahead. Only a known side
    // above 4096 pixels is refused.
    if (size.isValid() && (size.width() > kLargestAvatarSide || size.height() > kLargestAvatarSide)) return {};
    const QImage image = reader.read();
    if (image.isNull()) return {};
    const int side = 2 * kAvatarSize;
    // Worked example: a 400x300 picture scales by two thirds to about 267x200, which fills the
    // 200x200 square. The copy then starts at x 33, y 0, keeping the centre.
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
}

// The round avatar, or a round placeholder with a person glyph while there is
// no picture. The dynamic property "hasPicture" says which one shows, "source"
// which address was asked for.
class AvatarView : public QWidget {
public:
    explicit AvatarView(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kAvatarSize, kAvatarSize);
        // The view starts without a picture, so the property is false before any lookup.
        setProperty("hasPicture", false);
    }
    void setPicture(const QImage& image)
    {
        picture_ = image;
        setProperty("hasPicture", !image.isNull());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The circle is inset by one pixel so the 1-pixel outline drawn last is not cut off at the
        // widget edge. The 200-pixel image is drawn down into this 98-pixel circle.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath circle;
        circle.addEllipse(r);
        if (!picture_.isNull()) {
            // Clipping to the circle makes the square image round. Clipping is turned off again
            // before the outline is stroked.
            p.setClipPath(circle);
            p.drawImage(r, picture_);
            p.setClipping(false);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(t.secondaryContainer);
            p.drawPath(circle);
            p.setPen(t.onSecondaryContainer);
            p.setFont(Icons::font(56));
            p.drawText(rect(), Qt::AlignCenter, Icons::glyph(QStringLiteral("person")));
        }
        // The outline is drawn in both cases, over the picture or over the placeholder.
        p.setPen(QPen(t.outlineVariant, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r);
    }

private:
    QImage picture_;
};

// One profile field: the caption, the value (selectable) and a copy button.
QWidget* makeFieldCard(const qq_avatar::Field& field, QWidget* parent)
{
    auto* card = new CardBox(parent);
    card->setObjectName(QStringLiteral("fieldCard"));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(Dimensions::kRowPadding);
    line->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* caption = new QLabel(field.label, card);
    caption->setObjectName(QStringLiteral("fieldCaption"));
    caption->setProperty("textStyle", QStringLiteral("caption"));
    auto* value = new QLabel(field.value, card);
    value->setObjectName(QStringLiteral("fieldValue"));
    value->setProperty("textStyle", QStringLiteral("body"));
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(caption);
    texts->addWidget(value);
    line->addLayout(texts, 1);
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), card);
    copy->setObjectName(QStringLiteral("copyButton"));
    // The value is copied into the lambda, so the button keeps working after the field passed in
    // is gone. The card is the receiver, so the connection ends with the card.
    QObject::connect(copy, &QToolButton::clicked, card, [card, text = field.value] { copyWithNotice(card, text); });
    line->addWidget(copy, 0, Qt::AlignVCenter);
    return card;
}
}  // namespace

// Whether the endpoint is configured is read once, at construction. configured_ is declared before
// loads_, matching the order of this initializer list.
QqAvatarTool::QqAvatarTool(QWidget* parent)
    : QWidget(parent), configured_(ApiManager::instance().isConfigured(kEndpoint)), loads_(new LoadRunner(this))
{
    const dailyui::StateForm frame = dailyui::makeStateForm(this, QStringLiteral("qqState"), 600);
    StateView* state = frame.state;
    ScreenFrame* form = frame.form;
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    const dailylookup::QueryRow row =
        dailylookup::addQueryRow(QStringLiteral("person_search"), QStringLiteral("输入QQ号..."), content, column);
    number_ = row.field;
    // These are only an input hint for digits and a 20-character limit. The text itself is only
    // trimmed in query; it is not checked here.
    number_->setInputMethodHints(Qt::ImhDigitsOnly);
    number_->setMaxLength(20);
    button_ = row.button;
    // The status view's retry calls query again with whatever number is in the field at that
    // moment.
    status_ = addQueryStatus(content, column, this, [this] { query(); });

    profile_ = new QWidget(content);
    profile_->setObjectName(QStringLiteral("profile"));
    auto* pl = new QVBoxLayout(profile_);
    pl->setContentsMargins(Dimensions::above(Dimensions::kGap));
    pl->setSpacing(8);
    avatar_ = new AvatarView(profile_);
    avatar_->setObjectName(QStringLiteral("avatar"));
    pl->addWidget(avatar_, 0, Qt::AlignHCenter);
    nickname_ = new QLabel(profile_);
    nickname_->setObjectName(QStringLiteral("nickname"));
    nickname_->setProperty("textStyle", QStringLiteral("headline"));
    nickname_->setStyleSheet(QStringLiteral("font-weight: 700;"));  // the headline style, in bold
    signature_ = new QLabel(profile_);
    signature_->setObjectName(QStringLiteral("signature"));
    signature_->setProperty("textStyle", QStringLiteral("secondary"));
    for (QLabel* l : {nickname_, signature_}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pl->addWidget(l);
    }
    pl->addSpacing(4);
    fields_ = new QVBoxLayout;
    fields_->setSpacing(8);
    pl->addLayout(fields_);
    // The profile block stays hidden until a lookup succeeds. query hides it again at the start of
    // every lookup.
    profile_->hide();
    column->addWidget(profile_);
    column->addStretch(1);

    connect(button_, &QPushButton::clicked, this, &QqAvatarTool::query);
    connect(number_, &QLineEdit::returnPressed, this, &QqAvatarTool::query);
    // Without a server address nothing can be asked: say so instead of failing later.
    if (!configured_) state->showUnconfigured(dailyui::unconfiguredText(QStringLiteral("QQ头像查询")));
}

void QqAvatarTool::setLoading(bool on)
{
    // The button and the status view switch their busy state together.
    dailylookup::setButtonBusy(button_, on);
    status_->setBusy(on);
}

void QqAvatarTool::query()
{
    // When unconfigured, the constructor has already shown the notice, so nothing runs.
    if (!configured_) return;
    const QString number = number_->text().trimmed();
    // The profile is hidden first, so an empty or failed lookup never leaves the previous
    // account's profile on screen.
    profile_->hide();
    if (number.isEmpty()) {
        loads_->cancel();  // a query still running would bring back a profile under the message
        setLoading(false);
        return status_->showError(QString::fromUtf8(qq_avatar::kEmptyNumber), false);
    }
    // Any earlier error is cleared before the new lookup starts.
    status_->showContent();
    setLoading(true);
    // A newer query (Enter works while one runs) ends this one.
    loads_->start([number](QObject* scope, const LoadRunner::Offload& offload,
                           auto done) { dailyfetch::qq(number, scope, offload, done); },
                  [this](qq_avatar::Outcome out) {
                      // The busy state ends first; then either the profile or the error is shown.
                      setLoading(false);
                      if (out.profile) showProfile(*out.profile);
                      else status_->showError(out.error);
                  });
}

void QqAvatarTool::showProfile(const qq_avatar::Profile& profile)
{
    // The old picture is dropped at once. The placeholder shows until the new picture decodes, or
    // stays for good if it never does.
    static_cast<AvatarView*>(avatar_)->setPicture({});
    nickname_->setText(profile.nickname);
    signature_->setText(profile.signature);
    // An empty signature hides its label, so it leaves no blank line.
    signature_->setVisible(!profile.signature.isEmpty());
    // takeAt(0) empties the layout front to back. Each card widget is deleted, not just detached
    // from the layout.
    while (QLayoutItem* item = fields_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const qq_avatar::Field& field : profile.fields) fields_->addWidget(makeFieldCard(field, profile_));
    profile_->show();
    // Only a web address is fetched; anything else keeps the placeholder.
    avatar_->setProperty("source", profile.avatar);
    // An empty avatar address leaves the placeholder and starts no fetch.
    if (!profile.avatar.isEmpty()) loadAvatar(profile.avatar);
}

void QqAvatarTool::loadAvatar(const QString& url)
{
    // The picture is part of the load that brought the profile on screen: a
    // newer query ends both.
    QObject* load = loads_->current();
    HttpService::instance().apiGet(url, {}, load, [this, load](const HttpOutcome& outcome) {
        // A failed fetch leaves the placeholder in place and shows no error message.
        if (!outcome.ok()) return;
        // Decoding runs through loads_->run under the same load. A null image from decodeAvatar
        // sets the placeholder back and hasPicture to false.
        loads_->run(load, [bytes = outcome.response->body] { return decodeAvatar(bytes); },
                    [this](const QImage& image) { static_cast<AvatarView*>(avatar_)->setPicture(image); });
    });
}

TOVIK_TOOL(qq_avatar, QqAvatarTool)
