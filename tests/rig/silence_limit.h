#pragma once
// A short limit on the silence of network requests, for as long as it lives, so that a test of a
// server that never answers takes a moment.
#include <QByteArray>
#include <QtGlobal>

namespace rig {

class silence_limit {
public:
    explicit silence_limit(int ms) { qputenv("ORVEX_NETWORK_SILENCE_MS", QByteArray::number(ms)); }
    ~silence_limit() { qunsetenv("ORVEX_NETWORK_SILENCE_MS"); }
    silence_limit(const silence_limit &) = delete;
    silence_limit &operator=(const silence_limit &) = delete;
};

}
