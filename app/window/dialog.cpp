#include "window/dialog.h"

#include "control/offset_control.h"
#include "window/appearance.h"
#include "window/console_panel.h"
#include "window/offset_picture.h"
#include "window/report_view.h"
#include "words/import_texts.h"
#include "words/run_texts.h"
#include "words/session_texts.h"
#include "words/window_texts.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>

namespace {

// The designed places, in the window's own units.
constexpr int margin = 10;
constexpr int report_top = 100;
constexpr int designed_report_height = 441;
constexpr int designed_column_width = 531;
constexpr int column_right_margin = 6;
// The panel ends here at the designed size, above the status bar, which
// covers the window's last 20 or so units (the report runs on beneath it).
constexpr int designed_panel_bottom = 526;
constexpr int usual_panel_height = 214;
constexpr int picture_panel_gap = 2;
// The report keeps its width first: the right column keeps at least this
// much of a narrow window, and scrolls sideways where the console panel
// needs more; only a narrower window gives up report width, down to its
// least.
constexpr int least_column_room = 120;
constexpr int least_report_width = 200;
constexpr int least_report_height = 100;

// The picture's points for a run: each fixture's offsets, its first finding
// and where the report shows it, as the outcome gives them.
QVector<OffsetPoint> points_of(const RunOutcome& outcome)
{
    const OffsetJudgement& judged = outcome.record.judged;
    QVector<OffsetPoint> points;
    points.reserve(judged.fixtures.size());
    for (qsizetype i = 0; i < judged.fixtures.size(); ++i) {
        const FixtureRecord& fixture = judged.fixtures.at(i);
        QVector<QPointF> presets;
        if (judged.presets > 1)
            for (const PairOffsets& pair : fixture.pairs)
                presets << QPointF(pair.pan_offset, pair.tilt_offset);
        const bool flagged = judged.flagged(fixture);
        const QString& check = outcome.first_findings.at(i);
        points << OffsetPoint{
            fixture.fixture, fixture.pan_offset, fixture.tilt_offset, flagged, check, outcome.lines.at(i), presets};
    }
    return points;
}

} // namespace

void MyDialog::setupUi(QMainWindow* MainWindow)
{
    MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(window_size);
    MainWindow->setMinimumSize(least_window_size);
    MainWindow->setMaximumSize(window_size);

    centralwidget = new QWidget(MainWindow);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));

    pushButton = new QPushButton(centralwidget);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    QObject::connect(pushButton, &QPushButton::clicked, pushButton, [this] { on_click(); });

    textBrowser = new ReportView(centralwidget);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));

    make_right_column();
    MainWindow->setCentralWidget(centralwidget);

    make_status_bar(MainWindow);

    lay_out(window_size);
    // The long separator is the widest line of every report; wrapped, it
    // would leave a stray "=====" line under each. Where the system's font
    // is too wide for it (Linux's at 100 %, say), the report takes a smaller
    // size of it, but never smaller than the text the user chose.
    textBrowser->fit_font_to(run_texts::long_separator);

    retranslateUi(MainWindow);
    // Connects nothing: no slot is named after a widget, so the click stays
    // connected once and one click is one run.
    QMetaObject::connectSlotsByName(MainWindow);
    follow_control();
    QObject::connect(control, &OffsetControl::close_now, MainWindow, [MainWindow] { MainWindow->close(); });
    // What an earlier start left open is in the log from the start.
    if (!way_back_folder.isEmpty()) {
        control->keep_way_back_in(way_back_folder);
        consolePanel->show_now();
    }
}

void MyDialog::make_right_column()
{
    rightColumn = new QScrollArea(centralwidget);
    rightColumn->setObjectName(QStringLiteral("rightColumn"));
    rightColumn->setFrameShape(QFrame::NoFrame);
    rightColumn->setWidgetResizable(false);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("rightColumnContents"));
    rightColumn->setWidget(column);
    // The column shows the window's own background, as if it were not there.
    rightColumn->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);

    offsetPicture = new OffsetPicture(column);
    offsetPicture->setObjectName(QStringLiteral("offsetPicture"));
    // A click on a dot selects its fixture's offset lines in the report, one
    // after the other, where the run listed them.
    offsetPicture->dot_clicked = [this, last = -1](const OffsetPoint& point) mutable {
        QVector<int> found;
        for (const int line : {point.lines.pan, point.lines.tilt})
            if (line >= 0)
                found << line;
        if (found.isEmpty())
            return;
        // The line after the one this fixture's last click selected, or the
        // first again.
        const qsizetype at = found.indexOf(last);
        last = found.at(at < 0 ? 0 : (at + 1) % found.size());
        textBrowser->select_line(last);
    };

    consolePanel = new ConsolePanel(*control, column);
    control->ask = [this](const SessionQuestion& question) {
        return consolePanel->ask
               && consolePanel->ask(session_texts::question_title(question), session_texts::question_text(question));
    };
}

void MyDialog::make_status_bar(QMainWindow* MainWindow)
{
    statusbar = new QStatusBar(MainWindow);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    MainWindow->setStatusBar(statusbar);
    make_appearance_switch();
}

