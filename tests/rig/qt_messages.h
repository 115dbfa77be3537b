#pragma once
#include <QRegularExpression>
#include <QString>

namespace rig {

/// Fails the running test on each Qt warning, critical or fatal message that no
/// `expected_warning` in scope matches.
void install_message_handler();

bool consume_expected(const QString &message);

/// While it lives, warnings that match the pattern are expected; the destructor fails the test
/// when none arrived, unless the warning only may come (a side effect that the test does not wait for).
class expected_warning {
public:
    enum arrival { must_come, may_come };
    explicit expected_warning(const QString &pattern, arrival when = must_come);
    ~expected_warning();

    expected_warning(const expected_warning &) = delete;
    expected_warning &operator=(const expected_warning &) = delete;

    int count() const { return m_count; }

private:
    friend bool consume_expected(const QString &message);
    QRegularExpression m_pattern;
    arrival m_arrival;
    int m_count = 0;
};

}
