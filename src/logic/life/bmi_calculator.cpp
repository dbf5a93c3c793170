/*
 * Computes the body-mass index from height in centimetres and weight in kilograms and sorts it
 * into four half-open bands, each with a label and a range text; compute classifies the unrounded
 * value, and nothing holds state.
 */
#include "logic/life/bmi_calculator.h"
#include <cmath>

namespace bmi_calculator {

namespace {
std::optional<double> positive(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Rejects text that does not parse, a non-finite value, and zero or negatives.
    if (!ok || !std::isfinite(v) || !(v > 0)) return std::nullopt;
    return v;
}
}  // namespace

Category categoryOf(double value)
{
    if (value < 18.5) return Category::Underweight;
    // 23.99 falls in Normal although formatValue shows it as "24.0".
    if (value < 24) return Category::Normal;
    if (value < 28) return Category::Overweight;
    return Category::Obese;
}

std::optional<Result> compute(const QString& heightCm, const QString& weightKg)
{
    const std::optional<double> h = positive(heightCm), w = positive(weightKg);
    if (!h || !w) return std::nullopt;
    // 175 cm and 70 kg give 1.75 m and 70 / 3.0625 ≈ 22.86, which is Normal.
    const double metres = *h / 100;
    const double value = *w / (metres * metres);
    // A tiny height such as 1e-200 squares to 0, making the index infinite; that gives nothing.
    if (!std::isfinite(value)) return std::nullopt;
    return Result{value, categoryOf(value)};
}

QString label(Category c)
{
    switch (c) {
    case Category::Underweight: return QStringLiteral("偏瘦");
    case Category::Normal: return QStringLiteral("正常");
    case Category::Overweight: return QStringLiteral("超重");
    case Category::Obese: return QStringLiteral("肥胖");
    }
    return {};
}

QString rangeText(Category c)
{
    switch (c) {
    case Category::Underweight: return QStringLiteral("< 18.5");
    case Category::Normal: return QStringLiteral("18.5 - 23.9");
    case Category::Overweight: return QStringLiteral("24.0 - 27.9");
    case Category::Obese: return QStringLiteral("≥ 28.0");
    }
    return {};
}

const QList<Category>& allCategories()
{
    static const QList<Category> all = {Category::Underweight, Category::Normal, Category::Overweight,
                                        Category::Obese};
    return all;
}

QString formatValue(double value) { return QString::number(value, 'f', 1); }

}  // namespace bmi_calculator
