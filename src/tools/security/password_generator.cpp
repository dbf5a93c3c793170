/*
 * Builds the password tool: an options card with a length slider, four character-class chips and a
 * batch count, then a generate button and a column of result cards. generate reads the options and
 * asks password_generator for an alphabet and a batch of passwords. It stores them in passwords_,
 * and showPasswords rebuilds the cards from that list. Each card scores its password once and
 * recolours its bar and rating word on theme change.
 */
#include "tools/security/password_generator.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "logic/security/password_generator.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/SliderRow.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Batch sizes in the order of the count choice's segments; the segment index picks the entry, so
// index 2 gives 5.
const int kCounts[] = {1, 3, 5, 10};

// A thin bar filled to `value` (0..1) in a colour, on a faint track: the
// password's strength.
class ScoreBar : public QWidget {
public:
    explicit ScoreBar(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void set(double value, const QColor& color)
    {
        // Clamped so a score outside 0..1 draws an empty or full bar and never paints past the
        // edges.
        value_ = std::clamp(value, 0.0, 1.0);
        color_ = color;
        update();
    }
    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF r = rect();
        p.setBrush(AppThemes::current().surfaceContainerHighest);
        // The track is drawn first and the fill on top with the same corner radius. A zero value
        // draws only the track; on a 200 px bar, 0.25 fills 50 px.
        p.drawRoundedRect(r, 3, 3);
        if (value_ > 0) {
            p.setBrush(color_);
            p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * value_, r.height()), 3, 3);
        }
    }

private:
    double value_ = 0;
    QColor color_;
};

QColor ratingColor(password_generator::Rating r)
{
    const AppTheme& t = AppThemes::current();
    switch (r) {
    case password_generator::Rating::Weak: return t.error;
    case password_generator::Rating::Fair: return t.warning();
    case password_generator::Rating::Medium: return t.amber();
    // Strong combines amber at alpha 96 with the success colour, unlike the single theme colours
    // used for the other ratings.
    case password_generator::Rating::Strong: return AppThemes::sourceOver(AppThemes::withAlpha(t.amber(), 96), t.success());
    case password_generator::Rating::VeryStrong: return t.success();
    }
    // Reached only for a value outside the listed ratings.
    return t.onSurface;
}

// One password: the text with a copy button, then its strength bar and word.
QWidget* passwordCard(const QString& password, QWidget* parent)
{
    auto* card = new CardBox(parent);
    card->setObjectName(QStringLiteral("passwordCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Dimensions::kRowPadding);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* text = new QLabel(wrappable(password), card);
    text->setObjectName(QStringLiteral("passwordText"));
    text->setFont(monospaceFont(14));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setWordWrap(true);
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), card);
    QObject::connect(copy, &QToolButton::clicked, card, [card, password] { copyWithNotice(card, password); });
    top->addWidget(text, 1);
    top->addWidget(copy, 0, Qt::AlignTop);
    column->addLayout(top);

    // Score and rating are computed once per card; the theme callback reuses them, so only the
    // colours change.
    const double score = password_generator::strength(password);
    const password_generator::Rating rating = password_generator::rate(score);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(Dimensions::trailing(Dimensions::kGap));
    auto* bar = new ScoreBar(card);
    auto* word = new QLabel(password_generator::ratingWord(rating), card);
    word->setObjectName(QStringLiteral("strengthWord"));
    // No textStyle: the style sheet's caption colour would override the rating's.
    QFont small = word->font();
    small.setPixelSize(12);
    small.setWeight(QFont::DemiBold);
    word->setFont(small);
    bottom->addWidget(bar, 1);
    bottom->addSpacing(12);
    bottom->addWidget(word);
    column->addLayout(bottom);
    // The bar's value and both colours are set in this callback, so they are applied again with
    // the new theme's colours on each theme change.
    onThemeChange(card, [bar, word, score, rating] {
        bar->set(score, ratingColor(rating));
        setTextColor(word, ratingColor(rating));
    });
    return card;
}
}  // namespace

