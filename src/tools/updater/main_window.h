#pragma once
// Kelvane Orvex II Updater's window: a small frameless panel with a progress bar. It asks the main
// program to quit over its local socket, installs the prepared update once the connection drops,
// and starts the main program again.
#include "widgets/forms/frameless_window.h"

#include <QBasicTimer>
#include <QHash>
#include <QLocalSocket>
#include <QPointer>
#include <QTranslator>
#include <atomic>
#include <memory>

class QLabel;
class QLibrary;
class QProgressBar;

class MainWindow : public frameless_window_c {
    Q_OBJECT

public:
    /// The event types that the install sequence posts.
    static constexpr int progress_event = 1000;
    static constexpr int finish_event = 1001;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// The checked hand-over folders, ending in "/"; empty when the hand-over was refused.
    QString install_path() const { return m_install_path; }
    QString data_path() const { return m_data_path; }
    QString setting_folder() const { return m_setting_folder; }
    QString font_family_for(unsigned language, const QString &requested) const;

public Q_SLOTS:
    void socket_connected();
    void socket_disconnected();
    void socket_errorOccurred(QLocalSocket::LocalSocketError socketError);

protected:
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build_form();
    void set_label_font(QLabel *label, const QString &family, int pixel_size, double spacing);
    void select_language();
    void add_language_fonts(unsigned language, const QString &regular, const QString &light, const QString &medium);
    void load_resource_library();
    bool load_handover_settings();
    void connect_to_main_program();
    void show_progress(int percent);
    void finish_update(int exit_code);
    /// Logs the reason and ends the program with exit code 1 on the next turn of the event loop.
    void give_up(const QString &reason);

    QString m_install_path;
    QString m_data_path;
    QString m_setting_folder;
    unsigned m_language_id = 0;
    QTranslator m_translator;
    QPointer<QLibrary> m_resource_library;
    QHash<unsigned, QHash<QString, QString>> m_font_map;
    QPointer<QLocalSocket> m_socket;
    QBasicTimer m_quit_timer;
    bool m_connected = false;
    std::atomic_bool m_installing = false;

    QProgressBar *m_bar = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_installing_label = nullptr;
};
