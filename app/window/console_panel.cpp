#include "console_panel.h"

#include "offset_run.h"
#include "platform.h"
#include "report_view.h"
#include "run_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>

#include <iterator>
#include <optional>

namespace {

const QString host_key = QStringLiteral("console/host");
const QString user_key = QStringLiteral("console/user");
const QString reference_key = QStringLiteral("console/referencePreset");
const QString corrected_key = QStringLiteral("console/correctedPreset");

// onPC writes an export into the importexport folder of its selected drive;
// on its internal drive that is the version's folder on this computer.
// /overwrite replaces the file of an earlier Take, /noconfirm keeps onPC from
// asking. Only digits and one dot of the preset reach the line.
QString export_command(const PresetNumber& preset, const char* name)
{
    return QStringLiteral("Export Preset %1 \"%2\" /overwrite /noconfirm").arg(preset.text(), QLatin1String(name));
}

// A send adds to what the console has: a run sent twice would move its
// fixtures twice as far, so the question says when one is not taken back.
QString question(int lines, const QString& host, int checked, const QString& added_on)
{
    QString text = QStringLiteral("Send %1 offsets to the console at %2? Every cue of these fixtures will move with "
                                  "them.")
                       .arg(lines)
                       .arg(host);
    if (checked == 1)
        text += QStringLiteral(" 1 fixture was named under \"Check before running the macro:\".");
    else if (checked > 1)
        text += QStringLiteral(" %1 fixtures were named under \"Check before running the macro:\".").arg(checked);
    if (!added_on.isEmpty())
        text += QStringLiteral(" The offsets already sent to %1 are not taken back: a second send adds them once more.")
                    .arg(added_on);
    return text;
}

// The width a line edit needs to show `text` whole: the text, the edit's
// inner margins and its frame, in the edit's own font and style.
int field_width_for(const QLineEdit* edit, const QString& text)
{
    const QMargins margins = edit->textMargins();
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    // QLineEdit keeps 2 pixels and the cursor's width on either side.
    return edit->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 2 * frame + 2 * 2 + 4;
}

} // namespace

ConsolePanel::ConsolePanel(QWidget* parent) : QGroupBox(QStringLiteral("Console"), parent)
{
    setObjectName(QStringLiteral("consolePanel"));
    ask = [this](const QString& text) {
        return QMessageBox::question(this, QStringLiteral("Send offsets"), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };

    const QSettings settings;
    auto field = [this](const char* name, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    consoleHost = field("consoleHost", settings.value(host_key, QStringLiteral("127.0.0.1")).toString());
    consoleHost->setToolTip(QStringLiteral("name, name:port or [IPv6]:port; port 30000 when none is given. "
                                           "127.0.0.1 is grandMA2 onPC on this computer."));
    consoleUser = field("consoleUser", settings.value(user_key, QStringLiteral("administrator")).toString());
    consolePassword = field("consolePassword", QString());
    consolePassword->setEchoMode(QLineEdit::Password);
    referencePreset = field("referencePreset", settings.value(reference_key).toString());
    correctedPreset = field("correctedPreset", settings.value(corrected_key).toString());
    for (QLineEdit* preset : {referencePreset, correctedPreset}) {
        preset->setPlaceholderText(QStringLiteral("2.14"));
        preset->setToolTip(QStringLiteral("pool.number, or the number alone for the position pool 2"));
    }

    auto button = [this](const char* name, const QString& text) {
        auto* push = new QPushButton(text, this);
        push->setObjectName(QLatin1String(name));
        return push;
    };
    sendButton = button("sendButton", QStringLiteral("Send offsets"));
    takeBackButton = button("takeBackButton", QStringLiteral("Take back"));
    stopButton = button("stopButton", QStringLiteral("Stop"));
    takePresetsButton = button("takePresetsButton", QStringLiteral("Take presets"));
    takePresetsButton->setToolTip(QStringLiteral("Has grandMA2 onPC on this computer export both presets, then "
                                                 "runs them as the button does"));
    consoleProgress = new QProgressBar(this);
    consoleProgress->setObjectName(QStringLiteral("consoleProgress"));
    consoleProgress->setRange(0, 1);
    consoleProgress->setValue(0);
    consoleLog = new ReportView(this);
    consoleLog->setObjectName(QStringLiteral("consoleLog"));

    consoleProgress->setFormat(QStringLiteral("%v / %m"));
    consoleProgress->setTextVisible(false); // no count before a session
    for (const char* text : {"Host", "User", "Password", "Reference preset", "Corrected preset"})
        labels_ << new QLabel(QLatin1String(text), this);
    // Each field is wide enough for what it usually holds.
    const std::pair<QLineEdit*, const char*> usual[] = {{consoleHost, "127.0.0.1:30000"},
                                                        {consoleUser, "administrator"},
                                                        {consolePassword, "admin"},
                                                        {referencePreset, "2.150"},
                                                        {correctedPreset, "2.150"}};
    for (const auto& [edit, text] : usual)
        edit->setMinimumWidth(field_width_for(edit, QLatin1String(text)));
    arrange();
    // Tab goes as the eye reads: the session's fields, the presets and Take
    // presets, then the buttons beneath.
    QWidget* const tab_order[] = {consoleHost,       consoleUser, consolePassword, referencePreset, correctedPreset,
                                  takePresetsButton, sendButton,  takeBackButton,  stopButton};
    for (size_t i = 1; i < std::size(tab_order); ++i)
        QWidget::setTabOrder(tab_order[i - 1], tab_order[i]);

    QObject::connect(sendButton, &QPushButton::clicked, this, [this] { send_offsets(); });
    QObject::connect(takeBackButton, &QPushButton::clicked, this, [this] { take_back(); });
    QObject::connect(takePresetsButton, &QPushButton::clicked, this, [this] { take_presets(); });
    QObject::connect(stopButton, &QPushButton::clicked, this, [this] { stop(); });
    QObject::connect(&link_, &ConsoleLink::line_answered, this,
                     [this](int index, const QString& error) { export_answered(index, error); });
    QObject::connect(&link_, &ConsoleLink::ended, this,
                     [this](const QString& ending, bool whole) { exports_ended(ending, whole); });
    sender_.ask = [this](const QString& text) { return ask(text); };
    QObject::connect(&sender_, &OffsetSender::logged, this, [this](const QString& line) { append_log(line); });
    QObject::connect(&sender_, &OffsetSender::progressed, this,
                     [this](int done, int total) { show_progress(done, total); });
    QObject::connect(&sender_, &OffsetSender::ended, this, [this] { update_controls(); });
    update_controls();
}

void ConsolePanel::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    if (plan_rows() != rows_)
        arrange();
}

// The style's own spacing between a label and its field, or between two
// controls; some styles leave it to the layout, which then puts none.
int ConsolePanel::spacing() const
{
    const int label_to_field =
        style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::LineEdit, Qt::Horizontal, nullptr, nullptr);
    if (label_to_field >= 0)
        return label_to_field;
    const int between = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    return between >= 0 ? between : 6; // Qt's own spacing where a style names none
}

