#include "tools/updater/main_window.h"
#include "shared/custom_event.h"
#include "shared/ipc_commands.h"
#include "shared/language_index.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/processes.h"
#include "shared/settings_file.h"
#include "tools/updater/handover.h"
#include "tools/updater/install_sequence.h"
#include "widgets/base/make_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QProgressBar>
#include <QThreadPool>
#include <QTimer>

namespace {

constexpr int window_width = 500;
constexpr int window_height = 255;
constexpr int quit_check_ms = 5000;
constexpr int force_close_grace_ms = 2000;

struct language_fonts {
    const char *regular;
    const char *light;
    const char *medium;
    const char *catalogue;
};

// Index 14 has no fonts of its own and takes the fallback families.
// clang-format off
constexpr language_fonts language_table[] = {
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "english"},
    {"Noto Sans TC",   "Noto Sans TC Light",   "Noto Sans TC Medium",    "chinese"},
    {"Noto Sans SC",   "Noto Sans SC Light",   "Noto Sans SC Medium",    "china"},
    {"Noto Sans",      "Noto Sans Light",      "Noto Sans Light Medium", "english"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "germany"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "france"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "spain"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "english"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "english"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "english"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "italian"},
    {"Noto Sans JP",   "Noto Sans JP Light",   "Noto Sans JP Medium",    "japanese"},
    {"Noto Sans KR",   "Noto Sans KR Light",   "Noto Sans KR Medium",    "korean"},
    {"KELVANE OX",     "KELVANE OX Light",     "KELVANE OX Medium",      "english"},
    {nullptr,          nullptr,                nullptr,                  "english"},
    {"Noto Sans Thai", "Noto Sans Thai Light", "Noto Sans Thai Medium",  "english"},
    {"Noto Sans",      "Noto Sans Light",      "Noto Sans Light Medium", "english"},
};

// The updater's own copies of the suite's families.
constexpr const char *font_files[] = {
    ":/default_font/resource/font/KELVANE-Light.otf",   ":/default_font/resource/font/KELVANE-Regular.otf",
    ":/default_font/resource/font/KELVANEOX-Light.otf", ":/default_font/resource/font/KELVANEOX-Regular.otf",
};
// clang-format on

const QString background_style = QStringLiteral("#centralwidget { background: rgb(18, 21, 26); border-radius: 6px; }");
const QString bar_style = QStringLiteral(
    "QProgressBar { border: none; background: rgba(255, 255, 255, 64); }"
    "QProgressBar::chunk { border: none; background: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
    "stop:0 rgba(79, 106, 255, 255), stop:0.75 rgba(196, 79, 207, 255), stop:1 rgba(255, 105, 177, 255)); }");
const QString mask_style =
    QStringLiteral("background: qlineargradient(spread:pad, x1:0.552, y1:0.545455, x2:0, y2:0.539773, "
                   "stop:0 rgba(32, 39, 49, 0), stop:1 rgba(32, 39, 49, 255));");

