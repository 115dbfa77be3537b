// Secrets go to the Secret Service through QtKeychain, never to its fallback of a plain file.
#include "platform/secrets.h"

#include <qt6keychain/keychain.h>

namespace platform {

namespace {

// A job has no parent: the Secret Service's answer comes to the job even after the store is gone,
// and a job deleted before it would be used after its deletion. It deletes itself once answered;
// its answer reaches the store only while the store lives.
template <class Job>
Job *start_job(const QString &service, const QString &key)
{
    auto *job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

}

secret_store::secret_store(QString service, QObject *parent) : QObject(parent), m_service(std::move(service)) {}

void secret_store::write(const QString &key, const QByteArray &secret, std::function<void(bool)> done)
{
    auto *job = start_job<QKeychain::WritePasswordJob>(m_service, key);
    job->setBinaryData(secret);
    connect(job, &QKeychain::Job::finished, this,
            [done = std::move(done)](QKeychain::Job *j) { done(j->error() == QKeychain::NoError); });
    job->start();
}

void secret_store::read(const QString &key, std::function<void(std::optional<QByteArray>)> done)
{
    auto *job = start_job<QKeychain::ReadPasswordJob>(m_service, key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job *j) {
        if (j->error() == QKeychain::NoError)
            done(static_cast<QKeychain::ReadPasswordJob *>(j)->binaryData());
        else
            done(std::nullopt);
    });
    job->start();
}

void secret_store::erase(const QString &key, std::function<void(bool)> done)
{
    auto *job = start_job<QKeychain::DeletePasswordJob>(m_service, key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job *j) {
        done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
    });
    job->start();
}

}
