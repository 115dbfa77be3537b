#include "settings/help/help_settings_fm.h"
#include "settings/help/faq_item_fm.h"
#include "settings/help/file_upload_fm.h"
#include "settings/help/help_settings.h"
#include "settings/help/help_texts.h"
#include "settings/help/info_tooltip.h"

#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "shared/support_interfaces.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/toggles/zorvik_check_box.h"
#include "widgets/tooltips/medium_tooltip.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int busy_poll_ms = 200;
constexpr int validate_delay_ms = 500;
constexpr int finished_ms = 1500;
constexpr int label_width = 136;
constexpr int title_gap = 32;
constexpr int description_gap = 24;
constexpr int product_dropdown_height = 103;
constexpr int section_gap = 80;
constexpr int support_rows = 400;
constexpr int support_bottom = 30;
const QString regular = QStringLiteral("KELVANE");
const QString light = QStringLiteral("KELVANE Light");
const QString spinner_icon = QStringLiteral(":/resource/graphic/icons/connection/dot-updating.png");
const QString check_icon = QStringLiteral(":/resource/graphic/icons/checkmark_green.png");

support_i *support()
{
    return service<support_i>();
}

// The FAQ folder's product folders, sorted, with their product types; unknown names left out.
QList<std::pair<QString, u16>> faq_folders()
{
    QList<std::pair<QString, u16>> folders;
    auto *tool = service<settings_tool_i>();
    if (!tool)
        return folders;
    for (const QString &name : QDir(faq_dir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (const u16 type = tool->type_by_name(name))
            folders.append({name, type});
    return folders;
}

QGridLayout *grid(QWidget *widget, int spacing = 0)
{
    auto *layout = new QGridLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QLabel *label(QWidget *parent, const char *name, const char *text, bool faded = true)
{
    auto *widget = new QLabel(QString::fromUtf8(text), parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setStyleSheet(faded ? QStringLiteral("color:rgba(255,255,255,153);") : QStringLiteral("color:white;"));
    return widget;
}

const char field_style[] = "QLineEdit,QPlainTextEdit{background:rgba(255,255,255,13);border:none;border-radius:2px;"
                           "color:white;padding-left:8px;padding-right:36px;}";

/// A section's title bar with its title and its (inactive) question mark.
QWidget *make_title(QWidget *parent, const char *name, QLabel *&title, const char *text, zorvik_fade_button_c *&info)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("QWidget#%1{border-bottom:1px solid rgb(41,45,52);}").arg(name));
    auto *bar_grid = grid(bar);
    title = label(bar, name, text, false);
    bar_grid->addWidget(title, 0, 0);
    auto *info_area = new QWidget(bar);
    info_area->setFixedWidth(24);
    bar_grid->addWidget(info_area, 0, 1);
    info = new zorvik_fade_button_c(info_area);
    info->setGeometry(0, 16, 24, 24);
    info->setEnabled(false);
    info->setFocusPolicy(Qt::NoFocus);
    info->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/question_normal.png")));
    info->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/question_hover.png")));
    return bar;
}

/// A row between two groups of the support form: a line across it, halfway down the room it gets.
QWidget *separator(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setMinimumHeight(1);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *line = new QWidget(row);
    line->setObjectName(QStringLiteral("separator_line"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("QWidget#separator_line{background:rgb(41,45,52);}"));
    line->setFixedHeight(1);
    grid(row)->addWidget(line, 0, 0, Qt::AlignVCenter);
    return row;
}

zorvik_combobox_c *make_combo(QWidget *parent, const char *name)
{
    auto *box = new zorvik_combobox_c(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedHeight(40);
    box->set_disable_wheel(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->set_dropdown_icon(kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png")));
    box->set_on_color(QColor(255, 255, 255, 0));
    box->set_off_color(QColor(255, 255, 255, 13));
    return box;
}

} // namespace

help_settings_fm_c::help_settings_fm_c(help_settings_c *entry, QWidget *parent) : QWidget(parent), m_entry(entry)
{
    build_widgets();
    auto *bar = new zorvik_scrollbar_c(m_message);
    m_message->setVerticalScrollBar(bar);
    m_send_area->installEventFilter(this);
    m_name_mark = create_check_mark(m_name);
    m_email_mark = create_check_mark(m_email);
    m_message_mark = create_check_mark(m_message);

    m_upload = new file_upload_fm_c(this, m_upload_area);
    grid(m_upload_area)->addWidget(m_upload, 0, 0);

    fill_faq_products();
    m_faq_tip = create_info_tooltip(m_faq_info, {}, {});
    m_support_tip = create_info_tooltip(m_support_info, {}, {});

    if (auto *modules = service<module_mgr_i>())
        if ((m_modules = query<listener_mgr_i>(modules)))
            m_modules->add_listener(static_cast<listener_i *>(static_cast<form_base_c *>(this)));
    subscribe_messages(this, {MSG_FAQ_UPDATED, MSG_SUPPORT_SENDING, MSG_SUPPORT_FINISHED});

    m_busy_poll = new QTimer(this);
    m_busy_poll->setInterval(busy_poll_ms);
    connect(m_busy_poll, &QTimer::timeout, this, &help_settings_fm_c::update_send_state);

    for (QLabel *title : {m_faq_label, m_support_label})
        add_text_item(title, regular, 18, 0.05);
    for (QLabel *text : {m_faq_description, m_support_description})
        add_text_item(text, regular, 16, 0.05);
    add_text_item(m_mandatory, light, 12, 0.05);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_product_label, m_subject_label, m_name_label, m_email_label,
                                          m_message_label, m_upload_label, m_faq_products, m_support_products,
                                          m_support_products->view(), m_name, m_email, m_message, m_logs, m_send})
        add_text_item(widget, light, 14, 0.05);
    QMetaObject::connectSlotsByName(this);
    attach_to_kernel();
}

help_settings_fm_c::~help_settings_fm_c()
{
    if (m_modules)
        m_modules->remove_listener(static_cast<listener_i *>(static_cast<form_base_c *>(this)));
    unsubscribe_messages(this);
    delete m_spinner;
    delete m_faq_tip;
    delete m_support_tip;
    if (m_entry)
        m_entry->forget_form();
    qDeleteAll(m_items);
    m_items.clear();
}

void *help_settings_fm_c::query_interface(const iid &asked)
{
    if (asked == device_connection_listener_i::id)
        return static_cast<device_connection_listener_i *>(this);
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void help_settings_fm_c::build_widgets()
{
    setObjectName(QStringLiteral("help_settings_fm_c"));
    setStyleSheet(QStringLiteral("QWidget#help_settings_fm_c{background:transparent;}") + QLatin1String(field_style));
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(143, 10, 143, 10);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("wg_content"));
    outer->addWidget(m_content, 0, 0);
    outer->setRowStretch(1, 1);
    auto *stack = grid(m_content, section_gap);
    build_faq(stack);
    build_support(stack);
    setTabOrder(m_name, m_email);
    setTabOrder(m_email, m_message);
    setTabOrder(m_message, m_logs);
    setTabOrder(m_logs, m_send);
}

void help_settings_fm_c::build_faq(QGridLayout *stack)
{
    m_faq = new QWidget(m_content);
    m_faq->setObjectName(QStringLiteral("wg_faq"));
    auto *faq_grid = grid(m_faq, title_gap);
    m_faq_title = make_title(m_faq, "wg_faq_title", m_faq_label, "FAQ", m_faq_info);
    m_faq_label->setObjectName(QStringLiteral("lb_faq"));
    faq_grid->addWidget(m_faq_title, 0, 0);
    m_faq_content = new QWidget(m_faq);
    auto *faq_content = grid(m_faq_content);
    m_faq_description =
        label(m_faq_content, "lb_faq_description", "Here are answers to the most frequently asked questions.");
    m_faq_description->setWordWrap(true);
    faq_content->addWidget(m_faq_description, 0, 0);
    faq_content->setRowMinimumHeight(1, description_gap);
    m_faq_dropdown = new QWidget(m_faq_content);
    m_faq_dropdown->setObjectName(QStringLiteral("wg_faq_product_dropdown"));
    m_faq_dropdown->setFixedHeight(product_dropdown_height);
    auto *dropdown = grid(m_faq_dropdown, 16);
    m_product_label = label(m_faq_dropdown, "lb_product", "PRODUCT");
    m_product_label->setFixedSize(label_width, 40);
    dropdown->addWidget(m_product_label, 0, 0);
    m_faq_products = make_combo(m_faq_dropdown, "cb_faq");
    dropdown->addWidget(m_faq_products, 0, 1);
    faq_content->addWidget(m_faq_dropdown, 2, 0);
    m_faq_items_area = new QWidget(m_faq_content);
    m_faq_items_area->setObjectName(QStringLiteral("wg_faq_items"));
    grid(m_faq_items_area);
    faq_content->addWidget(m_faq_items_area, 3, 0);
    faq_grid->addWidget(m_faq_content, 1, 0);
    stack->addWidget(m_faq, 0, 0);
}

void help_settings_fm_c::build_support(QGridLayout *stack)
{
    m_support = new QWidget(m_content);
    m_support->setObjectName(QStringLiteral("wg_support"));
    auto *support_grid = grid(m_support, title_gap);
    m_support_title = make_title(m_support, "wg_support_title", m_support_label, "SUPPORT", m_support_info);
    m_support_label->setObjectName(QStringLiteral("lb_support"));
    support_grid->addWidget(m_support_title, 0, 0);
    m_support_content = new QWidget(m_support);
    auto *rows = grid(m_support_content, 16);
    m_support_description = label(m_support_content, "lb_support_description", "Need help? We're here for you!");
    m_support_description->setWordWrap(true);
    rows->addWidget(m_support_description, 0, 0, 1, 2);
    auto add_row = [&](int row, QLabel *&caption, const char *name, const char *text, QWidget *field, int span = 1) {
        caption = label(m_support_content, name, text);
        caption->setFixedSize(label_width, 40);
        rows->addWidget(caption, row, 0, span, 1, Qt::AlignTop);
        rows->addWidget(field, row, 1, span, 1);
    };
    m_support_products = make_combo(m_support_content, "cb_support_products");
    add_row(1, m_subject_label, "lb_subject", "SUBJECT*", m_support_products);
    m_name = new QLineEdit(m_support_content);
    m_name->setObjectName(QStringLiteral("edit_user_name"));
    m_name->setMaxLength(128);
    m_name->setFixedHeight(40);
    add_row(2, m_name_label, "lb_name", "NAME*", m_name);
    m_email = new QLineEdit(m_support_content);
    m_email->setObjectName(QStringLiteral("edit_user_email"));
    m_email->setMaxLength(256);
    m_email->setFixedHeight(40);
    add_row(3, m_email_label, "lb_email", "E-MAIL*", m_email);
    m_message = new QPlainTextEdit(m_support_content);
    m_message->setObjectName(QStringLiteral("editor_message"));
    m_message->setFixedHeight(100);
    add_row(4, m_message_label, "lb_msg", "MESSAGE*", m_message, 2);
    rows->addWidget(separator(m_support_content), 6, 0, 1, 2);
    rows->setRowStretch(6, 1);
    m_upload_area = new QWidget(m_support_content);
    m_upload_area->setObjectName(QStringLiteral("wg_upload_files"));
    add_row(7, m_upload_label, "lb_file_upload", "FILE UPLOAD", m_upload_area, 2);
    rows->addWidget(separator(m_support_content), 9, 0, 1, 2);
    rows->setRowStretch(9, 1);
    m_send_area = new QWidget(m_support_content);
    m_send_area->setObjectName(QStringLiteral("wg_send_content"));
    m_send_area->setFixedHeight(76);
    m_logs = new zorvik_check_box_c(m_send_area);
    m_logs->setObjectName(QStringLiteral("cb_add_logfiles"));
    m_logs->setChecked(false);
    m_logs->move(0, 0);
    m_logs->setFixedHeight(24);
    m_mandatory = label(m_send_area, "lb_mandatory_fields", "*mandatory fields");
    m_send = new zorvik_button_c(m_send_area);
    m_send->setObjectName(QStringLiteral("btn_send"));
    m_send->setMinimumSize(94, 40);
    m_send->setFixedHeight(40);
    m_send->set_press_color(QColor(255, 255, 255, 204));
    m_send->set_hover_color(Qt::white);
    m_send->set_style(zorvik_button_c::NO_ICON);
    m_send->setText(QStringLiteral("Send"));
    m_send->setEnabled(false);
    rows->addWidget(m_send_area, 10, 0, 1, 2);
    support_grid->addWidget(m_support_content, 1, 0);
    support_grid->setContentsMargins(0, 0, 0, support_bottom);
    stack->addWidget(m_support, 1, 0);
}

QLabel *help_settings_fm_c::create_check_mark(QWidget *field)
{
    auto *mark = new QLabel(field);
    mark->setPixmap(kit::picture(check_icon));
    mark->setFixedSize(24, 24);
    mark->hide();
    return mark;
}

int help_settings_fm_c::section_position(int section) const
{
    return (section == 0 ? m_faq : m_support)->mapTo(this, QPoint()).y();
}

void help_settings_fm_c::fill_faq_products()
{
    const QSignalBlocker blocker(m_faq_products);
    m_faq_products->clear();
    int selected = -1;
    for (const auto &[name, type] : faq_folders()) {
        m_faq_products->addItem(faq_product_label(name), int(type));
        if (type == 1)
            selected = m_faq_products->count() - 1;
    }
    m_faq_products->setCurrentIndex(selected >= 0 ? selected : (m_faq_products->count() ? 0 : -1));
    const bool any = m_faq_products->count() > 0;
    // The page shows the product that is now chosen, also while it is hidden, so that the
    // questions never belong to another product than the one the list names. The first
    // product is shown by the page entry once the form is made.
    if (any && (isVisible() || m_shown_type != 0))
        show_faq(u16(m_faq_products->currentData().toInt()));
}

void help_settings_fm_c::on_cb_faq_currentIndexChanged(int index)
{
    if (!isVisible())
        return;
    bool numeric = false;
    const int type = m_faq_products->itemData(index).toInt(&numeric);
    if (!numeric) {
        qDebug() << "FAQ dropdown's index couldn't find product type" << index;
        return;
    }
    show_faq(u16(type));
}

void help_settings_fm_c::show_faq(u16 type)
{
    if (type == m_shown_type)
        return;
    QString name;
    for (const auto &[folder, folder_type] : faq_folders())
        if (folder_type == type) {
            name = folder;
            break;
        }
    const QString folder = QDir(faq_dir()).filePath(name);
    // Without a folder of the product's own, the questions lying in the FAQ folder itself are read.
    if (!QFileInfo(folder).isDir()) {
        qDebug().noquote() << "Target folder doesn't exist : " + folder;
        return;
    }
    auto *tool = service<settings_tool_i>();
    auto *languages = kernel_part<language_mgr_i>();
    const u16 language = languages ? languages->language() : 0;
    QString file =
        find_file(folder + u'/', (tool ? tool->faq_file_language(language) : QString()) + QStringLiteral(".ini"));
    if (!QFileInfo::exists(file))
        file = find_file(folder + u'/', (tool ? tool->faq_file_language(0) : QString()) + QStringLiteral(".ini"));
    if (!QFileInfo::exists(file)) {
        qDebug().noquote() << "Target file doesn't exist : " + file;
        return;
    }
    m_shown_type = type;
    for (faq_item_fm_c *item : std::as_const(m_items)) {
        item->setParent(nullptr);
        item->deleteLater();
    }
    m_items.clear();
    settings_file faq(file);
    auto *layout = static_cast<QGridLayout *>(m_faq_items_area->layout());
    int row = 0;
    for (const QString &group : faq_group_order(faq.groups())) {
        auto *item = new faq_item_fm_c(this, m_faq_items_area);
        item->set_title(faq.value(group, QStringLiteral("Title"), QString()).toString());
        item->set_answer(faq.value(group, QStringLiteral("Answer"), QString()).toString());
        item->hide();
        layout->addWidget(item, row++, 0);
        m_items.append(item);
    }
    for (faq_item_fm_c *item : std::as_const(m_items))
        item->show();
    adjust_heights(false);
}

void help_settings_fm_c::fill_support_products()
{
    m_support_products->clear();
    auto *modules = service<module_mgr_i>();
    auto *tool = service<settings_tool_i>();
    if (!modules || !tool)
        return;
    u16 last = 0;
    auto add = [&](u16 master) {
        m_support_products->addItem(get_support_name(master), int(master));
        last = master;
    };
    // The installed types that are not loaded follow the loaded ones; the manager lists its live
    // modules among the installed ones too, and each type is a candidate once.
    QList<u16> candidates = modules->loaded_types();
    for (const u16 type : modules->available_types())
        if (!candidates.contains(type))
            candidates.append(type);
    for (const u16 type : candidates) {
        if (tool->device_category(type) == 5 && type != 1)
            continue;
        if (!QFileInfo::exists(find_file(tool->data_dir(type), QStringLiteral("version.ini"))))
            continue;
        const u16 master = tool->master_type(type);
        if (master == 1 || master == last)
            continue;
        add(master);
    }
    for (const u16 type : modules->missing_module_types())
        if (const u16 master = tool->master_type(type); master != last)
            add(master);
    m_support_products->addItem(get_translated_text(1121).toUpper(), 1);
    m_support_products->setCurrentIndex(0);
}

void help_settings_fm_c::on_device_connected(u16)
{
    fill_support_products();
}

void help_settings_fm_c::validate_form()
{
    const bool name = m_name->text().size() >= 2;
    const bool email = is_valid_email(m_email->text());
    const bool message = m_message->toPlainText().size() >= 2;
    m_name_mark->setVisible(name);
    m_email_mark->setVisible(email);
    m_message_mark->setVisible(message);
    m_send->setEnabled(name && email && message);
}

void help_settings_fm_c::on_edit_user_name_textChanged(const QString &)
{
    validate_form();
}

void help_settings_fm_c::on_edit_user_email_textChanged(const QString &)
{
    validate_form();
}

void help_settings_fm_c::on_editor_message_textChanged()
{
    validate_form();
}

void help_settings_fm_c::on_btn_send_clicked()
{
    auto *client = support();
    if (!client || client->is_busy())
        return;
    bool numeric = false;
    const int type = m_support_products->currentData().toInt(&numeric);
    if (!numeric)
        return;
    client->send(u16(type), m_name->text(), m_email->text(), m_message->toPlainText(), m_upload->file_paths(),
                 m_logs->isChecked());
}

void help_settings_fm_c::set_send_look(u32 text, const QString &icon)
{
    m_send->setText(get_translated_text(text));
    m_send->setIcon(icon.isEmpty() ? QIcon() : QIcon(icon));
    m_send->setIconSize(QSize(24, 24));
    m_send->set_style(icon.isEmpty() ? zorvik_button_c::NO_ICON : zorvik_button_c::RIGHT);
}

bool help_settings_fm_c::sending_shown() const
{
    return m_send->isHidden();
}

void help_settings_fm_c::update_send_state()
{
    auto *client = support();
    if (!client)
        return;
    if (client->is_busy()) {
        if (!m_send->isHidden())
            set_send_look(239, spinner_icon);
        m_send->hide();
        if (!m_spinner) {
            m_spinner = new QVariantAnimation;
            m_spinner->setEasingCurve(QEasingCurve::Linear);
            m_spinner->setDuration(1200);
            m_spinner->setStartValue(0);
            m_spinner->setEndValue(360);
            m_spinner->setLoopCount(-1);
            connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                m_spinner_angle = value.toInt();
                if (m_send->isHidden())
                    m_send_area->update();
            });
        }
        m_spinner->start();
        // A request that fails ends without a message: the end is watched for.
        m_busy_poll->start();
    } else {
        m_busy_poll->stop();
        if (m_spinner)
            m_spinner->stop();
        if (m_send->isHidden()) {
            set_send_look(238, {});
            m_send->show();
        }
    }
    layout_send_area();
}

void help_settings_fm_c::show_finished()
{
    m_busy_poll->stop();
    if (m_spinner)
        m_spinner->stop();
    set_send_look(14, check_icon);
    m_send->show();
    layout_send_area();
    m_send_area->update();
    m_message->clear();
    QTimer::singleShot(finished_ms, this, [this] {
        if (m_send->isHidden())
            return;
        set_send_look(238, {});
        layout_send_area();
        m_send_area->update();
    });
}

void help_settings_fm_c::on_msg_notify(u32 msg_id, QByteArray)
{
    switch (msg_id) {
    case MSG_FAQ_UPDATED:
        fill_faq_products();
        break;
    case MSG_SUPPORT_SENDING:
        update_send_state();
        break;
    case MSG_SUPPORT_FINISHED:
        show_finished();
        break;
    default:
        break;
    }
}

void help_settings_fm_c::layout_send_area()
{
    for (QLabel *mark : {m_name_mark, m_email_mark, m_message_mark})
        mark->move(mark->parentWidget()->width() - 8 - 24, 8);
    const QFontMetrics metrics(m_send->font());
    const int text_width = metrics.horizontalAdvance(m_send->text());
    const bool icon = m_send->style_value() != zorvik_button_c::NO_ICON;
    m_send->setFixedWidth(std::max(94, icon ? text_width + 54 + 24 : text_width + 48));
    m_send->move(m_send_area->width() - m_send->width(), 36);
    const int mandatory = QFontMetrics(m_mandatory->font()).horizontalAdvance(m_mandatory->text());
    m_mandatory->setFixedWidth(mandatory);
    m_mandatory->move(m_send->x() - 24 - mandatory, 48);
    m_logs->setFixedWidth(std::max(m_send_area->width() - m_logs->x(), 0));
    m_logs->setText(
        kit::elide_text_to_width(QFontMetrics(m_logs->font()), get_translated_text(236), m_logs->width() - 30));
}

void help_settings_fm_c::paint_sending()
{
    QPainter painter(m_send_area);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect box = m_send->geometry().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(QColor(255, 255, 255, 64), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
    painter.setPen(Qt::white);
    painter.setFont(m_send->font());
    painter.drawText(QRect(box.x() + 24, box.y(), box.width() - 70, box.height()), Qt::AlignCenter, m_send->text());
    const QPixmap spinner = kit::picture(spinner_icon);
    const QSize shown = kit::shown_size(spinner);
    painter.translate(box.right() - 24, box.center().y());
    painter.rotate(m_spinner_angle);
    painter.drawPixmap(-shown.width() / 2, -shown.height() / 2, spinner);
}

bool help_settings_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_send_area && event->type() == QEvent::Paint && m_send->isHidden())
        paint_sending();
    return QWidget::eventFilter(watched, event);
}