QLabel *make_label(QWidget *parent, const char *name, const QRect &place, const QString &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

QByteArray quit_frame()
{
    QByteArray frame;
    QDataStream stream(&frame, QIODevice::WriteOnly);
    stream << qint16(IPC_CMD_QUIT) << QByteArray();
    return frame;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : frameless_window_c(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    build_form();
    attach_title_bar(this);
    set_resizeable(false);
    show_progress(0);
    select_language();
    load_resource_library();
    const QString regular = QStringLiteral("KELVANE");
    set_label_font(findChild<QLabel *>(QStringLiteral("lb_orvex_ii")), regular, 13, 0.05);
    set_label_font(findChild<QLabel *>(QStringLiteral("lb_updating_orvex")), regular, 24, 0.02);
    set_label_font(findChild<QLabel *>(QStringLiteral("lb_description")), regular, 14, 0.02);
    set_label_font(m_installing_label, regular, 14, 0.02);
    set_label_font(m_percent, QStringLiteral("KELVANE Light"), 14, 0.05);
    if (load_handover_settings())
        connect_to_main_program();
}

MainWindow::~MainWindow()
{
    // The install sequence posts to this window until its very end.
    QThreadPool::globalInstance()->waitForDone();
    if (m_socket)
        m_socket->deleteLater();
}

void MainWindow::build_form()
{
    setWindowTitle(QStringLiteral("MainWindow"));
    resize(window_width, window_height);
    setMinimumSize(0, window_height);
    setMaximumSize(QWIDGETSIZE_MAX, window_height);

    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *central = make_widget(this, "centralwidget");
    central->setAttribute(Qt::WA_StyledBackground);
    central->setStyleSheet(background_style);
    outer->addWidget(central, 0, 0);
    auto *grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    QWidget *logo_area = make_widget(central, "wg_logo_area");
    logo_area->setFixedWidth(200);
    grid->addWidget(logo_area, 0, 0);
    QWidget *logo = make_widget(logo_area, "wg_logo");
    logo->setGeometry(16, 27, 24, 24);
    logo->setFixedSize(24, 24);
    logo->setStyleSheet(QStringLiteral("#wg_logo { background-image: url(:/graphics/Brandmark.png); }"));
    QWidget *divider = make_widget(logo_area, "widget");
    divider->setGeometry(50, 30, 2, 17);
    divider->setFixedSize(2, 17);
    divider->setStyleSheet(QStringLiteral("#widget { border: none; border-left: 1px solid rgba(255, 255, 255, 64); }"));
    QLabel *name = make_label(logo_area, "lb_orvex_ii", {60, 27, 131, 24}, QStringLiteral("white"));
    name->setFixedHeight(24);
    name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    name->setText(QStringLiteral("ORVEX II"));

    QWidget *title_bar = make_widget(central, "wg_right_title_bar");
    title_bar->setFixedHeight(72);
    grid->addWidget(title_bar, 0, 1);

    QWidget *center = make_widget(central, "wg_center_panel");
    grid->addWidget(center, 1, 0, 1, 2);
    QLabel *heading =
        make_label(center, "lb_updating_orvex", {40, 8, 451, 30}, QStringLiteral("rgba(255, 255, 255, 204)"));
    heading->setText(tr("UPDATING KELVANE ORVEX II"));
    QLabel *description =
        make_label(center, "lb_description", {40, 53, 451, 71}, QStringLiteral("rgba(255, 255, 255, 153)"));
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setWordWrap(true);
    description->setText(tr("Orvex II update is in progress, please don't turn off your PC, laptop, or Orvex II until "
                            "the process is finished."));

    QWidget *bottom = make_widget(central, "wg_bottom_panel");
    bottom->setFixedHeight(54);
    grid->addWidget(bottom, 2, 0, 1, 2);
    m_bar = new QProgressBar(bottom);
    m_bar->setObjectName(QStringLiteral("bar_progress"));
    m_bar->setGeometry(0, 0, window_width, 2);
    m_bar->setStyleSheet(bar_style);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    QWidget *mask = make_widget(bottom, "wg_progress_mask");
    mask->setGeometry(0, 0, 41, 2);
    mask->setStyleSheet(mask_style);
    m_installing_label =
        make_label(bottom, "lb_installing", {20, 2, 361, 52}, QStringLiteral("rgba(255, 255, 255, 153)"));
    m_installing_label->setText(tr("Installing Update..."));
    m_percent = make_label(bottom, "lb_progress", {392, 2, 91, 52}, QStringLiteral("rgb(255, 255, 255)"));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bar->raise();
    mask->raise();
    m_installing_label->raise();
    m_percent->raise();
}

QString MainWindow::font_family_for(unsigned language, const QString &requested) const
{
    if (const auto fonts = m_font_map.find(language); fonts != m_font_map.end())
        if (const auto family = fonts->find(requested); family != fonts->end())
            return *family;
    return requested.contains(QStringLiteral("Light"), Qt::CaseInsensitive) ? QStringLiteral("KELVANE OX Light")
                                                                            : QStringLiteral("KELVANE OX");
}

void MainWindow::set_label_font(QLabel *label, const QString &family, int pixel_size, double spacing)
{
    QFont font(font_family_for(m_language_id, family));
    font.setPixelSize(pixel_size);
    font.setWeight(QFont::Normal);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    label->setFont(font);
}

void MainWindow::select_language()
{
    m_language_id = 0;
    settings_file settings(setting_dir(), QStringLiteral("OrvexSettings.ini"));
    if (settings.exists())
        m_language_id =
            quint16(settings.value(QStringLiteral("GeneralSettings"), QStringLiteral("Language"), 0).toUInt());
    else
        m_language_id = system_ui_language_index();
    for (unsigned index = 0; index < std::size(language_table); ++index) {
        const language_fonts &row = language_table[index];
        if (!row.regular)
            continue;
        add_language_fonts(index, QLatin1String(row.regular), QLatin1String(row.light), QLatin1String(row.medium));
    }
    const char *catalogue =
        m_language_id < std::size(language_table) ? language_table[m_language_id].catalogue : "english";
    // The catalogues hold no messages yet: the texts stay English whichever is loaded.
    if (m_translator.load(QStringLiteral(":/translate/language/%1.qm").arg(QLatin1String(catalogue))))
        QApplication::installTranslator(&m_translator);
}

void MainWindow::add_language_fonts(unsigned language, const QString &regular, const QString &light,
                                    const QString &medium)
{
    m_font_map[language] = {{QStringLiteral("KELVANE"), regular},
                            {QStringLiteral("KELVANE Light"), light},
                            {QStringLiteral("KELVANE Medium"), medium}};
}

void MainWindow::load_resource_library()
{
    for (const char *file : font_files)
        QFontDatabase::addApplicationFont(QLatin1String(file));
    const QString path = application_dir() + QStringLiteral("Depotra.so");
    if (!QFileInfo::exists(path)) {
        log_line(QStringLiteral("Initial Resource module failed. DLL:%1").arg(path), true);
        return;
    }
    m_resource_library = new QLibrary(path, this);
    if (!m_resource_library->load()) {
        log_line(QStringLiteral("Initial Resource module failed."), true);
        delete m_resource_library;
        return;
    }
    // The library points the Noto families that forms ask for at the installed fonts.
    using init_module_fn = void (*)(void *);
    if (auto init = reinterpret_cast<init_module_fn>(m_resource_library->resolve("init_module")))
        init(nullptr);
    log_line(QStringLiteral("m_language_id %1").arg(m_language_id), true);
}

bool MainWindow::load_handover_settings()
{
    QDir parent(application_dir());
    parent.cdUp();
    m_setting_folder = parent.absolutePath() + QStringLiteral("/Setting/");
    settings_file marker(m_setting_folder, QStringLiteral("Orvex"));
    marker.set_value({}, QStringLiteral("update_install_finish"), false);
    marker.sync();
    const handover given = handover::take(m_setting_folder);
    const QString log_base = QDir::isAbsolutePath(given.data_path) ? given.data_path : data_dir();
    program_log().open(log_base, QStringLiteral("UpgradeInstall"));
    log_line(QStringLiteral("Orvex updater initial finish."));
    const QString problem =
        given.problem(QFileInfo(install_sequence_c(given.install_path, {}, {}).main_program()).fileName());
    if (!problem.isEmpty()) {
        give_up(QStringLiteral("auto update: refused the hand-over, ") + problem);
        return false;
    }
    m_install_path = given.install_path;
    m_data_path = given.data_path;
    return true;
}

void MainWindow::connect_to_main_program()
{
    log_line(QStringLiteral("Ready to connect."));
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, &MainWindow::socket_connected);
    connect(m_socket, &QLocalSocket::disconnected, this, &MainWindow::socket_disconnected);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &MainWindow::socket_errorOccurred);

    QString file = find_file(m_data_path + QStringLiteral("Setting/"), QStringLiteral("ORVEX.ini"));
    if (!QFileInfo::exists(file))
        file = find_file(m_setting_folder, QStringLiteral("ORVEX.ini"));
    QString name = unpublished_server_name;
    if (QFileInfo::exists(file)) {
        settings_file names(file);
        const QString group = QStringLiteral("local_server_name");
        name = names.value(group, server_name_key, unpublished_server_name).toString();
        if (name == unpublished_server_name)
            name = names.value(group, QStringLiteral("zorvik_orvex2"), unpublished_server_name).toString();
    }
    log_line(QStringLiteral("Try to connect orvex LocalServer : ") + name, true);
    m_socket->connectToServer(local_socket_path(name), QIODevice::ReadWrite);
}