void MyDialog::make_appearance_switch()
{
    // The appearance where the eye looks for a setting of the window, at its
    // bottom right: a flat button that names the appearance shown and offers
    // the others; chosen, one is kept and shown at once.
    appearanceSwitch = new QPushButton(statusbar);
    appearanceSwitch->setObjectName(QStringLiteral("appearanceSwitch"));
    appearanceSwitch->setFlat(true);
    appearanceSwitch->setToolTip(window_texts::appearance_tip);
    auto* menu = new QMenu(appearanceSwitch);
    auto* choices = new QActionGroup(menu);
    for (const auto& [appearance, text] : {std::pair{Appearance::System, window_texts::appearance_system},
                                           std::pair{Appearance::Dark, window_texts::appearance_dark},
                                           std::pair{Appearance::Light, window_texts::appearance_light}}) {
        QAction* choice = menu->addAction(text);
        choice->setCheckable(true);
        choice->setData(int(appearance));
        choice->setActionGroup(choices);
    }
    appearanceSwitch->setMenu(menu);
    // No taller than the status bar's own line: the report and the right
    // column above it keep their designed heights.
    appearanceSwitch->setMaximumHeight(statusbar->fontMetrics().height());
    statusbar->addPermanentWidget(appearanceSwitch);
    const auto show_choice = [this, choices](Appearance chosen) {
        for (QAction* choice : choices->actions())
            if (choice->data().toInt() == int(chosen)) {
                choice->setChecked(true);
                appearanceSwitch->setText(window_texts::appearance_shown(choice->text()));
            }
    };
    show_choice(kept_appearance());
    QObject::connect(choices, &QActionGroup::triggered, appearanceSwitch, [show_choice](QAction* choice) {
        const auto chosen = Appearance(choice->data().toInt());
        keep_appearance(chosen);
        apply_appearance(chosen);
        show_choice(chosen);
    });
}

void MyDialog::follow_control()
{
    QObject::connect(control, &OffsetControl::run_started, pushButton, [this] {
        textBrowser->clear();
        pushButton->setText(run_texts::processing);
        pushButton->setEnabled(false);
    });
    QObject::connect(control, &OffsetControl::ran, pushButton, [this](const RunRecord& record) {
        show_outcome(run_texts::rendered(record));
        show_what_the_button_does();
    });
    // A Take that brought nothing stands in place of the last run, with
    // what its log said of why.
    QObject::connect(control, &OffsetControl::take_failed, pushButton, [this](const QVector<SessionEvent>& why) {
        textBrowser->show_report(session_texts::lines(why));
        offsetPicture->show_points({});
        pushButton->setText(run_texts::not_completed);
        pushButton->setEnabled(true);
        show_what_the_button_does();
    });
}

void MyDialog::show_what_the_button_does()
{
    const bool takes_again = control->button() == OffsetControl::Button::TakesAgain;
    pushButton->setToolTip(takes_again ? window_texts::take_again_tip : QString());
}

void MyDialog::lay_out(QSize window)
{
    // The left column keeps its designed width while the right column has
    // its least room; the report gives up only height to a lower window.
    const int least_column_width = consolePanel->least_width();
    const int left_width = std::clamp(window.width() - 2 * margin - least_column_room, least_report_width,
                                      window_size.width() - designed_column_width - column_right_margin - 2 * margin);
    const int lower = std::max(0, window_size.height() - window.height());
    const int status_height = statusbar ? statusbar->sizeHint().height() : 0;
    const int column_height = window.height() - status_height;
    const int panel_bottom = std::min(designed_panel_bottom, column_height);
    pushButton->setGeometry(QRect(margin, margin, left_width, 81));
    // The report ends where the panel beside it ends, above the status bar:
    // at its designed height its lowest lines, its frame and its scroll
    // bar's arrow would lie under the status bar.
    textBrowser->setGeometry(
        QRect(margin, report_top, left_width,
              std::max(least_report_height, std::min(designed_report_height - lower, panel_bottom - report_top))));

    // The right column, from beside the report to the window's edge, down
    // to the status bar.
    const int column_left = 2 * margin + left_width;
    rightColumn->setGeometry(QRect(column_left, 0, std::max(1, window.width() - column_left), column_height));
    const auto place = [&](int room) {
        const int width = std::clamp(room - column_right_margin, least_column_width, designed_column_width);
        // Where larger text or a narrow column needs more rows than the
        // panel's usual height holds, the picture gives up the room, down to
        // a height at which its numbers and names still leave the square
        // most of the frame; then the log gives up lines. The fields and
        // buttons are always shown whole.
        const int most = panel_bottom - margin - picture_least_height - picture_panel_gap;
        const int panel_height = std::max(usual_panel_height, consolePanel->fit_height(width, most));
        const int picture_height =
            std::max(picture_least_height, panel_bottom - panel_height - picture_panel_gap - margin);
        const int height = std::max(panel_bottom, margin + picture_height + picture_panel_gap + panel_height);
        // The picture is never wider than the column shows: where the panel's
        // rows need more width than there is, the panel alone scrolls
        // sideways, and no scroll bar covers the picture's edge.
        const int picture_width = std::min(width, std::max(1, room - column_right_margin));
        offsetPicture->setGeometry(QRect(0, margin, picture_width, picture_height));
        consolePanel->setGeometry(QRect(0, height - panel_height, width, panel_height));
        rightColumn->widget()->resize(width, height);
        return height;
    };
    const int room = rightColumn->width();
    // A column taller than its room scrolls, and its scroll bar takes width.
    if (place(room) > column_height)
        place(room - rightColumn->verticalScrollBar()->sizeHint().width());
}

