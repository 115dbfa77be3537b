#include "manager_page.h"
#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_colorize_button.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

namespace text {
constexpr u32 title = 1302;
constexpr u32 no_plugins = 1303;
constexpr u32 close = 908;
} // namespace text

} // namespace

manager_page_c::manager_page_c(QWidget *content) : QWidget(content)
{
    setObjectName(QStringLiteral("plugin_manager_page"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#plugin_manager_page{background-color: #12151A;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    auto *head = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lb_title"));
    m_title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    head->addWidget(m_title, 1);
    auto *close = new zorvik_colorize_button_c(this);
    close->setObjectName(QStringLiteral("btn_close_page"));
    close->setFixedSize(40, 28);
    close->setFocusPolicy(Qt::NoFocus);
    close->set_pixmap(kit::picture(QStringLiteral(":/annexor/close.png")));
    close->set_hover_background_color(QColor(255, 255, 255, 25));
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    head->addWidget(close);
    column->addLayout(head);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("lb_no_plugins"));
    m_empty->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 153);"));
    column->addWidget(m_empty);
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    column->addLayout(m_list);
    column->addStretch(1);
    add_text_item(m_title, QStringLiteral("KELVANE"), 24, 0.05);
    add_text_item(m_empty, QStringLiteral("KELVANE"), 14, 0.05);
    setAttribute(Qt::WA_DeleteOnClose);
    attach_to_kernel();
    content->installEventFilter(this);
    setGeometry(content->rect());
    close->setToolTip(to_title_case(get_translated_text(text::close)));
}

void manager_page_c::set_plugin_names(const QStringList &names)
{
    for (const QString &name : names) {
        auto *row = new QLabel(name, this);
        row->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); background-color: #1A1F26; padding: 12px;"
                                          "border-radius: 6px;"));
        add_text_item(row, QStringLiteral("KELVANE"), 14, 0.05);
        apply_text_font(row);
        m_list->addWidget(row);
    }
    m_empty->setVisible(names.isEmpty());
}

void manager_page_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text::title).toUpper());
    m_empty->setText(get_translated_text(text::no_plugins));
}

bool manager_page_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