void help_settings_fm_c::adjust_heights(bool use_current_heights)
{
    // Every section is as tall as its parts, and the form as tall as its sections, so that the
    // settings window scrolls it.
    int items = 0;
    for (faq_item_fm_c *item : std::as_const(m_items))
        items += use_current_heights ? item->height() : item->target_height();
    m_faq_items_area->setFixedHeight(items);
    m_support_content->setFixedHeight(m_send_area->height() + support_rows + m_upload_area->height());
    m_support->setFixedHeight(m_support_content->height() + title_gap + support_bottom + m_support_title->height());
    const int description = m_faq_description->heightForWidth(m_faq_content->width());
    m_faq_content->setFixedHeight(items + m_faq_dropdown->height() + description + description_gap);
    m_faq->setFixedHeight(m_faq_title->height() + title_gap + m_faq_content->height());
    m_content->setFixedHeight(m_support->height() + section_gap + m_faq->height());
    setFixedHeight(m_content->height());
    if (parentWidget())
        parentWidget()->setFixedHeight(m_content->height());
}

void help_settings_fm_c::retranslate(u16)
{
    const std::pair<QLabel *, u32> texts[] = {
        {m_faq_label, 224},           {m_faq_description, 228}, {m_product_label, 229}, {m_support_label, 226},
        {m_support_description, 230}, {m_upload_label, 235},    {m_mandatory, 237},
    };
    for (const auto &[widget, text] : texts)
        widget->setText(get_translated_text(text));
    const std::pair<QLabel *, u32> starred[] = {
        {m_subject_label, 231}, {m_name_label, 232}, {m_email_label, 233}, {m_message_label, 234}};
    for (const auto &[widget, text] : starred)
        widget->setText(get_translated_text(text) + u'*');
    if (!m_send->isHidden() && m_send->style_value() == zorvik_button_c::NO_ICON)
        m_send->setText(get_translated_text(238));
    m_faq_tip->set_texts(get_translated_text(224), get_translated_text(225));
    m_support_tip->set_texts(get_translated_text(226), get_translated_text(227));
}