// The fields with their labels, in reading order: the session's, then the
// presets' with Take presets after them.
QVector<ConsolePanel::Group> ConsolePanel::groups() const
{
    return {{labels_.at(0), consoleHost, 3},     {labels_.at(1), consoleUser, 2},
            {labels_.at(2), consolePassword, 2}, {labels_.at(3), referencePreset, 1},
            {labels_.at(4), correctedPreset, 1}, {nullptr, takePresetsButton, 0}};
}

// Which groups share a row: as many as fit the panel's width at their
// sizes, the session's and the presets' each starting a row of their own;
// Take presets ends the presets' last row, or else the session's last row,
// or else stands alone. With the usual text: the session in one row, the
// presets and Take presets in the next.
QVector<QVector<int>> ConsolePanel::plan_rows() const
{
    const int room = contentsRect().width() - 2 * row_margin; // inside the group box's frame
    const int gap = spacing();
    auto width_of = [&](const Group& group) {
        const auto least = [](const QWidget* widget) {
            return std::max(widget->minimumWidth(), widget->minimumSizeHint().width());
        };
        return (group.label ? least(group.label) + gap : 0) + least(group.control);
    };
    const QVector<Group> all = groups();
    QVector<QVector<int>> rows;
    QVector<int> widths;
    auto place = [&](int index, bool new_row) {
        const int width = width_of(all.at(index));
        if (new_row || rows.isEmpty() || widths.last() + gap + width > room) {
            rows.append(QVector<int>{index});
            widths.append(width);
        } else {
            rows.last() << index;
            widths.last() += gap + width;
        }
    };
    for (int i = 0; i < 5; ++i)
        place(i, i == 3);
    const int button = 5;
    const int session_end = rows.size() > 1 && rows.last().first() >= 3 ? int(rows.size()) - 2 : -1;
    if (widths.last() + gap + width_of(all.at(button)) <= room)
        place(button, false);
    else if (session_end >= 0 && widths.at(session_end) + gap + width_of(all.at(button)) <= room)
        rows[session_end] << button;
    else
        place(button, true);
    return rows;
}

