#include "window/appearance.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>

#include <cmath>
#include <memory>
#include <utility>

#ifdef Q_OS_WIN
#include <dwmapi.h>
#include <windows.h>
#endif

namespace {

const QString appearance_key = QStringLiteral("window/appearance");

// The desktop's palette as Qt found it, before the tool set its own: what
// System follows on Linux, and the light palette where it is light.
const QPalette& desktop_palette()
{
    static const QPalette desktop = QApplication::palette();
    return desktop;
}

// Fusion draws from the palette it is given, in every colour, where the
// Windows styles draw the system's light controls whatever the palette
// (and the Vista style gives every tooltip the theme's text colour, the
// grey Wine drew on white). Fusion's frames are a shade darker than the
// window, which on a dark window no one sees, and are lines that a scale
// of 125 % rounds off on one side: each frame is drawn again over them in
// whole device pixels, in a colour seen on either ground.
class DeskStyle : public QProxyStyle {
public:
    DeskStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        switch (element) {
        case PE_Frame:
        case PE_FrameLineEdit:
        case PE_FrameGroupBox:
        case PE_PanelButtonCommand:
            redraw_frame(option, painter);
            break;
        default:
            break;
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ProgressBarGroove)
            redraw_frame(option, painter);
    }

private:
    static void redraw_frame(const QStyleOption* option, QPainter* painter)
    {
        // A field with the keyboard's focus keeps Fusion's highlighted frame.
        const bool focused = option->state.testFlag(State_HasFocus) && option->state.testFlag(State_Enabled);
        draw_whole_frame(*painter, option->rect,
                         focused ? option->palette.color(QPalette::Highlight) : frame_colour(option->palette));
    }
};

Appearance from_key(const QString& key)
{
    if (key == QLatin1String("dark"))
        return Appearance::Dark;
    if (key == QLatin1String("light"))
        return Appearance::Light;
    return Appearance::System;
}

QString to_key(Appearance appearance)
{
    switch (appearance) {
    case Appearance::Dark:
        return QStringLiteral("dark");
    case Appearance::Light:
        return QStringLiteral("light");
    case Appearance::System:
        break;
    }
    return QStringLiteral("system");
}

} // namespace

Appearance kept_appearance()
{
    return from_key(QSettings().value(appearance_key).toString());
}

void keep_appearance(Appearance appearance)
{
    QSettings().setValue(appearance_key, to_key(appearance));
}

bool is_dark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

bool system_is_dark()
{
#ifdef Q_OS_WIN
    // Windows' app mode: 0 asks applications to be dark; no value is light.
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
#else
    return is_dark(desktop_palette());
#endif
}

bool shows_dark(Appearance appearance)
{
    return appearance == Appearance::Dark || (appearance == Appearance::System && system_is_dark());
}

namespace {

// The palette with every colour set: the application takes a colour that
// is not set from the style's palette, and the desktop's as Qt found it
// sets none.
QPalette every_colour_set(const QPalette& palette)
{
    QPalette set;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            set.setBrush(g, r, palette.brush(g, r));
        }
    return set;
}

// Text at least as legible as WCAG asks of it: selected text 4.5 : 1 on
// the selection, disabled text 3 : 1 (Fusion's own light palette gives
// 3.7 : 1 and 1.6 : 1). The darker of the two is darkened, each keeping its
// hue.
void make_legible(QPalette& palette)
{
    struct Pair {
        QPalette::ColorGroup group;
        QPalette::ColorRole text;
        QPalette::ColorRole ground;
        double least;
    };
    const Pair pairs[] = {{QPalette::Active, QPalette::HighlightedText, QPalette::Highlight, 4.5},
                          {QPalette::Inactive, QPalette::HighlightedText, QPalette::Highlight, 4.5},
                          {QPalette::Disabled, QPalette::WindowText, QPalette::Window, 3},
                          {QPalette::Disabled, QPalette::Text, QPalette::Base, 3},
                          {QPalette::Disabled, QPalette::ButtonText, QPalette::Button, 3}};
    for (const Pair& pair : pairs) {
        QColor text = palette.color(pair.group, pair.text);
        QColor ground = palette.color(pair.group, pair.ground);
        QColor& darker = text.lightness() < ground.lightness() ? text : ground;
        for (int step = 0; step < 40 && contrast_ratio(text, ground) < pair.least; ++step)
            darker = darker.darker(110);
        palette.setColor(pair.group, pair.text, text);
        palette.setColor(pair.group, pair.ground, ground);
    }
}

} // namespace

