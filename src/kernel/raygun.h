#pragma once
// The main program's crash reports. A crash writes a minidump into the dump folder, and a fresh
// process of the program sends it at once to the crash-report service with the custom data
// (the data root and the versions of the suite and of the connected devices). Leftover dumps can
// be uploaded too. With no endpoint in deployment.ini dumps are written and nothing is sent.
#include <QMap>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class Raygun : public QObject {
    Q_OBJECT

public:
    /// The argument with which the crashed program starts the sending process.
    static constexpr const char *send_argument = "--send-crash-report";

    static Raygun *instance();

    /// Makes the folder and installs the crash handler; false when the folder can't be made.
    bool initialize(const QString &dump_folder);
    bool is_initialised() const { return m_initialised; }

    void setCustomData(const QString &key, const QString &value);
    void removeCustomData(const QString &key);
    QMap<QString, QString> custom_data() const { return m_custom_data; }

    /// The sending process: sends one dump with the custom data kept beside it. True when the
    /// service accepted it.
    static bool send_crash_report(const QString &dump_file);

public Q_SLOTS:
    /// Uploads every dump left in the folder.
    void uploadCrashReports();
    void handleUploadFinished(QNetworkReply *reply);

private:
    Raygun();
    /// The custom data as the sending process reads it, stored beside the dumps at every change.
    void store_custom_data();

    QMap<QString, QString> m_custom_data;
    QNetworkAccessManager *m_network;
    QString m_dump_folder;
    bool m_initialised = false;
};
