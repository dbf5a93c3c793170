#pragma once
// Body-mass index with the Chinese adult ranges.
#include <QList>
#include <QString>
#include <optional>

namespace bmi_calculator {

enum class Category { Underweight, Normal, Overweight, Obese };

struct Result {
    double value = 0;  // unrounded; the category is taken from this
    Category category = Category::Normal;
};

// Both fields as decimal numbers (blanks ignored); nothing when either does not
// parse, is not above 0, or the index is not finite.
std::optional<Result> compute(const QString& heightCm, const QString& weightKg);

// Below 18.5, below 24, below 28, else obese.
Category categoryOf(double value);
QString label(Category c);      // "偏瘦", "正常", "超重", "肥胖"
QString rangeText(Category c);  // "< 18.5", "18.5 - 23.9", "24.0 - 27.9", "≥ 28.0"
const QList<Category>& allCategories();
// One decimal: "22.5".
QString formatValue(double value);

}  // namespace bmi_calculator
