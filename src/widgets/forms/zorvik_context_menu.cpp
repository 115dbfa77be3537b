#include "widgets/forms/zorvik_context_menu.h"

#include "widgets/forms/MenuCustomStyle.h"

namespace {

const char menu_style[] =
    "QMenu{background-color: #202731; background-clip: padding; padding: 2px 25px 2px 20px; border-style:solid; "
    "border-width:6px; "
    "border-top-color: qlineargradient(spread:pad, x1:0.498, y1:1, x2:0.481, y2:0, stop:0 rgba(16, 20, 25, 192), "
    "stop:1 rgba(0, 0, 0, 0)); "
    "border-right-color: qlineargradient(spread:pad, x1:0, y1:0.563, x2:1, y2:0.534091, stop:0 rgba(16, 20, 25, "
    "192), stop:1 rgba(0, 0, 0, 0)); "
    "border-left-color: qlineargradient(spread:pad, x1:1, y1:0.540273, x2:0, y2:0.568636, stop:0 rgba(16, 20, 25, "
    "192), stop:1 rgba(0, 0, 0, 0)); "
    "border-bottom-color: qlineargradient(spread:pad, x1:0.497, y1:0, x2:0.519, y2:1, stop:0 rgba(16, 20, 25, 192), "
    "stop:1 rgba(0, 0, 0, 0));}"
    "QMenu::item{color: rgba(255, 255, 255, 153); background-color:transparent; padding: 0px 24px 0px 10px; "
    "height: 40px;}"
    "QMenu::item:selected{color: rgba(255, 255, 255, 255); border: none; background: transparent;}";

}

zorvik_context_menu_c::zorvik_context_menu_c(const QString &title, QWidget *parent)
    : QMenu(title, parent), m_style(std::make_unique<MenuCustomStyle>())
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyle(m_style.get());
    setStyleSheet(QLatin1String(menu_style));
}

zorvik_context_menu_c::~zorvik_context_menu_c()
{
    // The style must outlive the widget's use of it.
    setStyle(nullptr);
}