// Lays the panel out in rows of fields above the buttons and the log: a
// field is never squeezed under its text, nor a label onto its field.
void ConsolePanel::arrange()
{
    rows_ = plan_rows();
    delete layout();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(row_margin, 4, row_margin, row_margin);
    grid->setVerticalSpacing(4);
    const QVector<Group> all = groups();
    int row = 0;
    for (const QVector<int>& members : rows_) {
        auto* line = new QHBoxLayout;
        line->setSpacing(spacing());
        const bool fields = std::any_of(members.begin(), members.end(), [&](int i) { return all.at(i).stretch > 0; });
        for (const int i : members) {
            const Group& group = all.at(i);
            if (!group.label && fields)
                line->addStretch(0); // a button after fields keeps to the right
            if (group.label)
                line->addWidget(group.label);
            line->addWidget(group.control, group.stretch);
        }
        if (!fields)
            line->insertStretch(0, 1);
        grid->addLayout(line, row++, 0);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing());
    buttons->addWidget(sendButton);
    buttons->addWidget(takeBackButton);
    buttons->addWidget(stopButton);
    buttons->addWidget(consoleProgress, 1);
    grid->addLayout(buttons, row++, 0);
    grid->addWidget(consoleLog, row, 0);
    grid->setRowStretch(row, 1);
}

int ConsolePanel::fit_height(int width, int most)
{
    // Before the window is shown no resize event comes: the rows are
    // planned here for the width the panel will have.
    resize(width, height());
    if (plan_rows() != rows_)
        arrange();
    // A send's log runs to four or five lines: with fewer than three on
    // screen the user scrolls to read any of it. Where the rows of fields
    // leave less room, the log takes what there is.
    const int three_lines = 3 * consoleLog->fontMetrics().lineSpacing() + 2 * consoleLog->frameWidth() + 4;
    consoleLog->setMinimumHeight(three_lines);
    const int least = minimumSizeHint().height();
    if (least <= most)
        return least;
    consoleLog->setMinimumHeight(std::max(1, three_lines - (least - most)));
    return minimumSizeHint().height();
}

ConsolePanel::~ConsolePanel()
{
    remember_fields();
}

void ConsolePanel::remember_fields() const
{
    QSettings settings;
    settings.setValue(host_key, consoleHost->text().trimmed());
    settings.setValue(user_key, consoleUser->text());
    settings.setValue(reference_key, referencePreset->text().trimmed());
    settings.setValue(corrected_key, correctedPreset->text().trimmed());
}

void ConsolePanel::offer(const RunOutcome& outcome)
{
    const bool completed = outcome.button_text == run_texts::completed && outcome.macro_line_count > 0;
    tilt_off_ = completed ? outcome.tilt_off : PositionTable();
    pan_off_ = completed ? outcome.pan_off : PositionTable();
    offered_lines_ = completed ? outcome.macro_line_count : 0;
    checked_fixtures_ = completed ? outcome.checked_fixtures : 0;
    macro_folder_ = completed ? outcome.macro_folder : QString();
    update_controls();
}

void ConsolePanel::send_offsets()
{
    if (running() || offered_lines_ == 0)
        return;
    const std::optional<OffsetSender::Console> console = usable_console();
    if (!console || !ask(question(offered_lines_, console->host_text, checked_fixtures_, sender_.added_on())))
        return;
    remember_fields();
    sender_.send(*console, macro_lines(tilt_off_, pan_off_), macro_folder_);
    update_controls();
}

void ConsolePanel::take_back()
{
    if (running() || !sender_.can_take_back())
        return;
    const std::optional<OffsetSender::Console> console = usable_console();
    if (!console)
        return;
    remember_fields();
    sender_.take_back(*console);
    update_controls();
}

std::optional<ConsoleHost> ConsolePanel::usable_host()
{
    const QString host_text = consoleHost->text().trimmed();
    std::optional<ConsoleHost> host = parse_console_host(host_text);
    if (!host)
        append_log(QStringLiteral("\"%1\" is no console host: type a name, name:port or [IPv6]:port.").arg(host_text));
    return host;
}

bool ConsolePanel::credentials_usable()
{
    const QString refusal = ConsoleLink::credentials_refusal(consoleUser->text(), consolePassword->text());
    if (!refusal.isEmpty())
        append_log(refusal);
    return refusal.isEmpty();
}

std::optional<OffsetSender::Console> ConsolePanel::usable_console()
{
    const std::optional<ConsoleHost> host = usable_host();
    if (!host || !credentials_usable())
        return std::nullopt;
    return OffsetSender::Console{*host, consoleHost->text().trimmed(), consoleUser->text(), consolePassword->text()};
}

