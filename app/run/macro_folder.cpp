#include "run/macro_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<QString> drive_macro_folder(const QString& native_path)
{
    // \w is a letter or digit of any script, or "_": the first such
    // character before a colon is taken as the drive, whatever its case.
    static const QRegularExpression drive(QStringLiteral("\\w:"), QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = drive.match(native_path);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured() + QStringLiteral("\\gma2\\macros");
}

std::optional<QString> onpc_macro_folder(const QString& native_path)
{
    // A name that begins with gma2_V_, from just after a separator up to the
    // next one or the end; the last such name is the innermost folder.
    static const QRegularExpression version_folder(QStringLiteral("[\\\\/](gma2_V_[^\\\\/]*)(?=[\\\\/]|$)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = version_folder.globalMatch(native_path); it.hasNext();)
        last = it.next();
    if (!last.hasMatch())
        return std::nullopt;
    // The separator before the version folder's name is the path's own.
    const QChar separator = native_path.at(last.capturedStart(1) - 1);
    return native_path.left(last.capturedEnd(1)) + separator + QStringLiteral("macros");
}

std::optional<QString> locate_macro_folder(const QString& working_directory, bool drive_letters)
{
    const QString native = QDir::toNativeSeparators(working_directory);
    if (std::optional<QString> folder = onpc_macro_folder(native))
        return folder;
    if (drive_letters) {
        if (std::optional<QString> folder = drive_macro_folder(native))
            return folder;
    }
    QDir dir(working_directory);
    do {
        if (QFileInfo(dir.filePath(QStringLiteral("gma2"))).isDir())
            return QDir::toNativeSeparators(dir.filePath(QStringLiteral("gma2/macros")));
    } while (dir.cdUp());
    return std::nullopt;
}
