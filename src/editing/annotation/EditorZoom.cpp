#include "EditorZoom.h"

#include <algorithm>

const std::array<double, EditorZoom::stepCount>& EditorZoom::steps()
{
    static const std::array<double, stepCount> table{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8,
                                                     1.0, 1.2, 1.5, 2.0, 2.5, 4.0, 6.0};
    return table;
}

double EditorZoom::fit(const QSize& view, const QSize& page)
{
    m_fit = true;
    if (page.isEmpty())
        return 1.0;
    const double available = std::min(double(view.width() - fitMargin) / page.width(),
                                      double(view.height() - fitMargin) / page.height());
    // A view squeezed to nothing still shows the page, as a dot.
    const double scale = std::max(available, 0.001);
    const auto& table = steps();
    m_index = int(std::upper_bound(table.begin(), table.end(), scale) - table.begin());
    m_below = int(std::lower_bound(table.begin(), table.end(), scale) - table.begin()) - 1;
    return scale;
}

double EditorZoom::zoomIn()
{
    // The fitted scale lies below the step at the index, so that step is the
    // next one up.
    if (!m_fit)
        ++m_index;
    m_index = std::min(m_index, stepCount - 1);
    m_fit = false;
    return steps()[size_t(m_index)];
}

double EditorZoom::zoomOut()
{
    // From a fitted view: the largest step below the fitted scale, so the
    // view always changes.
    m_index = std::max(m_fit ? m_below : m_index - 1, 0);
    m_fit = false;
    return steps()[size_t(m_index)];
}

double EditorZoom::actualSize()
{
    m_fit = false;
    m_index = actualSizeIndex;
    return 1.0;
}

bool EditorZoom::canZoomIn() const
{
    return m_fit ? m_index < stepCount : m_index + 1 < stepCount;
}

bool EditorZoom::canZoomOut() const
{
    return m_fit ? m_below >= 0 : m_index >= 1;
}
