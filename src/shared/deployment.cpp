#include "shared/deployment.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

QString deployment_path()
{
    const QString named = qEnvironmentVariable("ORVEX_DEPLOYMENT");
    return named.isEmpty() ? find_file(application_dir(), QStringLiteral("deployment.ini")) : named;
}

QString deployment_value(const QString &section, const QString &key)
{
    return settings_file(deployment_path()).value(section, key).toString().trimmed();
}

server_settings content_server(const QString &environment)
{
    settings_file file(deployment_path());
    auto read = [&](const char *key) { return file.value(environment, QString::fromLatin1(key)).toString().trimmed(); };
    return {read("host"), read("api_key"), read("aes_key"), read("ca_file")};
}

int network_silence_ms()
{
    // Far above what a working server takes to send its first byte, well below what a user waits.
    constexpr int default_ms = 45000;
    bool ok = false;
    const int named = qEnvironmentVariableIntValue("ORVEX_NETWORK_SILENCE_MS", &ok);
    return ok && named > 0 ? named : default_ms;
}
