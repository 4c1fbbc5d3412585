// The window's appearance: dark as the desk at front of house, light, or as
// the system is set. Qt 6.4 draws neither Windows' dark app mode nor a dark
// palette with its Windows styles, so every appearance is drawn by the
// Fusion style from a palette of the tool's own, the same on Windows, under
// Wine and on Linux.
#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

enum class Appearance { System, Dark, Light };

// The user's choice, kept in the tool's settings as the console panel keeps
// its fields; System where none was chosen.
Appearance kept_appearance();
void keep_appearance(Appearance appearance);

// Whether a palette is dark: its window colour is.
bool is_dark(const QPalette& palette);
// Whether the system asks for dark applications: on Windows the user's app
// mode, elsewhere the desktop's palette as Qt found it at start.
bool system_is_dark();
bool shows_dark(Appearance appearance);

// The palettes the tool draws with: the dark one, whose largest areas are no
// brighter than #2b2b2b, and the light one (the desktop's where it is light,
// else Fusion's own), its disabled text made legible.
QPalette dark_palette();
QPalette light_palette();

// Called before the application object exists: on Windows, Qt's platform
// then gives every window a dark title bar while the app mode is dark, and
// follows the mode when the user changes it (its darkmode option; where the
// user names a platform, his choice stands). The palette is the tool's own.
void follow_windows_dark_mode();

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast_ratio(const QColor& one, const QColor& other);

// Gives the application its style and the palette of `appearance`, the
// tooltips and question boxes theirs too. Called before the window exists,
// the first frame is drawn in it already.
void apply_appearance(Appearance appearance);
// The title bar of a top-level window, dark where Windows allows it (10
// from build 1809 on); nothing elsewhere, where the window manager draws it.
void frame_title_bar(QWidget* window, bool dark);

// The colour of a control's frame on `palette`'s window: at least 3 : 1 in
// the dark palette, Fusion's own in the light one.
QColor frame_colour(const QPalette& palette);
// A frame of whole device pixels on all four sides, just inside `rect`
// (logical units): a line drawn at a scale such as 125 % falls between
// pixels, and the side the widget's clip rounds off vanishes.
void draw_whole_frame(QPainter& painter, const QRectF& rect, const QColor& colour);
