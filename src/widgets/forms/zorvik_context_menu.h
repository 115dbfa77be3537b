#pragma once
// The suite's dark pop-up menu: 40-pixel entries, 60 % white text, a soft dark halo and 24-pixel icons.
#include <QMenu>
#include <memory>

class MenuCustomStyle;

class zorvik_context_menu_c : public QMenu {
    Q_OBJECT

public:
    zorvik_context_menu_c(const QString &title, QWidget *parent = nullptr);
    ~zorvik_context_menu_c() override;

private:
    std::unique_ptr<MenuCustomStyle> m_style;
};