void help_settings_fm_c::relayout()
{
    for (QLabel *caption : {m_subject_label, m_name_label, m_email_label, m_message_label, m_upload_label})
        caption->setText(kit::elide_text_to_width(QFontMetrics(caption->font()), caption->text(), caption->width()));
    // The new texts keep the button and the note at the right of the send area.
    const int text_width = QFontMetrics(m_send->font()).horizontalAdvance(m_send->text());
    const bool icon = m_send->style_value() != zorvik_button_c::NO_ICON;
    m_send->setFixedWidth(std::max(94, text_width + (icon ? 70 : 60)));
    m_send->move(m_send_area->width() - m_send->width(), m_send->y());
    const int mandatory = QFontMetrics(m_mandatory->font()).horizontalAdvance(m_mandatory->text());
    m_mandatory->setFixedWidth(mandatory);
    m_mandatory->move(m_send->x() - 24 - mandatory, m_mandatory->y());
}

void help_settings_fm_c::resizeEvent(QResizeEvent *event)
{
    layout_send_area();
    QWidget::resizeEvent(event);
    // The introduction wraps anew at another width.
    if (event->size().width() != event->oldSize().width())
        adjust_heights(false);
}

void help_settings_fm_c::showEvent(QShowEvent *event)
{
    layout_send_area();
    fill_support_products();
    update_send_state();
    adjust_heights(false);
    QWidget::showEvent(event);
    QTimer::singleShot(validate_delay_ms, this, &help_settings_fm_c::validate_form);
}
