#pragma once
// The user's browser: it takes the addresses of its schemes that the suite hands to the desktop's
// opener, so that a test sees what would have been opened and nothing is.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace rig {

class browser : public QObject {
    Q_OBJECT
public:
    explicit browser(const QStringList &schemes = {QStringLiteral("https")});
    ~browser() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &address) { opened.append(address); }

private:
    QStringList m_schemes;
};

}
