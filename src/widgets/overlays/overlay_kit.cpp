#include "widgets/overlays/overlay_kit.h"

#include "widgets/buttons/zorvik_button.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QFontMetrics>
#include <QLabel>

namespace overlay_kit {

QWidget *make_panel(QWidget *parent, const QString &name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#%1{background:transparent;}").arg(name));
    return panel;
}

QWidget *make_picture(QWidget *parent, const QString &name, const QString &picture, int width, int height)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setFixedSize(width, height);
    set_picture(widget, picture);
    return widget;
}

void set_picture(QWidget *widget, const QString &picture)
{
    widget->setStyleSheet(QStringLiteral("QWidget#%1{background-image: url(%2); background-repeat: no-repeat;"
                                         " background-position: center;}")
                              .arg(widget->objectName(), picture));
}

QLabel *make_label(QWidget *parent, const QString &name, const QString &style, Qt::Alignment alignment,
                   const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

zorvik_button_c *make_button(QWidget *parent, const QString &name, const QString &icon, int style, QColor pressed,
                             QColor hover, const QString &text)
{
    auto *button = new zorvik_button_c(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFixedHeight(button_height);
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(icon));
        button->setIconSize({24, 24});
    }
    button->set_press_color(pressed);
    button->set_hover_color(hover);
    button->set_style(style);
    return button;
}

zorvik_check_box_c *make_not_show_box(QWidget *parent)
{
    auto *box = new zorvik_check_box_c(QStringLiteral("Don't show again"), parent);
    box->setObjectName(QStringLiteral("cb_not_show"));
    box->setFixedHeight(20);
    box->hide();
    return box;
}

int text_width(const QString &text, const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QSize wrapped_size(const QLabel *label, int width, Qt::Alignment alignment)
{
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, label->height()), int(alignment) | Qt::TextWordWrap, label->text())
        .size();
}

}
