#include "window/console_panel.h"

#include "window/field_flow.h"
#include "window/report_view.h"
#include "words/session_texts.h"
#include "words/window_texts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>

#include <iterator>

namespace {

const QString host_key = QStringLiteral("console/host");
const QString user_key = QStringLiteral("console/user");
const QString reference_key = QStringLiteral("console/referencePreset");
const QString corrected_key = QStringLiteral("console/correctedPreset");

// A line edit that knows the width it needs to show a text whole: the text
// and the room QLineEdit keeps around it, in its own font, framed as its
// style frames it.
class FieldEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    int width_for(const QString& text) const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QMargins margins = textMargins();
        // QLineEdit keeps 2 pixels and room for the cursor on either side of
        // its text.
        const int cursor = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
        const int contents =
            fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 2 * (2 + cursor);
        return style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, sizeHint().height()), this)
            .width();
    }
};

} // namespace

ConsolePanel::ConsolePanel(OffsetControl& control, QWidget* parent)
    : QGroupBox(window_texts::console_panel, parent), control_(control)
{
    setObjectName(QStringLiteral("consolePanel"));
    ask = [this](const QString& title, const QString& text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    make_fields();
    make_buttons();
    size_fields();
    lay_out();
    // Tab goes as the eye reads: the session's fields, the presets and Take
    // presets, then the buttons beneath.
    QWidget* const tab_order[] = {consoleHost,       consoleUser, consolePassword, referencePreset, correctedPreset,
                                  takePresetsButton, sendButton,  takeBackButton,  stopButton};
    for (size_t i = 1; i < std::size(tab_order); ++i)
        QWidget::setTabOrder(tab_order[i - 1], tab_order[i]);
    follow_control();
    show_view();
    update_controls();
}

void ConsolePanel::make_fields()
{
    const QSettings settings;
    auto field = [this](const char* name, const QString& text) {
        auto* edit = new FieldEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    consoleHost = field("consoleHost", settings.value(host_key, QStringLiteral("127.0.0.1")).toString());
    consoleHost->setToolTip(window_texts::host_tip);
    consoleUser = field("consoleUser", settings.value(user_key, QStringLiteral("administrator")).toString());
    consolePassword = field("consolePassword", QString());
    consolePassword->setEchoMode(QLineEdit::Password);
    referencePreset = field("referencePreset", settings.value(reference_key).toString());
    correctedPreset = field("correctedPreset", settings.value(corrected_key).toString());
    for (QLineEdit* preset : {referencePreset, correctedPreset}) {
        preset->setPlaceholderText(window_texts::preset_example);
        preset->setToolTip(window_texts::preset_tip);
    }
    for (const QString& text : {window_texts::host, window_texts::user, window_texts::password,
                                window_texts::reference_preset, window_texts::corrected_preset})
        labels_ << new QLabel(text, this);
}

void ConsolePanel::make_buttons()
{
    auto button = [this](const char* name, const QString& text) {
        auto* push = new QPushButton(text, this);
        push->setObjectName(QLatin1String(name));
        return push;
    };
    sendButton = button("sendButton", window_texts::send_offsets);
    takeBackButton = button("takeBackButton", window_texts::take_back);
    stopButton = button("stopButton", window_texts::stop);
    takePresetsButton = button("takePresetsButton", window_texts::take_presets);
    takePresetsButton->setToolTip(window_texts::take_presets_tip);
    consoleProgress = new QProgressBar(this);
    consoleProgress->setObjectName(QStringLiteral("consoleProgress"));
    consoleProgress->setRange(0, 1);
    consoleProgress->setValue(0);
    consoleProgress->setTextVisible(false); // no count before a session
    consoleLog = new ReportView(this);
    consoleLog->setObjectName(QStringLiteral("consoleLog"));
}

void ConsolePanel::size_fields()
{
    // A preset field would rather show a whole range, and takes a row of
    // its own for it before it shrinks to a preset number.
    const std::pair<QLineEdit*, const char*> usual[] = {{consoleHost, "127.0.0.1:30000"},
                                                        {consoleUser, "administrator"},
                                                        {consolePassword, "admin"},
                                                        {referencePreset, "2.150"},
                                                        {correctedPreset, "2.150"}};
    for (const auto& [edit, text] : usual)
        edit->setMinimumWidth(static_cast<const FieldEdit*>(edit)->width_for(QLatin1String(text)));
    range_width_ = static_cast<const FieldEdit*>(referencePreset)->width_for(QStringLiteral("2.21 Thru 2.23"));
    // Beside the buttons only where it has room for its words; in a row of
    // its own it takes the panel's width, and never more.
    consoleProgress->setMinimumWidth(consoleProgress->sizeHint().width());
}

void ConsolePanel::follow_control()
{
    QObject::connect(sendButton, &QPushButton::clicked, this, [this] { send_offsets(); });
    QObject::connect(takeBackButton, &QPushButton::clicked, this, [this] { take_back(); });
    QObject::connect(takePresetsButton, &QPushButton::clicked, this, [this] { take_presets(); });
    QObject::connect(stopButton, &QPushButton::clicked, this, [this] { stop(); });
    QObject::connect(&control_, &OffsetControl::reported, this,
                     [this](const SessionEvent& event) { append_log(session_texts::line(event)); });
    QObject::connect(&control_, &OffsetControl::progressed, this, [this](const ConsoleProgress& progress) {
        progress_ = progress;
        progress_shown_ = false;
        if (!view_timer_.isActive())
            view_timer_.start();
    });
    QObject::connect(&control_, &OffsetControl::session_ended, this, [this] {
        show_view();
        update_controls();
    });
    // A run, or a Take that brought nothing, changes what there is to send.
    QObject::connect(&control_, &OffsetControl::ran, this, [this] { update_controls(); });
    QObject::connect(&control_, &OffsetControl::take_failed, this, [this] { update_controls(); });
    // Every answered line of a send of thousands would otherwise lay out
    // and paint the progress bar and the log anew.
    view_timer_.setSingleShot(true);
    view_timer_.setInterval(view_every_ms);
    QObject::connect(&view_timer_, &QTimer::timeout, this, [this] { show_view(); });
    // Whether Send can go depends on the console Host names.
    QObject::connect(consoleHost, &QLineEdit::textChanged, this, [this] { update_controls(); });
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

// Rows of fields above the buttons and the log: a field is never squeezed
// under its text, nor a label onto its field. With the usual text the
// session's fields share one row, the presets and Take presets the next;
// Take presets ends the presets' last row, or else the session's, or else
// stands alone at the right.
void ConsolePanel::lay_out()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(row_margin, 4, row_margin, row_margin);
    column->setSpacing(4);

    fields_ = new FieldFlow(Qt::AlignRight, 4);
    fields_->setSpacing(spacing());
    const auto group = [](QWidget* label, QWidget* field, int stretch, bool starts_row, int wanted = 0) {
        return FieldFlow::Group{{label, field}, stretch, starts_row, false, wanted};
    };
    fields_->add_group(group(labels_.at(0), consoleHost, 3, true));
    fields_->add_group(group(labels_.at(1), consoleUser, 2, false));
    fields_->add_group(group(labels_.at(2), consolePassword, 2, false));
    fields_->add_group(group(labels_.at(3), referencePreset, 1, true, range_width_));
    fields_->add_group(group(labels_.at(4), correctedPreset, 1, false, range_width_));
    fields_->add_group({{takePresetsButton}, 0, false, true, 0});
    column->addLayout(fields_);

    // The progress bar beside Send offsets, Take back and Stop while it has
    // room for its count, else beneath them.
    buttons_ = new FieldFlow(Qt::AlignLeft, 4);
    buttons_->setSpacing(spacing());
    buttons_->add_group({{sendButton, takeBackButton, stopButton}, 0, false, false, 0});
    buttons_->add_group({{consoleProgress}, 1, false, false, 0});
    column->addLayout(buttons_);
    column->addWidget(consoleLog, 1);
}

int ConsolePanel::least_width() const
{
    const QMargins frame = contentsMargins();
    return std::max(fields_->least_width(), buttons_->least_width()) + 2 * row_margin + frame.left() + frame.right();
}

int ConsolePanel::least_height_for(int width) const
{
    const QMargins frame = contentsMargins();
    return layout()->minimumHeightForWidth(width - frame.left() - frame.right()) + frame.top() + frame.bottom();
}

int ConsolePanel::fit_height(int width, int most)
{
    // A send's log runs to four or five lines: with fewer than three on
    // screen the user scrolls to read any of it. Where the rows of fields
    // leave less room, the log takes what there is, but always one line:
    // the panel is then taller than `most`, and the column around it
    // scrolls.
    const int frame = 2 * consoleLog->frameWidth() + 4;
    const int line = consoleLog->fontMetrics().lineSpacing();
    consoleLog->setMinimumHeight(3 * line + frame);
    const int least = least_height_for(width);
    if (least <= most)
        return least;
    consoleLog->setMinimumHeight(std::max(line + frame, 3 * line + frame - (least - most)));
    return least_height_for(width);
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

ConsoleSession::Typed ConsolePanel::typed() const
{
    return {consoleHost->text(), consoleUser->text(), consolePassword->text()};
}

void ConsolePanel::send_offsets()
{
    if (control_.send(typed()))
        remember_fields();
    show_view();
    update_controls();
}

void ConsolePanel::take_back()
{
    if (control_.take_back(typed()))
        remember_fields();
    show_view();
    update_controls();
}

void ConsolePanel::take_presets()
{
    if (control_.take_presets(typed(), referencePreset->text(), correctedPreset->text()))
        remember_fields();
    show_view();
    update_controls();
}

void ConsolePanel::stop()
{
    control_.stop();
}

void ConsolePanel::append_log(const QString& line)
{
    log_ << line;
    log_shown_ = false;
    if (!view_timer_.isActive())
        view_timer_.start();
}

void ConsolePanel::show_view()
{
    view_timer_.stop();
    if (!progress_shown_) {
        // A session that ended having sent nothing shows no count.
        const QString text = session_texts::progress(progress_);
        consoleProgress->setTextVisible(!text.isEmpty());
        consoleProgress->setFormat(text);
        consoleProgress->setRange(0, std::max(1, progress_.lines_planned));
        consoleProgress->setValue(text.isEmpty() ? 0 : progress_.lines_answered);
        progress_shown_ = true;
    }
    if (!log_shown_) {
        consoleLog->show_report(log_);
        log_shown_ = true;
    }
}

void ConsolePanel::show_now()
{
    show_view();
    update_controls();
}

void ConsolePanel::update_controls()
{
    const ConsoleControls can = control_.controls(consoleHost->text());
    sendButton->setEnabled(can.send());
    sendButton->setToolTip(session_texts::send_waits(can.send_wait, can.open_host));
    takeBackButton->setEnabled(can.take_back);
    takePresetsButton->setEnabled(can.take_presets);
    stopButton->setEnabled(can.stop);
    for (QLineEdit* field : {consoleHost, consoleUser, consolePassword, referencePreset, correctedPreset})
        field->setEnabled(can.fields);
}
