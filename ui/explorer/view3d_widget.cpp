// TView3dWidget: input turns the look, the look and the size make the
// picture; the picture without the replay is kept, so a replay frame costs a
// copy and its tail.
#include "ui/explorer/view3d_widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "present/explorer/view_texts.h"
#include "present/listing/format_real.h"
#include "qtgui/qt_surface.h"
#include "qtgui/utf8_text.h"
#include "ui/window/interface_language.h"

namespace {

// Degrees of turn per logical pixel of a drag, and per arrow key.
constexpr double kDragDegrees = 0.5;
constexpr double kKeyDegrees = 5.0;

}  // namespace

TView3dWidget::TView3dWidget(QWidget* parent) : TExplorerView(parent) {
    setObjectName(QStringLiteral("vview3d"));
    setAccessibleName(Translated("Трёхмерный вид X1, X2, X3"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // Qt leaves the background uncleared, so paintEvent must fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Makes a checkable action that belongs to this widget, with its key named in the tooltip.
    const auto toggle = [this](const QString& caption, const QString& name, Qt::Key key) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setToolTip(caption + QStringLiteral(" (") + QKeySequence(key).toString() +
                           QStringLiteral(")"));
        action->setShortcut(QKeySequence(key));
        // The plain letters P and T act only while this view has the focus, so they can still be
        // typed in other fields of the window.
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
        return action;
    };
    aperspective = toggle(Translated("Перспектива"), QStringLiteral("aperspective"), Qt::Key_P);
    atimecolours = toggle(Translated("Цвет по времени"), QStringLiteral("atimecolours"), Qt::Key_T);
    connect(aperspective, &QAction::toggled, this, &TView3dWidget::SetPerspective);
    connect(atimecolours, &QAction::toggled, this, &TView3dWidget::SetTimeColours);

    hoverTimer_.setSingleShot(true);
    // Moves start this timer anew, so the search for the nearest sample runs once the pointer has
    // paused for 40 ms, not on every move of it.
    hoverTimer_.setInterval(40);
    connect(&hoverTimer_, &QTimer::timeout, this, &TView3dWidget::HoverNow);
    Describe();
}

TView3dWidget::~TView3dWidget() = default;

// A null run leaves an empty scene. The look is not touched, so a new run is seen from the same
// turn and in the same colours as the one before.
void TView3dWidget::ShowRun(std::shared_ptr<const TViewRun> run) {
    run_ = std::move(run);
    scene_ = run_ ? SceneOf(run_->Samples(), run_->r, run_->b) : TView3dScene{};
    replay_ = -1;
    // The hovered step belonged to the run before, so listeners are told that it no longer holds.
    if (hovered_ >= 0) {
        hovered_ = -1;
        emit sampleHovered(-1);
    }
    Invalidate();
}

// Draws the scene together with the replay step. DrawExported makes the same call without a step,
// which leaves the replay out.
void TView3dWidget::DrawOn(TSurface& surface) const {
    if (!run_) {
        Blank(surface);
        return;
    }
    DrawView3d(scene_, look_, surface, replay_);
}

void TView3dWidget::DrawExported(TSurface& surface) const {
    if (!run_) {
        Blank(surface);
        return;
    }
    DrawView3d(scene_, look_, surface);
}

void TView3dWidget::ShowReplay(std::int64_t step) {
    if (step == replay_)
        return;
    replay_ = step;
    // The base picture does not depend on the step, so only the replay's part is dropped.
    ForgetReplay();
}

std::string TView3dWidget::Readout(std::int64_t step, std::string_view separator) const {
    return run_ ? SampleText(*run_, step, separator) : std::string();
}

// std::remainder brings the azimuth into -180 to 180, so 190 becomes -170, the same direction. The
// mouse and the keys both turn the view through here.
void TView3dWidget::SetTurn(double azimuth, double elevation) {
    // Kept within one turn, so that the number stays readable.
    look_.turn.azimuth = std::remainder(azimuth, 360.0);
    // The tilt stops at straight above and straight below: from 88 an arrow key's 5 degrees lead
    // to 90, not 93.
    look_.turn.elevation = std::clamp(elevation, -90.0, 90.0);
    Invalidate();
    HoverAgain();
}

// Called by the action's toggled signal or directly. In a direct call setChecked makes the action
// signal back, and the comparison here ends that second call, because the look was changed first.
void TView3dWidget::SetPerspective(bool on) {
    if (look_.turn.perspective == on)
        return;
    look_.turn.perspective = on;
    aperspective->setChecked(on);
    Invalidate();
    HoverAgain();
}

void TView3dWidget::SetTimeColours(bool on) {
    if (look_.timeColours == on)
        return;
    look_.timeColours = on;
    atimecolours->setChecked(on);
    // Colours do not move the points on the screen, so unlike SetPerspective this needs no new
    // hover lookup.
    Invalidate();
}

void TView3dWidget::Invalidate() {
    ForgetPicture();
    Describe();
}

void TView3dWidget::Describe() {
    const QString text = Translated(
                             "Перетаскивание поворачивает, щелчок закрепляет ближайший отсчёт. "
                             "Клавиши: стрелки поворот, P перспектива, T цвет по времени, Home "
                             "исходный поворот. Поворот %1°, наклон %2°, %3.")
                             .arg(std::lround(look_.turn.azimuth))
                             .arg(std::lround(look_.turn.elevation))
                             .arg(look_.turn.perspective ? Translated("перспектива")
                                                         : Translated("ортогональная проекция"));
    // The angles are told in whole degrees, so a small turn may leave the text as it was: 30.5 and
    // 31 both read 31. An unchanged text is not set again.
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

// Finds the sample near a point given in logical pixels, or -1 when there is no run. The point and
// the radius are both scaled, to match the device size that is passed along.
std::int64_t TView3dWidget::NearestTo(QPointF logical) const {
    if (!run_)
        return -1;
    const QPointF at = logical * Scale();
    return NearestStep3d(scene_, look_, DeviceWidth(), DeviceHeight(), at.x(), at.y(),
                         kPickRadius * Scale());
}

// Goes through the timer, so a held arrow key that turns the view many times does not start a
// search for each turn. During a press nothing is looked up.
void TView3dWidget::HoverAgain() {
    if (pointerIn_ && !pressed_)
        hoverTimer_.start();
}

// Uses the last place stored by mouseMoveEvent and signals a change of the step only.
void TView3dWidget::HoverNow() {
    const std::int64_t step = NearestTo(hoverAt_);
    if (step != hovered_) {
        hovered_ = step;
        emit sampleHovered(step);
    }
}

bool TView3dWidget::ViewEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && run_) {
        // An equilibrium under the pointer tells its values.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = QPointF(help->pos()) * Scale();
        // Built from the same box, turn and size as the picture, so that an equilibrium is looked
        // for where it was drawn.
        const TProjection3d projection(scene_.box, look_.turn, DeviceWidth(), DeviceHeight());
        for (const TEquilibrium& e : scene_.equilibria) {
            const TScreenPoint p = projection.Project(e.x, e.y, e.z);
            // Reach is a circle about the projected point. The first equilibrium within it is
            // told, even when another is nearer.
            if (std::hypot(p.x - at.x(), p.y - at.y()) <= kPickRadius * Scale()) {
                const std::string text = std::string(e.name) +
                                         ": X1 = " + FormatReal(e.x, separator_) +
                                         ", X2 = " + FormatReal(e.y, separator_) +
                                         ", X3 = " + FormatReal(e.z, separator_);
                QToolTip::showText(help->globalPos(), FromUtf8(text), this);
                return true;
            }
        }
        // Nothing is in reach: an earlier tip is hidden, and the event is left ignored so that Qt
        // shows none.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return TExplorerView::ViewEvent(event);
}

void TView3dWidget::DrawBase(TSurface& surface) {
    DrawView3d(scene_, look_, surface);
}

void TView3dWidget::DrawReplay(TSurface& surface) {
    DrawReplay3d(scene_, look_, replay_, surface);
}

void TView3dWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The hovered and pinned steps are not painted in this view, which is why HoverNow asks for no
    // repaint.
    PaintPicture(painter, run_ != nullptr, replay_ >= 0);
    if (run_)
        PaintFocusFrame(painter);
}