PasswordGeneratorTool::PasswordGeneratorTool(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();

    auto* options = new CardBox(this);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(Dimensions::kCardPadding);
    optionColumn->setSpacing(10);
    lengthCaption_ = makeSectionTitle(QString(), options);
    lengthCaption_->setObjectName(QStringLiteral("lengthCaption"));
    optionColumn->addWidget(lengthCaption_);
    length_ = new SliderRow(QString(), options);
    length_->setObjectName(QStringLiteral("lengthSlider"));
    // Length runs from 8 to 64 in steps of 1 and starts at 16.
    length_->setRange(8, 64, 1);
    length_->setValue(16);
    length_->setLabelWidth(0);
    optionColumn->addWidget(length_);
    auto updateCaption = [this] {
        // The slider value is rounded with lround, just as generate rounds it, so the caption
        // shows the length actually used.
        lengthCaption_->setText(QStringLiteral("密码长度: %1").arg(std::lround(length_->value())));
    };
    connect(length_, &SliderRow::valueChanged, this, updateCaption);
    updateCaption();

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    const QString labels[] = {QStringLiteral("大写 A-Z"), QStringLiteral("小写 a-z"), QStringLiteral("数字 0-9"),
                              QStringLiteral("特殊字符")};
    const QString names[] = {QStringLiteral("upperChip"), QStringLiteral("lowerChip"), QStringLiteral("digitsChip"),
                             QStringLiteral("symbolsChip")};
    for (int i = 0; i < 4; ++i) {
        classChips_[i] = new Chip(QString(), labels[i], options);
        classChips_[i]->setObjectName(names[i]);
        classChips_[i]->setCheckable(true);
        // All four classes start enabled.
        classChips_[i]->setChecked(true);
        chipRow->addWidget(classChips_[i]);
    }
    chipRow->addStretch(1);
    optionColumn->addLayout(chipRow);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(makeSectionTitle(QStringLiteral("批量生成: "), options));
    count_ = new SegmentedChoice({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10")},
                                 options);
    count_->setObjectName(QStringLiteral("countChoice"));
    count_->setCurrentIndex(0);
    countRow->addWidget(count_);
    countRow->addStretch(1);
    optionColumn->addLayout(countRow);
    column->addWidget(options);

    auto* actions = new QHBoxLayout;
    QPushButton* button = makeButton(ButtonKind::Filled, QStringLiteral("生成密码"), QStringLiteral("casino"), this);
    button->setObjectName(QStringLiteral("generateButton"));
    actions->addWidget(button);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(button, &QPushButton::clicked, this, &PasswordGeneratorTool::generate);

    cards_ = new QVBoxLayout;
    cards_->setSpacing(10);
    column->addLayout(cards_);
    column->addStretch(1);
}

void PasswordGeneratorTool::generate()
{
    // Chip flags go in label order: upper, lower, digits, symbols.
    const QString alphabet = password_generator::alphabet({classChips_[0]->isChecked(), classChips_[1]->isChecked(),
                                                  classChips_[2]->isChecked(), classChips_[3]->isChecked()});
    // With every chip off the alphabet is empty: a short snackbar appears and the current cards
    // stay.
    if (alphabet.isEmpty()) {
        Snackbar::show(this, QStringLiteral("请至少选择一种字符类型"), 1000);
        return;
    }
    const int length = int(std::lround(length_->value()));
    // A current index of -1 is clamped to 0, giving a batch of 1.
    const int count = kCounts[std::max(0, count_->currentIndex())];
    QStringList batch;
    for (int i = 0; i < count; ++i) batch << password_generator::generate(length, alphabet);
    // The whole batch replaces the previous list at once before the cards are rebuilt.
    passwords_ = batch;
    showPasswords();
}

void PasswordGeneratorTool::showPasswords()
{
    // Each old card widget is deleted along with its layout item until the layout is empty, so
    // only passwords_ is shown afterwards.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // New cards are parented to the tool and added in batch order.
    for (const QString& p : passwords_) cards_->addWidget(passwordCard(p, this));
}

TOVIK_TOOL(password_generator, PasswordGeneratorTool)
