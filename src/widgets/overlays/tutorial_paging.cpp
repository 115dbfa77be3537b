#include "widgets/overlays/tutorial_paging.h"

bool tutorial_paging_c::forward()
{
    if (m_index + 1 >= m_count)
        return false;
    ++m_index;
    return true;
}

bool tutorial_paging_c::back()
{
    if (m_index < 0)
        return false;
    --m_index;
    return true;
}