void MyDialog::retranslateUi(QMainWindow* MainWindow)
{
    MainWindow->setWindowTitle(window_texts::title);
    pushButton->setText(window_texts::run_button);
}

void MyDialog::on_click()
{
    switch (control->button()) {
    case OffsetControl::Button::TakesAgain:
        // Disabled while the Take runs, until its run or its failure shows:
        // pressed again meanwhile, it could do nothing.
        pushButton->setEnabled(!consolePanel->take_presets());
        return;
    case OffsetControl::Button::RunsBesideTheTool:
        break;
    }
    control->run();
}

void MyDialog::show_outcome(const RunOutcome& outcome)
{
    // Plain text: a fixture id such as "<b>1</b>" is shown as written. The
    // view ends at the outcome of the run, as appending line by line would
    // have left it.
    textBrowser->show_report(outcome.report);
    offsetPicture->show_points(points_of(outcome));
    // Where the group and the layout for the console are and how to import
    // them, in a line of its own under the picture; each file's whole line
    // on hovering it.
    statusbar->showMessage(import_texts::status_line(outcome.record));
    statusbar->setToolTip(import_texts::lines(outcome.record).join(QLatin1Char('\n')));
    pushButton->setText(outcome.button_text);
    pushButton->setEnabled(outcome.button_enabled);
}

MyApp::MyApp(const QString& tool_folder, const QString& way_back_folder)
    : MyApp(*new OffsetControl(tool_folder), way_back_folder)
{
    control->setParent(this);
}

MyApp::MyApp(OffsetControl& control, const QString& way_back_folder) : QMainWindow(nullptr)
{
    // Before any widget exists: the first frame is drawn in it already.
    apply_appearance(kept_appearance());
    this->control = &control;
    this->way_back_folder = way_back_folder;
    setupUi(this);
    // The icon's sizes are rendered from one drawing at build time; the
    // resources live in a static library and must be registered by hand.
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/brantel-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    // A laptop at 125 % or a screen at 175 % has less room than the
    // designed window with its frame: the window then opens within the
    // screen's available area, at its top left. On Windows the frame is
    // known once the native window exists; an X11 window manager frames the
    // window only once it is shown, and fit_frame fits it again then.
    winId();
    frame_title_bar(this, is_dark(palette()));
    fit_frame();
    // An X11 window manager may still place the window after the first
    // fit: the frame is looked at every 50 ms for 3 s at the most, fitted
    // again while it does not fit, and left alone once it has fitted for
    // half a second.
    frame_watch_.setInterval(50);
    QObject::connect(&frame_watch_, &QTimer::timeout, this, [this] {
        ++frame_looks_;
        if (windowHandle() && !windowHandle()->frameMargins().isNull()) {
            if (!frame_fits()) {
                frame_settled_ = 0;
                fit_frame();
            } else if (++frame_settled_ >= 10) {
                frame_watch_.stop();
            }
        }
        if (frame_looks_ >= 60)
            frame_watch_.stop();
    });
}

QString MyApp::settings_folder()
{
    return QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                               QCoreApplication::applicationName())
                         .fileName())
        .absolutePath();
}

QSize MyApp::fitting_size() const
{
    const QRect room = screen()->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return window_size.boundedTo(room.size().shrunkBy(frame)).expandedTo(least_window_size);
}

bool MyApp::frame_fits() const
{
    if (!screen())
        return true;
    // Where the designed window fits, the window manager places it.
    const QSize fitting = fitting_size();
    if (fitting == window_size && size() == window_size)
        return true;
    return size() == fitting && screen()->availableGeometry().contains(frameGeometry());
}

void MyApp::fit_frame()
{
    if (!screen() || frame_fits())
        return;
    const QSize fitting = fitting_size();
    if (size() != fitting) {
        resize(fitting);
        lay_out(fitting);
    }
    // The frame, title bar included, at the top left of the room: never
    // above or left of the screen, where the window could not be moved or
    // closed with the mouse. (A window's position is its frame's.)
    move(screen()->availableGeometry().topLeft());
}

void MyApp::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!fitted_once_shown_) {
        fitted_once_shown_ = true;
        frame_looks_ = 0;
        frame_settled_ = 0;
        frame_watch_.start();
    }
}

void MyApp::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    lay_out(event->size());
}

void MyApp::closeEvent(QCloseEvent* event)
{
    if (control->may_close())
        event->accept();
    else
        event->ignore();
}

void enable_display_scaling()
{
    // Qt 6 always scales; its default policy already passes the factor
    // through, and is named here so that the window keeps it whatever a
    // later Qt's default becomes.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}
