#pragma once
// Hosts and keys of the services the suite talks to, from deployment.ini in the application
// folder (or the file that ORVEX_DEPLOYMENT names). An empty value means the service is not
// configured, and nothing is sent to it.
#include <QString>

struct server_settings {
    QString host; ///< host, with a port when it has one
    QString api_key;
    QString aes_key;
    QString ca_file; ///< one more trusted root; verification is always on

    bool configured() const { return !host.isEmpty(); }
};

QString deployment_path();
QString deployment_value(const QString &section, const QString &key);
/// The content server of an environment: "Production", "Staging" or "Development".
server_settings content_server(const QString &environment);

/// How long a request to one of these services may receive nothing before it ends on its error
/// path: Qt's transfer time-out, which starts again with every byte, so that a slow transfer is
/// never cut short while a server that took the connection and stands still holds nothing for
/// good. ORVEX_NETWORK_SILENCE_MS gives another, in milliseconds (tests use a short one).
int network_silence_ms();
