#pragma once
// What the overlays' forms share: their colours, labels, buttons and measures.
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <Qt>

class QLabel;
class QObject;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;
class QWidget;
class zorvik_button_c;
class zorvik_check_box_c;
class zorvik_fade_button_c;
class zorvik_scaled_button_c;

namespace overlay_kit {

inline constexpr QColor confirm_green{0, 255, 119, 255};
inline constexpr QColor cancel_pink_pressed{255, 38, 90, 204};
inline constexpr QColor cancel_pink{255, 38, 90, 255};
inline const QString title_style = QStringLiteral("color: rgba(255, 255, 255, 204);");
inline const QString description_style = QStringLiteral("color: rgba(255, 255, 255, 153);");
inline constexpr int button_height = 40;
/// Room beside the caption of a pill button with an icon.
inline constexpr int icon_button_padding = 70;
/// Room beside the caption of a check box.
inline constexpr int check_box_padding = 29;
/// One turn of the loading picture.
inline constexpr int turn_ms = 1200;

/// A transparent child widget under the object name.
QWidget *make_panel(QWidget *parent, const QString &name);
/// A picture shown centred as the widget's background, in a widget of that fixed size.
QWidget *make_picture(QWidget *parent, const QString &name, const QString &picture, int width, int height);
void set_picture(QWidget *widget, const QString &picture);
QLabel *make_label(QWidget *parent, const QString &name, const QString &style, Qt::Alignment alignment,
                   const QString &text);
zorvik_button_c *make_button(QWidget *parent, const QString &name, const QString &icon, int style, QColor pressed,
                             QColor hover, const QString &text);
zorvik_check_box_c *make_not_show_box(QWidget *parent);
/// The transparent, vertically scrolling "scrollArea" of a list, with the thin scroll bar on a dark
/// groove; `contents` becomes its widget "scrollAreaWidgetContents", where the list's rows go.
QScrollArea *make_list_scroll(QWidget *parent, QWidget *&contents);
/// The form's transparent, borderless page stack "tabWidget"; the form adds the pages. Only the
/// form turns them: unlike a tab widget, a stack answers no key such as Ctrl+Tab.
QStackedWidget *make_page_stack(QWidget *parent);
/// The 40 by 40 cross in a form's corner, pressed by Esc.
zorvik_fade_button_c *make_close_button(QWidget *parent);
/// The 40 by 40 cross of a form's corner whose icon grows by 1.15 under the pointer.
zorvik_scaled_button_c *make_scaled_close_button(QWidget *parent);
/// The green ring with its tick of a final page, "wg_device_success".
QWidget *make_success_mark(QWidget *parent);
/// The loading picture's turn, without end: each value sets `angle` and repaints
/// `target` while it is visible. Not started.
QVariantAnimation *make_turn_animation(QObject *parent, QWidget *target, int &angle);
/// Paints the loading picture on `target`, turned by `angle` about (its width / 2, 24).
void paint_turned_picture(QWidget *target, int angle);
/// The horizontal advance of the widget's text in a font.
int text_width(const QString &text, const QFont &font);
/// The word-wrapped size of a label's text within that width and the label's height.
QSize wrapped_size(const QLabel *label, int width, Qt::Alignment alignment);

}
