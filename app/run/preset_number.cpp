#include "preset_number.h"

#include <QRegularExpression>

QString PresetNumber::text() const
{
    return QStringLiteral("%1.%2").arg(pool).arg(number);
}

std::optional<PresetNumber> parse_preset_number(const QString& typed)
{
    // [0-9] rather than \d, which would also take digits of other scripts.
    static const QRegularExpression form(QStringLiteral("^(?:([0-9])\\.)?([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(typed.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    PresetNumber preset;
    if (match.capturedStart(1) >= 0)
        preset.pool = match.captured(1).toInt();
    preset.number = match.captured(2).toInt();
    if (preset.number == 0)
        return std::nullopt;
    return preset;
}
