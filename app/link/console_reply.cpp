/*
 * Finds a console error by how answer lines begin, ignoring case and leading blanks.
 */
#include "link/console_reply.h"

#include <algorithm>

bool line_says(const QString& line, const char* text)
{
    return QStringView(line).trimmed().startsWith(QLatin1String(text), Qt::CaseInsensitive);
}

std::optional<QString> console_error(const QStringList& answer)
{
    // The whole answer is searched for "Error #" before plain "Error", so an earlier unnumbered
    // line cannot win.
    for (const char* first : {"Error #", "Error"}) {
        const auto found =
            std::find_if(answer.begin(), answer.end(), [first](const QString& line) { return line_says(line, first); });
        if (found != answer.end())
            return found->trimmed();
    }
    return std::nullopt;
}
