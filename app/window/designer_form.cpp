/*
 * Decides whether a form can be used by streaming its XML and keeping just the class of the
 * outermost widget; no widget is built. The reader returns either a class or a reason, and the
 * check turns that reason, or a class other than QMainWindow, into one sentence for the user.
 */
#include "designer_form.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

DesignerForm read_designer_form(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {QString(), QStringLiteral("it does not exist")};
    if (!file.open(QIODevice::ReadOnly))
        return {QString(), QStringLiteral("it cannot be read (%1)").arg(file.errorString())};

    QXmlStreamReader reader(&file);
    QString top_level_class;
    bool found = false;
    int depth = 0;
    // Reads on after the widget is found, so that damage further down still counts. A parse error
    // also makes atEnd() true and ends the loop.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1 && reader.name() != QLatin1String("ui"))
                return {QString(), QStringLiteral("it is not a Qt Designer form (its root element is <%1>, not <ui>)")
                                       .arg(reader.name())};
            // Depth 2 is a direct child of the root: in ui > widget > widget the inner one is at
            // depth 3 and is passed over.
            if (depth == 2 && !found && reader.name() == QLatin1String("widget")) {
                top_level_class = reader.attributes().value(QLatin1String("class")).toString();
                found = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // Comes before the test of found, since a file cut off after its first widget tag has set
    // found already.
    if (reader.hasError())
        return {QString(), QStringLiteral("it is not a Qt Designer form (line %1, column %2: %3)")
                               .arg(QString::number(reader.lineNumber()), QString::number(reader.columnNumber()),
                                    reader.errorString())};
    // A widget without a class attribute passes here with an empty class, which
    // form_failure_message words separately.
    if (!found)
        return {QString(), QStringLiteral("it is not a Qt Designer form (it has no top-level widget)")};
    return {top_level_class, QString()};
}

QString form_failure_message(const QString& working_directory)
{
    const QString path = QDir(working_directory).filePath(QStringLiteral("dialog.ui"));
    const DesignerForm form = read_designer_form(path);
    QString reason = form.failure;
    if (reason.isEmpty() && form.top_level_class != QLatin1String("QMainWindow"))
        reason =
            QStringLiteral("its top-level widget is a %1, and this window needs a QMainWindow")
                .arg(form.top_level_class.isEmpty() ? QStringLiteral("widget without class") : form.top_level_class);
    if (reason.isEmpty())
        return QString();
    return QStringLiteral("Cannot start: the form dialog.ui in the working directory %1 cannot be used: %2. "
                          "Put the dialog.ui that comes with the tool beside wyg.xml and corrected.xml.")
        .arg(QDir::toNativeSeparators(working_directory), reason);
}
