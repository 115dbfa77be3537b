#pragma once
// A window that hosts overlays as the main window does, reached through a kernel of the test's own.
#include "shared/kernel_interfaces.h"
#include "shared/overlay_interfaces.h"
#include "widgets/fake_kernel.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class test_host_c : public QWidget, public orvex_overlay_i {
public:
    explicit test_host_c(QSize size = {1200, 768});

    void *query_interface(const iid &asked) override { return answer_query<orvex_overlay_i>(this, asked); }
    void release() override {}
    void show_form(QWidget *form, double opacity) override;
    void close_form(QWidget *form) override;

    QWidget *top() const;
    /// Every call in order: "show <name>" or "close <name>".
    std::vector<QString> calls;
    double opacity = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<QPointer<QWidget>> m_forms;
};

/// The kernel that the overlays find: a language registry and the test host.
class host_kernel_c : public orvex_kernel_i {
public:
    host_kernel_c();
    ~host_kernel_c();

    void *query_interface(const iid &asked) override;
    void release() override {}
    void init() override {}
    void show_main_window() override {}
    void close_main_window() override {}
    bool has_main_window() override { return host != nullptr; }
    QWidget *module_content_widget() override { return nullptr; }
    orvex_overlay_i *overlay_host(bool create) override;

    fake_kernel_c base;
    std::unique_ptr<test_host_c> host;
};
