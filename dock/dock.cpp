#include "dock/dock.h"

#include "dock/dockwindow.h"
#include "ui/formcontext.h"

#include <QFrame>
#include <QTimer>

namespace memlet {

namespace {
constexpr int gripThickness = 16;
}

Dock::Dock(FormContext& context, DockWindow& window, QWidget* clientArea)
    : QObject(clientArea), context_(context), window_(window) {
    Panel1 = new QFrame(clientArea);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    Panel1->setCursor(Qt::PointingHandCursor);
    setGripSide(GripSide::Right);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
}

void Dock::setGripSide(GripSide side) { gripSide_ = side; }

}  // namespace memlet