void TView3dWidget::resizeEvent(QResizeEvent* event) {
    TExplorerView::resizeEvent(event);
    // The projection depends on the size, so the kept picture cannot be used again.
    Invalidate();
}

void TView3dWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TExplorerView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressed_ = true;
    dragged_ = false;
    // Both points start at the press: pressAt_ stays there to tell a click from a drag, and
    // lastAt_ follows the pointer.
    pressAt_ = lastAt_ = event->position();
}

void TView3dWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // Stored during a drag as well, so that the lookup after the release starts from where the
    // pointer ended.
    hoverAt_ = at;
    pointerIn_ = true;
    if (!pressed_) {
        hoverTimer_.start();
        return;
    }
    // A short shake of the hand stays a click. After the first real move this test is skipped, so
    // a drag may return to its start without becoming a click.
    if (!dragged_ && (at - pressAt_).manhattanLength() < kClickSlack)
        return;
    dragged_ = true;
    // Left in logical pixels, so a drag turns the view equally at any display scale: 40 pixels to
    // the right take 20 degrees off the azimuth.
    const QPointF delta = at - lastAt_;
    lastAt_ = at;
    // Dragging right turns the near side right; dragging down shows more of
    // the top.
    SetTurn(look_.turn.azimuth - delta.x() * kDragDegrees,
            look_.turn.elevation + delta.y() * kDragDegrees);
}

