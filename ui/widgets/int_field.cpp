#include "widgets/int_field.h"
#include <QCoreApplication>

#include <limits>

namespace orv {

IntField::IntField(int minimum, int maximum, QWidget* parent)
    : QLineEdit(parent), minimum_(minimum), maximum_(maximum) {
    // Room for any int and its sign; longer texts only ever fail.
    setMaxLength(16);
}

void IntField::setValue(int value) {
    setText(QString::number(value));
}

IntField::Check IntField::check(const QString& text, int minimum, int maximum, int* value) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-')) {
        negative = trimmed[at] == u'-';
        ++at;
    }
    if (at == trimmed.size()) return Check::notANumber;
    // Saturates far outside every range instead of overflowing.
    constexpr long long limit = std::numeric_limits<long long>::max() / 10 - 9;
    long long magnitude = 0;
    for (; at < trimmed.size(); ++at) {
        const char16_t c = trimmed[at].unicode();
        if (c < u'0' || c > u'9') return Check::notANumber;
        if (magnitude < limit) magnitude = magnitude * 10 + (c - u'0');
    }
    const long long number = negative ? -magnitude : magnitude;
    if (number < minimum || number > maximum) return Check::outOfRange;
    if (value) *value = static_cast<int>(number);
    return Check::valid;
}

QString IntField::message(Check failure) const {
    if (failure == Check::notANumber)
        return QCoreApplication::translate("IntField", "请键入一个整数。");
    return QCoreApplication::translate("IntField", "“请填入一个在%1和%2之间的整数。”")
        .arg(minimum_)
        .arg(maximum_);
}

std::optional<int> IntField::checkedValue(Reporter& messages) {
    int value = 0;
    const Check result = check(text(), minimum_, maximum_, &value);
    if (result == Check::valid) return value;
    tell(messages, message(result));
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return std::nullopt;
}

GbkTextValidator::GbkTextValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State GbkTextValidator::validate(QString& input, int&) const {
    if (!fitsGbk(input)) return Invalid;
    return toGbk(input).size() <= maxBytes_ ? Acceptable : Invalid;
}

}  // namespace orv