void ConsolePanel::show_progress(int done, int total)
{
    consoleProgress->setTextVisible(true);
    consoleProgress->setRange(0, std::max(1, total));
    consoleProgress->setValue(done);
}

void ConsolePanel::take_presets()
{
    if (running())
        return;
    QLineEdit* const fields[2] = {referencePreset, correctedPreset};
    for (int i = 0; i < 2; ++i) {
        const std::optional<PresetNumber> preset = parse_preset_number(fields[i]->text());
        if (!preset) {
            append_log(QStringLiteral("\"%1\" is no preset number: type 2.14, or 14 for preset 2.14.")
                           .arg(fields[i]->text().trimmed()));
            return;
        }
        take_[i] = *preset;
    }
    if (take_[0] == take_[1]) {
        append_log(QStringLiteral("The reference and the corrected preset are both %1: store the corrected "
                                  "positions into a copy.")
                       .arg(take_[0].text()));
        return;
    }
    const QString host_text = consoleHost->text().trimmed();
    const std::optional<ConsoleHost> host = usable_host();
    if (!host)
        return;
    // The exports land on the disk of the computer that runs onPC; only
    // here can the tool read them.
    if (!is_this_computer(*host)) {
        append_log(QStringLiteral("Presets are taken from onPC on this computer only: set the host to 127.0.0.1, "
                                  "or export them to the stick on the console."));
        return;
    }
    onpc_folder_ = platform::onpc_folder();
    if (onpc_folder_.isEmpty() || !QFileInfo(onpc_folder_).isDir()) {
        append_log(QStringLiteral("No grandMA2 onPC folder at %1: install onPC on this computer, or export the "
                                  "presets to the stick.")
                       .arg(QDir::toNativeSeparators(onpc_folder_)));
        return;
    }
    if (!credentials_usable())
        return;
    remember_fields();

    exported_ = 0;
    consoleProgress->setTextVisible(true);
    export_sent_[0] = QDateTime::currentDateTimeUtc();
    export_sent_[1] = export_sent_[0];
    consoleProgress->setRange(0, 2);
    consoleProgress->setValue(0);
    link_.start({*host,
                 host_text,
                 consoleUser->text(),
                 consolePassword->text(),
                 {export_command(take_[0], "wyg"), export_command(take_[1], "corrected")},
                 ConsoleLink::Purpose::Export,
                 {}});
    update_controls();
}

void ConsolePanel::stop()
{
    if (export_wait_.waiting()) {
        export_wait_.stop();
        append_log(QStringLiteral("Stopped: %1 of 2 presets exported.").arg(exported_));
        update_controls();
        return;
    }
    link_.stop();
    sender_.stop();
}

void ConsolePanel::export_answered(int index, const QString& error)
{
    consoleProgress->setValue(index + 1);
    // The corrected preset's Export goes out as this returns.
    if (index == 0)
        export_sent_[1] = QDateTime::currentDateTimeUtc();
    if (error.isEmpty())
        ++exported_;
    else
        append_log(QStringLiteral("Preset %1 not exported: %2").arg(take_[index].text(), error));
}

void ConsolePanel::exports_ended(const QString& ending, bool whole)
{
    if (!whole) {
        append_log(ending);
    } else if (exported_ < 2) {
        append_log(QStringLiteral("Nothing run: %1 of 2 presets exported.").arg(exported_));
    } else {
        // onPC may still be writing the files when its prompt returns.
        export_wait_.start(onpc_folder_, export_sent_[0], export_sent_[1],
                           [this](const ExportWait::Result& result) { exports_arrived(result); });
    }
    update_controls();
}

void ConsolePanel::exports_arrived(const ExportWait::Result& result)
{
    if (result.importexport.isEmpty()) {
        append_log(result.failure);
        update_controls();
        return;
    }
    append_log(QStringLiteral("Presets %1 and %2 taken from onPC into %3.")
                   .arg(take_[0].text(), take_[1].text(), result.importexport));
    update_controls();
    if (run_exports)
        run_exports(result.importexport);
}

void ConsolePanel::append_log(const QString& line)
{
    log_ << line;
    consoleLog->show_report(log_);
}

void ConsolePanel::update_controls()
{
    const bool busy = running();
    sendButton->setEnabled(!busy && offered_lines_ > 0);
    takeBackButton->setEnabled(!busy && sender_.can_take_back());
    takePresetsButton->setEnabled(!busy);
    stopButton->setEnabled(busy);
    for (QLineEdit* field : {consoleHost, consoleUser, consolePassword, referencePreset, correctedPreset})
        field->setEnabled(!busy);
}
