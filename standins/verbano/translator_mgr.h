#pragma once
#include "shared/services.h"

#include <QHash>
#include <QMutex>

/// Texts by id from one catalogue for each language; English stands in for a missing text.
class translator_mgr_c final : public translator_mgr_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<translator_mgr_i>(this, asked); }
    void release() override { delete this; }
    QString translate(QString source) override { return source; }
    QString text(u32 text_id) override;

private:
    const QHash<u32, QString> &catalogue(u16 language);

    QMutex m_lock; ///< texts are asked for from pool threads too
    QHash<u16, QHash<u32, QString>> m_catalogues;
};