void MainWindow::socket_connected()
{
    m_connected = true;
    log_line(QStringLiteral("OrvexII LocalServer connected!"), true);
    m_socket->write(quit_frame());
    m_socket->waitForBytesWritten(quit_check_ms);
    m_socket->flush();
    m_quit_timer.start(quit_check_ms, Qt::CoarseTimer, this);
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_quit_timer.timerId()) {
        frameless_window_c::timerEvent(event);
        return;
    }
    m_quit_timer.stop();
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return;
    const QString program = install_sequence_c(m_install_path, m_data_path, {}).main_program();
    if (!is_process_running(program))
        return;
    log_line(QStringLiteral("Stop Kelvane ORVEX II.exe failed. Try to force close it."));
    if (kill_process(program, force_close_grace_ms)) {
        log_line(QStringLiteral("Force close Kelvane ORVEX II.exe successed."));
        return;
    }
    give_up(QStringLiteral("Force close Kelvane ORVEX II.exe failed."));
}

void MainWindow::socket_disconnected()
{
    log_line(QStringLiteral("OrvexII LocalServer disconnected!"), true);
    if (m_installing.exchange(true))
        return;
    const QString install = m_install_path;
    const QString data = m_data_path;
    QThreadPool::globalInstance()->start([this, install, data] {
        install_sequence_c sequence(install, data, [this](qint16 percent) {
            QByteArray payload;
            QDataStream(&payload, QIODevice::WriteOnly) << percent;
            post_custom_event_bytes(this, progress_event, payload);
        });
        post_custom_event_int(this, finish_event, int(sequence.run()));
    });
}

