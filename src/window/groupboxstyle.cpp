#include "window/groupboxstyle.h"

#include "platform/pictures.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

#include <qdrawutil.h>

namespace kelvane {
namespace {

const char* const kFusionFrame = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kFusionTitleGap = 3;                  // between the title's line and the frame
constexpr QMargins kFusionFrameCorners{6, 6, 6, 6}; // of the picture, never stretched

} // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle(QStyle* base) : QProxyStyle(base) {}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameGroupBox &&
        baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
        if (m_frame.isNull()) {
            m_frame = QPixmap::fromImage(readPng(QString::fromLatin1(kFusionFrame)));
        }
        if (!m_frame.isNull()) {
            // The frame starts below the title's line, as Fusion places
            // it; a box with neither title nor check box has no such line.
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            const int titleLine =
                box != nullptr && !box->isCheckable() && box->title().isEmpty()
                    ? 0
                    : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                               option->fontMetrics.height());
            qDrawBorderPixmap(painter, option->rect.adjusted(0, titleLine + kFusionTitleGap, 0, 0),
                              kFusionFrameCorners, m_frame);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace kelvane