QPalette dark_palette()
{
    const QColor window(0x20, 0x20, 0x20);
    const QColor base(0x1b, 0x1b, 0x1b);
    const QColor control(0x2b, 0x2b, 0x2b);
    const QColor text(0xe6, 0xe6, 0xe6);
    const QColor disabled(0x8c, 0x8c, 0x8c);
    QPalette palette(text, control, QColor(0x3c, 0x3c, 0x3c), QColor(0x12, 0x12, 0x12), QColor(0x75, 0x75, 0x75), text,
                     QColor(0xff, 0xff, 0xff), base, window);
    palette.setColor(QPalette::Midlight, QColor(0x33, 0x33, 0x33));
    palette.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Highlight, QColor(0x2d, 0x5f, 0xa8));
    palette.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xb4, 0x9c, 0xff));
    palette.setColor(QPalette::ToolTipBase, control);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x3c, 0x3c, 0x3c));
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return every_colour_set(palette);
}

QPalette light_palette()
{
    QPalette light;
    if (!is_dark(desktop_palette())) {
        light = every_colour_set(desktop_palette());
    } else {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        light = every_colour_set(fusion->standardPalette());
    }
    make_legible(light);
    return light;
}

double contrast_ratio(const QColor& one, const QColor& other)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

void follow_windows_dark_mode()
{
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:darkmode=1");
#endif
}

void apply_appearance(Appearance appearance)
{
    desktop_palette(); // before the tool's own palette replaces it
    if (!dynamic_cast<DeskStyle*>(QApplication::style()))
        QApplication::setStyle(new DeskStyle);
    const QPalette palette = shows_dark(appearance) ? dark_palette() : light_palette();
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own: the report's colours, a
    // fixture's lines in a dot's tooltip read as they do in the report.
    QPalette tips = palette;
    tips.setColor(QPalette::ToolTipBase, palette.color(QPalette::Base));
    tips.setColor(QPalette::ToolTipText, palette.color(QPalette::Text));
    QToolTip::setPalette(tips);
    // Qt tells the windows of the change only once the event loop runs: a
    // window made before (or in a test, which runs none) is told here.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(window, &change);
        if (window->testAttribute(Qt::WA_WState_Created))
            frame_title_bar(window, is_dark(palette));
    }
}

void frame_title_bar(QWidget* window, bool dark)
{
#ifdef Q_OS_WIN
    // DWMWA_USE_IMMERSIVE_DARK_MODE: 20 from Windows 10 20H1, 19 before;
    // a Windows that knows neither refuses both and keeps its title bar.
    const BOOL value = dark ? TRUE : FALSE;
    const auto handle = reinterpret_cast<HWND>(window->winId());
    if (FAILED(DwmSetWindowAttribute(handle, 20, &value, sizeof value)))
        DwmSetWindowAttribute(handle, 19, &value, sizeof value);
#else
    Q_UNUSED(window)
    Q_UNUSED(dark)
#endif
}

QColor frame_colour(const QPalette& palette)
{
    return is_dark(palette) ? palette.color(QPalette::Mid) : palette.color(QPalette::Window).darker(140);
}

void draw_whole_frame(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    // In device pixels: the first and last whole pixels inside the rectangle,
    // one pixel thick at 100 to 175 %, two at 200 %.
    const QRectF device = painter.deviceTransform().mapRect(rect);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const int thickness = std::max(1, int(std::floor(ratio + 0.25)));
    const int left = int(std::ceil(device.left() - 0.01));
    const int top = int(std::ceil(device.top() - 0.01));
    const int right = int(std::floor(device.right() + 0.01)); // just past the last pixel
    const int bottom = int(std::floor(device.bottom() + 0.01));
    if (right - left < 2 * thickness || bottom - top < 2 * thickness)
        return;
    // Back into the painter's units, where whole device pixels have
    // fractional edges; aliased, a fill covers the pixels whose centres it
    // holds, exactly these.
    const QTransform to_logical = painter.deviceTransform().inverted();
    const auto fill = [&](int x, int y, int w, int h) {
        painter.fillRect(to_logical.mapRect(QRectF(x, y, w, h)), colour);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int width = right - left;
    const int height = bottom - top;
    fill(left, top, width, thickness);
    fill(left, bottom - thickness, width, thickness);
    fill(left, top, thickness, height);
    fill(right - thickness, top, thickness, height);
    painter.restore();
}