void MainWindow::socket_errorOccurred(QLocalSocket::LocalSocketError socketError)
{
    log_line(QStringLiteral("IPC socket error : %1").arg(int(socketError)));
    if (m_connected)
        return;
    // A socket file left by a main program that has ended refuses the connection: nobody listens.
    if (socketError == QLocalSocket::ServerNotFoundError || socketError == QLocalSocket::ConnectionRefusedError) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return;
    }
    give_up(QStringLiteral("auto update: can't reach the main program, error %1").arg(int(socketError)));
}

void MainWindow::give_up(const QString &reason)
{
    log_line(reason, true);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

void MainWindow::show_progress(int percent)
{
    m_bar->setValue(percent);
    m_percent->setText(QStringLiteral("%1%").arg(percent));
}

void MainWindow::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(progress_event)) {
        const QVariant &payload = static_cast<custom_event_c *>(event)->payload();
        QDataStream stream(payload.toByteArray());
        qint16 percent = 0;
        stream >> percent;
        show_progress(quint16(percent));
    } else if (event->type() == QEvent::Type(finish_event)) {
        show_progress(m_bar->maximum());
        finish_update(static_cast<custom_event_c *>(event)->payload().toInt());
    }
}

void MainWindow::finish_update(int outcome)
{
    using result = install_sequence_c::outcome;
    if (result(outcome) == result::not_stopped) {
        QCoreApplication::exit(0);
        return;
    }
    const QString program = install_sequence_c(m_install_path, m_data_path, {}).main_program();
    log_line(QStringLiteral("Update finish, start orvex : %1.").arg(program));
    if (!QProcess::startDetached(program, {}, m_install_path))
        log_line(QStringLiteral("auto update: can't start %1").arg(program), true);
    QCoreApplication::exit(result(outcome) == result::installed ? 0 : 1);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Half an installation is worse than none: the window stays until the sequence ends.
    if (m_installing) {
        log_line(QStringLiteral("auto update: a close request is ignored while installing"));
        event->ignore();
    } else
        frameless_window_c::closeEvent(event);
}