void TView3dWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        TExplorerView::mouseReleaseEvent(event);
        return;
    }
    // Cleared before HoverAgain, which does nothing while a press is held.
    pressed_ = false;
    if (!dragged_) {
        // A click with no sample in reach gives -1 and is not signalled. The step goes to the
        // listeners and is not stored here.
        const std::int64_t step = NearestTo(event->position());
        if (step >= 0)
            emit samplePinned(step);
    } else {
        HoverAgain();
    }
}

void TView3dWidget::keyPressEvent(QKeyEvent* event) {
    // With Shift an arrow turns by one degree, for fine setting.
    const double by = (event->modifiers() & Qt::ShiftModifier) != 0 ? 1.0 : kKeyDegrees;
    // This refers to the live turn, but SetTurn takes its angles by value, so they are read before
    // it changes anything.
    const TView3dTurn& t = look_.turn;
    switch (event->key()) {
        case Qt::Key_Left:
            // The same sense as dragging to the left, which also adds to the azimuth.
            SetTurn(t.azimuth + by, t.elevation);
            return;
        case Qt::Key_Right:
            SetTurn(t.azimuth - by, t.elevation);
            return;
        case Qt::Key_Up:
            SetTurn(t.azimuth, t.elevation + by);
            return;
        case Qt::Key_Down:
            SetTurn(t.azimuth, t.elevation - by);
            return;
        case Qt::Key_Home: {
            // A default turn holds the starting angles. Only these two are passed on, so the
            // perspective setting stays as chosen.
            const TView3dTurn first;
            SetTurn(first.azimuth, first.elevation);
            return;
        }
        default:
            TExplorerView::keyPressEvent(event);
    }
}

void TView3dWidget::leaveEvent(QEvent* event) {
    // A search still waiting would otherwise report a sample after the pointer had left the view.
    hoverTimer_.stop();
    pointerIn_ = false;
    if (hovered_ >= 0) {
        hovered_ = -1;
        emit sampleHovered(-1);
    }
    TExplorerView::leaveEvent(event);
}
