#include "notification_panel.h"

#include "widgets/lists/zorvik_scrollbar.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int panel_width = 340;
constexpr int panel_margin = 16;
constexpr int max_height = 420;

QLabel *label(const QString &text, const char *style, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    shown->setWordWrap(true);
    shown->setStyleSheet(QString::fromLatin1(style));
    return shown;
}

}

notification_panel_c::notification_panel_c(QWidget *parent, const QList<entry> &entries,
                                           const std::function<void(qsizetype)> &take_action)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("notification_panel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#notification_panel { background: rgb(26, 31, 38); border: 1px solid rgb(48, 55, 66);"
                                 " border-radius: 8px; }"));
    setFixedWidth(panel_width);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(
        label(QStringLiteral("Notifications"), "color: white; font-size: 16px; font-weight: bold;", this));

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("notification_list"));
    list->setStyleSheet(QStringLiteral("#notification_list { background: transparent; }"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    if (entries.isEmpty())
        rows->addWidget(label(QStringLiteral("No notifications"), "color: rgb(138, 146, 158); font-size: 13px;", list));
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        rows->addWidget(label(entries[i].title, "color: white; font-size: 14px;", list));
        rows->addWidget(label(entries[i].text, "color: rgb(138, 146, 158); font-size: 13px;", list));
        if (!entries[i].action_text.isEmpty()) {
            auto *action = new QPushButton(entries[i].action_text, list);
            action->setCursor(Qt::PointingHandCursor);
            action->setStyleSheet(QStringLiteral("QPushButton { color: rgb(0, 200, 255); background: transparent;"
                                                 " border: none; text-align: left; font-size: 13px; }"));
            connect(action, &QPushButton::clicked, this, [take_action, i] { take_action(i); });
            rows->addWidget(action);
        }
    }
    rows->addStretch();

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBar(new zorvik_scrollbar_c(scroll));
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll);
    // As tall as the list, up to the panel's limit; only a longer list scrolls.
    const int list_height = list->sizeHint().height(), limit = max_height - 80;
    if (list_height <= limit)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(std::min(list_height, limit));

    parent->installEventFilter(this);
    place();
}

void notification_panel_c::place()
{
    adjustSize();
    move(parentWidget()->width() - width() - panel_margin, panel_margin);
    raise();
}

bool notification_panel_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}
